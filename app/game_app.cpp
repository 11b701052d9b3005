#include "app/game_app.h"
#include "app/window_identity.h"

#include "app/city_painter.h"
#include "app/city_view.h"
#include "app/desktop_services.h"
#include "app/exit_codes.h"
#include "app/frame_timer.h"
#include "app/game_window.h"
#include "app/gui_layer.h"
#include "app/input_mapper.h"
#include "app/interface_presenter.h"
#include "app/loading_view.h"
#include "app/mixer_audio.h"
#include "app/picture_cache.h"
#include "app/renderer.h"
#include "app/screenshot.h"
#include "app/scripted_taps.h"
#include "app/sdl_browser.h"
#include "cityview/city_camera_behavior.h"
#include "cityview/city_view_manager.h"
#include "cityview/city_scene.h"
#include "cityview/game_session.h"
#include "cityview/interface_scale.h"
#include "economy/money_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/model_library.h"
#include "engine/random.h"
#include "platform/device_info.h"
#include "platform/input.h"
#include "saving/loading_progress.h"
#include "ui/city_interface.h"
#include "ui/first_launch.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>

namespace bm::app {
namespace {

using SteadyClock = std::chrono::steady_clock;

double Seconds(SteadyClock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

constexpr double kBenchWarmUpSeconds = 1.5;

// The window's focus and minimising as the game session takes them (the session decides
// what saves and what is caught up).
class ApplicationState {
public:
    explicit ApplicationState(GameSession& session) : session_(session) {}

    void OnWindowEvent(Uint8 event) {
        switch (event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                session_.OnApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                session_.OnApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                session_.OnApplicationPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
                session_.OnApplicationPause(false);
                break;
            default:
                break;
        }
    }
    void Quit() { session_.OnApplicationQuit(); }
    bool Paused() const { return session_.Paused(); }

private:
    GameSession& session_;
};

}  // namespace

int RunGame(const cli::PlayOptions& options) {
    GameWindow window;
    if (int code = window.Open("Brightmill", 1280, 720); code != kExitOk) {
        std::fprintf(stderr, "brightmill: %s\n", window.Error().c_str());
        return code;
    }
    GuiLayer gui;
    const float contentScale = std::max(window.Size().PixelScale(), window.DisplayDpi() / 96.0f);
    if (int code = gui.Open(window.Handle(), window.Context(), contentScale); code != kExitOk) {
        std::fprintf(stderr, "brightmill: %s\n", gui.Error().c_str());
        return code;
    }
    Renderer renderer;
    if (std::string error; !renderer.Init(error)) {
        std::fprintf(stderr, "brightmill: %s\n", error.c_str());
        return kExitNoOpenGl;
    }
    MixerAudioDevice audio;
    SdlClipboard clipboard;
    if (!audio.HasSound()) std::fprintf(stderr, "brightmill: %s; playing without sound\n", audio.Problem().c_str());
    MixerSoundEffects soundEffects(audio.HasSound());

    // Declared after the audio device: the city's soundtrack plays on its music voice.
    SystemClock clock;
    GameSessionOptions sessionOptions;
    sessionOptions.dataDir = options.common.dataDir;
    sessionOptions.culture = options.common.culture;
    sessionOptions.systemMemoryMb = SDL_GetSystemRAM();
    sessionOptions.desktopNotifications = true;
    SdlBrowser browser;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(clock, sessionOptions);
        browser.SetLog(&session->GetLog());
        session->SetBrowser(browser);
        session->StartLoading();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brightmill: the save cannot be opened: %s\n", error.what());
        return kExitSaveUnavailable;
    }
    ApplicationState application(*session);
    if (const auto icon = session->Assets().Resolve("Images/AppIcon")) SetWindowIcon(window.Handle(), *icon);
    if (!options.link.empty()) session->GetLog().Info("Invitation link handed over at start: " + options.link);

    ModelLibrary models(session->Assets());
    CityPainter painter(renderer, models);
    // For measuring the full drawing of every frame.
    if (const char* redraw = std::getenv("BRIGHTMILL_NO_STILL_FRAMES"); redraw != nullptr && *redraw != '\0') {
        painter.KeepStillFrames(false);
    }
    Random cosmetic(static_cast<std::uint64_t>(clock.UnixSeconds()));
    InputMapper input;
    DeviceInfo& device = session->Device();
    device.touchSupported = SDL_GetNumTouchDevices() > 0;
    device.dpi = window.DisplayDpi();
    PictureCache pictures(session->Assets(), models, renderer);
    InterfacePresenter presenter(gui, pictures);
    InterfaceTextMeasurer measurer(gui);

    LoadingView loadingView;
    loadingView.Open(session->Assets(), cosmetic);
    std::unique_ptr<CityView> city;
    bool cityShown = false;
    double cityShownAt = 0.0;
    ScriptedTaps taps(options.clickPlot, options.taps);
    FrameTimer timer;

    bool benchWindowsOpened = options.benchWindows == 0;
    // What the smoke tests read when the program ends.
    const auto finish = [&] {
        if (!options.printWindows) return;
        std::string names;
        if (city) {
            for (const std::string& name : city->OpenWindowNames()) names += (names.empty() ? "" : ", ") + name;
        }
        std::printf("Open windows: %s\n", names.c_str());
        std::fflush(stdout);
    };

