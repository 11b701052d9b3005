#include "app/game_app.h"
#include "app/window_identity.h"

#include "app/city_painter.h"
#include "app/city_view.h"
#include "app/desktop_services.h"
#include "app/desktop_share_sheet.h"
#include "app/exit_codes.h"
#include "app/frame_events.h"
#include "app/frame_timer.h"
#include "app/game_window.h"
#include "app/gui_layer.h"
#include "app/input_mapper.h"
#include "app/interface_presenter.h"
#include "app/loading_view.h"
#include "app/mixer_audio.h"
#include "app/picture_cache.h"
#include "app/postcard_capture.h"
#include "app/renderer.h"
#include "app/screenshot.h"
#include "app/scripted_taps.h"
#include "app/synthetic_events.h"
#include "app/sdl_browser.h"
#include "cityview/city_camera_behavior.h"
#include "cityview/city_view_manager.h"
#include "cityview/city_scene.h"
#include "cityview/desktop_settings.h"
#include "cityview/game_session.h"
#include "cityview/screenshot_camera_manager.h"
#include "cityview/interface_scale.h"
#include "cityview/window_placement.h"
#include "platform/sqlite_save_store.h"
#include "economy/money_manager.h"
#include "engine/clock.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/model_library.h"
#include "engine/random.h"
#include "platform/data_folder_lock.h"
#include "platform/desktop_night_mode.h"
#include "platform/device_info.h"
#include "platform/paths.h"
#include "platform/input.h"
#include "saving/loading_progress.h"
#include "ui/city_interface.h"
#include "ui/first_launch.h"
#include "ui/user_interface_manager.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <sys/resource.h>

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
        // Held in the state a window manager left it in (idle measurements): the X server's
        // own focus and exposure events do not count.
        if (held_ && event != SDL_WINDOWEVENT_CLOSE) return;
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
    bool Focused() const { return session_.Focused(); }
    // Leaves the window without focus (or minimised) from now on, whatever the display says.
    void Hold(bool minimised) {
        if (minimised) {
            session_.OnApplicationPause(true);
        } else {
            session_.OnApplicationFocus(false);
        }
        held_ = true;
    }

private:
    GameSession& session_;
    bool held_ = false;
};

// The process's CPU time so far, all threads (the GL driver's included), in seconds.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Frames last at most this long in game time; a longer gap is run as several frames.
constexpr double kMaxFrameSeconds = 0.25;
// Without focus the city still runs in game time but shows a new picture at most once a second.
constexpr double kUnfocusedDrawSeconds = 1.0;
// With focus but nothing done by the player, what moves by itself (traffic) is shown at this pace.
constexpr double kAmbientDrawSeconds = 1.0 / 15.0;

// Postcards: taken off screen by the renderer, kept in the pictures folder when shared. In the
// city's services while they live (the city outlives them).
class PostcardParts {
public:
    PostcardParts(CityScene& scene, CityPainter& painter, const GuiLayer& gui, PictureCache& pictures,
                  const CityView& city, Clipboard& clipboard)
        : scene_(scene), capture_(painter, gui, pictures, city), shareSheet_(clipboard, scene.GetLog()) {
        scene.GetServices().Register<CityCapture>(&capture_);
        scene.GetServices().Register<ShareSheet>(&shareSheet_);
    }
    ~PostcardParts() {
        scene_.GetServices().Unregister<CityCapture>(&capture_);
        scene_.GetServices().Unregister<ShareSheet>(&shareSheet_);
    }
    PostcardParts(const PostcardParts&) = delete;
    PostcardParts& operator=(const PostcardParts&) = delete;

private:
    CityScene& scene_;
    GlCityCapture capture_;
    DesktopShareSheet shareSheet_;
};

}  // namespace