    const auto start = SteadyClock::now();
    auto last = start;
    bool running = true;
    while (running) {
        const auto frameStart = SteadyClock::now();
        const WindowSize size = window.Size();
        device.screenWidth = size.pixelWidth;
        device.screenHeight = size.pixelHeight;
        const float pixelsPerUnit = InterfacePixelsPerUnit(device);
        input.BeginFrame(size);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            gui.ProcessEvent(event);
            input.Process(event, gui.WantsKeyboard());
            if (event.type == SDL_QUIT) running = false;
            // Enter continues where a continue button shows; space taps the clicker once per press.
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && cityShown && !gui.WantsKeyboard()) {
                const SDL_Keycode key = event.key.keysym.sym;
                ui::CityInterface& interface = city->City().Hub().Interface();
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER) ui::PressContinue(interface);
                if (key == SDLK_SPACE) ui::TapClicker(interface);
            }
            if (event.type == SDL_WINDOWEVENT) application.OnWindowEvent(event.window.event);
        }
        // The reset's restart button: the stores are already emptied, nothing may save now.
        if (session->QuitRequested()) {
            finish();
            break;
        }
        if (!running) {
            application.Quit();
            finish();
            break;
        }
        const double delta = std::clamp(Seconds(frameStart - last), 0.0, 0.25);
        last = frameStart;
        const double elapsed = Seconds(frameStart - start);
        if (application.Paused() && options.screenshotFile.empty() && options.benchFrames == 0) {
            // Minimised: nothing runs until the window comes back.
            input.EndFrame();
            SDL_WaitEventTimeout(nullptr, 200);
            continue;
        }
        input.State().pointerOverInterface = gui.WantsPointer();

        const FrameTimer::Mark workStart = FrameTimer::Now();
        FrameTimer::Mark updated = workStart;
        FrameTimer::Mark painted = workStart;
        gui.BeginFrame();
        if (!cityShown) {
            // The city is built in the frame after the loading screen first shows, then held
            // until the store reports.
            if (!session->HasCity() && session->Loading().CircleRotationDegrees() > 0.0f) {
                CityViewParts parts;
                parts.music = &audio.Music();
                parts.audio = &audio;
                parts.textMeasurer = &measurer;
                CityScene& scene = session->CreateCity(parts);
                scene.GetServices().Register<InputState>(&input.State());
                scene.GetServices().Register<Clipboard>(&clipboard);
                soundEffects.SetAssetFolder(session->Assets().Root().string());
                scene.GetServices().Register<SoundEffects>(&soundEffects);
                city = std::make_unique<CityView>(scene, *session->Camera());
                painter.SetLayout(&city->Layout());
            }
            session->LoadingFrame(delta);
            renderer.Begin(city ? city->Camera().Camera() : CityCamera{}, size, painter.Palette().sky);
            loadingView.Draw(gui, size, session->Loading(), delta);
            if (session->ActivationAllowed()) {
                cityShown = true;
                cityShownAt = elapsed;
            }
        } else {
            if (!benchWindowsOpened && elapsed - cityShownAt > 0.5) {
                city->OpenBenchmarkWindows(options.benchWindows);
                benchWindowsOpened = true;
            }
            taps.Frame(elapsed - cityShownAt, *city, input.State(), pixelsPerUnit);
            CityScene& scene = city->City();
            presenter.SetWindowStack(city->WindowContainer());
            presenter.BeginFrame(city->Canvas(), size, pixelsPerUnit, input.State());
            scene.Frame(delta);
            updated = FrameTimer::Now();
            Node* canvas = city->Canvas();
            painter.Paint(
                scene.Root(), city->Camera().Camera(), size,
                [&](const Node& node) { return CityView::PlotColor(node, painter.Palette()); }, elapsed, canvas);
            painted = FrameTimer::Now();
            presenter.Draw(canvas, &scene.MoneyLedger().Counter());
        }
        input.EndFrame();
        gui.EndFrame();
        // The benchmark times the running city: the load's frame and the windows' slides are over.
        if (cityShown && options.benchFrames > 0 && elapsed - cityShownAt > kBenchWarmUpSeconds) {
            timer.Add(workStart, updated, painted, FrameTimer::Now(), painter.ShowedStillFrame());
            if (static_cast<int>(timer.Count()) >= options.benchFrames) {
                std::printf("%s\n",
                            timer
                                .Json(renderer.DrawCalls(), renderer.Triangles(), size.pixelWidth, size.pixelHeight,
                                      presenter.WidgetsDrawn(), city->OpenWindowNames().size())
                                .c_str());
                finish();
                return kExitOk;
            }
        }

        const bool screenshotDue = !options.screenshotFile.empty() && elapsed >= options.screenshotAfter &&
                                   (cityShown || elapsed >= options.screenshotAfter + 10.0);
        if (screenshotDue) {
            std::string error;
            if (!WriteFrameToPng(size.pixelWidth, size.pixelHeight, options.screenshotFile, error)) {
                std::fprintf(stderr, "brightmill: %s\n", error.c_str());
                return kExitScreenshotFailed;
            }
            application.Quit();
            finish();
            return kExitOk;
        }
        window.Swap();
        // Without vsync (Xvfb, some drivers) keep to about 60 frames a second.
        const auto spent = SteadyClock::now() - frameStart;
        const auto budget = std::chrono::microseconds(16600);
        if (options.benchFrames == 0 && spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    return kExitOk;
}

}  // namespace bm::app