int RunGame(const cli::PlayOptions& options) {
    // One game per data folder. A second start (a double click, an invitation link opened) hands
    // its command line to the running game and ends; a tool writing the save makes it wait.
    std::unique_ptr<DataFolderLock> folderLock;
    std::unique_ptr<HandoverListener> handover;
    try {
        const std::filesystem::path folder = EnsureDirectory(DataDirectory(options.common.dataDir), "saves");
        for (int attempt = 0; !folderLock; ++attempt) {
            std::string holder;
            DataFolderLock::Holder holderKind = DataFolderLock::Holder::Tool;
            folderLock = DataFolderLock::TryAcquire(folder, DataFolderLock::Holder::Game, "the game brightmill", &holder,
                                                    &holderKind);
            if (folderLock) break;
            if (holderKind != DataFolderLock::Holder::Game) {
                std::fprintf(stderr, "brightmill: the save in %s is in use by %s; close it first\n",
                             folder.c_str(), holder.c_str());
                return kExitFailure;
            }
            std::string problem;
            if (HandCommandLineOver(folder, options.arguments, problem)) {
                std::fprintf(stderr, "brightmill: already running (%s); it took over this start\n", holder.c_str());
                return kExitOk;
            }
            // The running game may just be ending: try once more, then give up.
            if (attempt == 1) {
                std::fprintf(stderr, "brightmill: the game already running on %s did not take this start: %s\n",
                             folder.c_str(), problem.c_str());
                return kExitFailure;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        handover = std::make_unique<HandoverListener>(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brightmill: the save cannot be opened: %s\n", PlainMessage(error).c_str());
        return kExitSaveUnavailable;
    }

    std::optional<WindowPlacement> forcedPlacement;
    if (!options.windowSize.empty()) {
        WindowPlacement forced;
        char separator = 0;
        std::istringstream size(options.windowSize);
        if (!(size >> forced.width >> separator >> forced.height) || separator != 'x' || forced.width < 1 ||
            forced.height < 1) {
            std::fprintf(stderr, "brightmill: --window wants WIDTHxHEIGHT, not %s\n", options.windowSize.c_str());
            return kExitFailure;
        }
        forcedPlacement = forced;
    }
    GameWindow window;
    if (int code = window.Open("Brightmill", kMinWindowWidth, kMinWindowHeight); code != kExitOk) {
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
    // The desktop's look: its portal is asked on a worker thread from here on.
    DesktopNightMode nightMode;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(clock, sessionOptions);
        browser.SetLog(&session->GetLog());
        session->SetBrowser(browser);
        session->SetNightMode(nightMode);
        nightMode.SetPortalFailureListener([&log = session->GetLog()](const std::string& why) {
            log.Info("The desktop portal gives no colour scheme (" + why +
                     "); the other sources of the night mode decide");
        });
        session->StartLoading();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brightmill: the save cannot be opened: %s\n", PlainMessage(error).c_str());
        return kExitSaveUnavailable;
    }
    ApplicationState application(*session);
    if (forcedPlacement) {
        window.Place(*forcedPlacement);
    } else {
        int usableWidth = 0;
        int usableHeight = 0;
        window.UsableDisplaySize(usableWidth, usableHeight);
        window.Place(LoadWindowPlacement(session->Settings(), usableWidth, usableHeight));
    }
    // The player's desktop switches: vsync now, the rest as the loop runs; a change in the
    // settings window counts from the next frame.
    DesktopSettings& desktop = session->Desktop();
    DesktopSettingsValues applied = desktop.Values();
    window.SetVsync(applied.vsync);
    SdlRuntimeInfo runtime;
    // The size, place and state the player leaves the window in come back next time.
    const auto keepPlacement = [&] {
        if (!forcedPlacement) StoreWindowPlacement(session->Settings(), window.Placement());
    };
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
    std::unique_ptr<PostcardParts> postcards;
    bool cityShown = false;
    double cityShownAt = 0.0;
    ScriptedTaps taps(options.clickPlot, options.taps);
    SyntheticEvents synthetic;
    if (std::string error; !options.eventsFile.empty() && !synthetic.Load(options.eventsFile, error)) {
        std::fprintf(stderr, "brightmill: --events: %s\n", error.c_str());
        return kExitFailure;
    }
    synthetic.counterRect = [&presenter] { return presenter.CounterRect(); };
    FrameTimer timer;

    bool benchWindowsOpened = options.benchWindows == 0;
    bool benchCarsAdded = options.benchCars == 0;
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

    FrameEvents events;
    const auto start = SteadyClock::now();
    auto last = start;
    auto lastDrawn = start;
    std::uint64_t shownSignature = 0;
    CityCamera shownCamera;
    std::optional<Vec3> benchPanCentre;
    bool mustDraw = true;
    // The display's rate: the pace of frames that draw nothing when the player lifted the cap.
    double displaySeconds = 1.0 / 60.0;
    if (SDL_DisplayMode mode{}; SDL_GetWindowDisplayMode(window.Handle(), &mode) == 0 && mode.refresh_rate > 0) {
        displaySeconds = 1.0 / mode.refresh_rate;
    }
    bool drewLastFrame = true;
    // The idle measurement (--start-state, --measure-idle).
    bool held = false;
    bool measuring = false;
    double measureStartCpu = 0.0;
    double measureStartWall = 0.0;
    double gameSeconds = 0.0;
    long framesDrawn = 0;
    long framesStepped = 0;
    bool running = true;
    while (running) {
        if (desktop.Values().vsync != applied.vsync) window.SetVsync(desktop.Values().vsync);
        if (desktop.Values().fullscreen != applied.fullscreen) window.SetFullscreen(desktop.Values().fullscreen);
        applied = desktop.Values();
        // The frame cap (none: as fast as drawing goes, at the display's pace while nothing is drawn).
        const double frameSeconds = applied.frameCap > 0 ? desktop.FrameSeconds()
                                    : drewLastFrame      ? 0.0
                                                         : displaySeconds;
        // Without focus, frames are slow and pictures rare, unless the player wants it otherwise.
        const bool lowPower = !application.Focused() && applied.lowPowerWhenUnfocused;
        // Sleep until the next frame is due or the player does something.
        if (!events.Pending() && (application.Paused() || !mustDraw) && options.benchFrames == 0) {
            const double sinceLast = Seconds(SteadyClock::now() - last);
            const double step = application.Paused() ? 0.5 : !lowPower ? frameSeconds : kMaxFrameSeconds;
            const int waitMs = static_cast<int>(std::max(0.0, (step - sinceLast) * 1000.0));
            if (waitMs > 0) SDL_WaitEventTimeout(nullptr, waitMs);
        }
        const auto frameStart = SteadyClock::now();
        const WindowSize size = window.Size();
        device.screenWidth = size.pixelWidth;
        device.screenHeight = size.pixelHeight;
        const float pixelsPerUnit = InterfacePixelsPerUnit(device);
        input.BeginFrame(size);
        // A second start's command line: shown to the player as a window coming forward; the
        // invitation link it may carry is for the game's invitation handling.
        for (const std::vector<std::string>& arguments : handover->Poll()) {
            std::string line;
            for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + QuoteForMessage(argument);
            session->GetLog().Info("A second start handed over its command line: " + line);
            SDL_RaiseWindow(window.Handle());
        }
        if (cityShown) {
            synthetic.Frame(Seconds(frameStart - start) - cityShownAt, *city,
                            {static_cast<float>(size.pixelWidth), static_cast<float>(size.pixelHeight)},
                            size.PixelScale(), pixelsPerUnit, SDL_GetWindowID(window.Handle()));
        }
        events.Poll();
        // One press or release of a button or finger per frame, in order: a click shorter
        // than a frame is a press in this frame and its release in the next.
        bool anyEvent = false;
        while (const SDL_Event* event = events.Next()) {
            anyEvent = true;
            gui.ProcessEvent(*event);
            input.Process(*event, gui.WantsKeyboard());
            if (event->type == SDL_QUIT) running = false;
            if (event->type == SDL_WINDOWEVENT) {
                application.OnWindowEvent(event->window.event);
                if (event->window.event == SDL_WINDOWEVENT_MOVED || event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    window.NoteMovedOrResized();
                }
            }
            if (event->type == SDL_KEYDOWN && event->key.repeat == 0 && event->key.keysym.scancode == SDL_SCANCODE_F11) {
                // F11 is the same switch as the settings window's; the windowed size and state stay.
                const bool fullscreen = !window.Placement().fullscreen;
                window.SetFullscreen(fullscreen);
                desktop.SetFullscreen(fullscreen);
                applied.fullscreen = fullscreen;
            }
            // Enter continues where a continue button shows; space taps the clicker once per press.
            if (event->type == SDL_KEYDOWN && event->key.repeat == 0 && cityShown && !gui.WantsKeyboard()) {
                const SDL_Keycode key = event->key.keysym.sym;
                ui::CityInterface& interface = city->City().Hub().Interface();
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER) ui::PressContinue(interface);
                if (key == SDLK_SPACE) ui::TapClicker(interface);
            }
        }
        // The reset's restart button: the stores are already emptied, nothing may save now.
        if (session->QuitRequested()) {
            finish();
            break;
        }
        if (!running) {
            keepPlacement();
            application.Quit();
            finish();
            break;
        }
        // Game time is wall time: the whole gap since the last frame, in frames of at most 0.25 s.
        double delta = std::max(Seconds(frameStart - last), 0.0);
        last = frameStart;
        const double elapsed = Seconds(frameStart - start);
        if (cityShown && !held && !options.startState.empty() && options.startState != "focused" &&
            elapsed - cityShownAt > 1.0) {
            application.Hold(options.startState == "minimised");
            if (options.startState == "minimised") SDL_MinimizeWindow(window.Handle());
            held = true;
        }
        if (cityShown && options.measureSeconds > 0.0) {
            if (!measuring && elapsed - cityShownAt > 1.0 && (held || options.startState.empty() ||
                                                               options.startState == "focused")) {
                measuring = true;
                measureStartCpu = ProcessCpuSeconds();
                measureStartWall = elapsed;
                gameSeconds = 0.0;
                framesDrawn = framesStepped = 0;
            } else if (measuring && elapsed - measureStartWall >= options.measureSeconds) {
                const double cpu = ProcessCpuSeconds() - measureStartCpu;
                const double wall = elapsed - measureStartWall;
                std::printf("{\"state\": \"%s\", \"wallSeconds\": %.3f, \"cpuSeconds\": %.3f, "
                            "\"cpuPercentOfOneCore\": %.2f, \"gameSeconds\": %.3f, \"framesStepped\": %ld, "
                            "\"framesDrawn\": %ld, \"renderer\": \"%s\", \"samples\": %d, \"vsync\": %s}\n",
                            options.startState.empty() ? "focused" : options.startState.c_str(), wall, cpu,
                            100.0 * cpu / wall, gameSeconds, framesStepped, framesDrawn, window.Renderer().c_str(),
                            window.Samples(), window.Vsync() ? "true" : "false");
                std::fflush(stdout);
                application.Quit();
                finish();
                return kExitOk;
            }
        }
        if (application.Paused() && options.screenshotFile.empty() && options.benchFrames == 0) {
            // Minimised: nothing runs and nothing is drawn until the window comes back, which
            // catches up the time away.
            input.EndFrame();
            mustDraw = true;
            continue;
        }
        input.State().pointerOverInterface = gui.WantsPointer();

        const FrameTimer::Mark workStart = FrameTimer::Now();
        FrameTimer::Mark updated = workStart;
        FrameTimer::Mark painted = workStart;
        const bool screenshotDue = !options.screenshotFile.empty() && elapsed >= options.screenshotAfter &&
                                   (cityShown || elapsed >= options.screenshotAfter + 10.0);
        bool drawn = false;
        if (!cityShown) {
            gui.BeginFrame();
            drawn = true;
            delta = std::min(delta, kMaxFrameSeconds);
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
                scene.GetServices().Register<RuntimeInfo>(&runtime);
                soundEffects.SetAssetFolder(session->Assets().Root().string());
                scene.GetServices().Register<SoundEffects>(&soundEffects);
                city = std::make_unique<CityView>(scene, *session->Camera());
                painter.SetLayout(&city->Layout());
                postcards = std::make_unique<PostcardParts>(scene, painter, gui, pictures, *city, clipboard);
            }
            session->LoadingFrame(delta);
            renderer.Begin(city ? city->Camera().Camera() : CityCamera{}, size, painter.Palette().sky);
            loadingView.Draw(gui, size, session->Loading(), delta);
            if (session->ActivationAllowed()) {
                cityShown = true;
                cityShownAt = elapsed;
            }
            input.EndFrame();
        } else {
            if (!benchWindowsOpened && elapsed - cityShownAt > 0.5) {
                city->OpenBenchmarkWindows(options.benchWindows);
                benchWindowsOpened = true;
            }
            if (!benchCarsAdded && elapsed - cityShownAt > 0.5) {
                const int added = city->FillStreets(options.benchCars);
                std::fprintf(stderr, "brightmill: %d cars on the streets\n", added);
                benchCarsAdded = true;
            }
            taps.Frame(elapsed - cityShownAt, *city, input.State(), pixelsPerUnit);
            if (options.benchPan && options.benchFrames > 0) {
                // A slow circle around where the camera started: every frame is a new picture.
                if (!benchPanCentre) benchPanCentre = city->Camera().Camera().position;
                const double angle = (elapsed - cityShownAt) * 0.5;
                city->Camera().Camera().position =
                    *benchPanCentre + Vec3{static_cast<float>(30.0 * std::cos(angle)), 0.0f,
                                           static_cast<float>(30.0 * std::sin(angle))};
            }
            CityScene& scene = city->City();
            presenter.SetWindowStack(city->WindowContainer());
            presenter.BeginFrame(city->Canvas(), size, pixelsPerUnit, input.State());
            // The frame's input goes with its first part; a long gap runs on without it.
            double left = delta;
            do {
                const double step = std::min(left, kMaxFrameSeconds);
                scene.Frame(step);
                input.EndFrame();
                gameSeconds += step;
                left -= step;
                ++framesStepped;
            } while (left > 0.0);
            updated = FrameTimer::Now();
            if (auto* look = ui::UserInterfaceManager::FindUserInterfaceManager(scene)) {
                // Windows opened late in the frame are dressed before they are first drawn.
                look->RestyleWindows();
                presenter.TakeLook(*look);
            }
            Node* canvas = city->Canvas();
            // The screenshot rig hides the counter with the rest of the interface.
            const MoneyCounter* counter = &scene.MoneyLedger().Counter();
            if (!counter->GetNode().IsActiveSelf()) counter = nullptr;
            const auto plotColor = [&](const Node& node) { return CityView::PlotColor(node, painter.Palette()); };
            // Nothing is drawn (no GL work, no swap) when the picture would be the one on screen.
            // A moving camera changes the picture for sure: the walks of the signatures are spared.
            // The city is seen through the camera the screenshot rig selected (the player's).
            const ScreenshotCameraManager* rig = session->ScreenshotCameras();
            const CityCamera& view = rig != nullptr ? rig->ActiveCamera() : city->Camera().Camera();
            const bool cameraMoved = !(view.position == shownCamera.position) ||
                                     !(view.eulerDegrees == shownCamera.eulerDegrees) ||
                                     view.orthographicSize != shownCamera.orthographicSize;
            const std::uint64_t signature =
                cameraMoved ? 0
                            : painter.SceneSignature(scene.Root(), view, size, plotColor, elapsed, canvas) ^
                                  (presenter.Signature(canvas, counter) * 31u);
            const bool changed =
                cameraMoved || signature != shownSignature || mustDraw || presenter.Editing() || anyEvent;
            const double sinceDrawn = Seconds(frameStart - lastDrawn);
            const bool dueUnfocused = sinceDrawn >= kUnfocusedDrawSeconds;
            // The player is doing something: every frame. Only the city moving by itself (cars,
            // the counter): a calmer rate.
            const bool playerActive = cameraMoved || anyEvent || presenter.Editing() || mustDraw;
            const bool dueAmbient = sinceDrawn >= kAmbientDrawSeconds;
            const bool draw = options.benchFrames > 0 || screenshotDue ||
                              (changed && (!lowPower ? playerActive || dueAmbient : dueUnfocused));
            if (draw) {
                gui.BeginFrame();
                drawn = true;
                painter.Paint(scene.Root(), view, size, plotColor, elapsed, canvas);
                painted = FrameTimer::Now();
                presenter.Draw(canvas, counter);
                shownSignature = signature;
                shownCamera = view;
            }
        }
        drewLastFrame = drawn;
        if (drawn) {
            gui.EndFrame();
            ++framesDrawn;
            lastDrawn = frameStart;
            mustDraw = false;
        }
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

        if (screenshotDue && drawn) {
            std::string error;
            if (!WriteFrameToPng(size.pixelWidth, size.pixelHeight, options.screenshotFile, error)) {
                std::fprintf(stderr, "brightmill: %s\n", error.c_str());
                return kExitScreenshotFailed;
            }
            application.Quit();
            finish();
            return kExitOk;
        }
        if (drawn) window.Swap();
    }
    return kExitOk;
}

}  // namespace bm::app
