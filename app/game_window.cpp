/*
 * Owns the game's SDL window and its OpenGL context, from the check for a display to the buffer
 * swap. Open starts SDL and builds a hidden window through Create, replacing it with a
 * multisampled one when the driver draws in hardware; Place then shows it. normal_ holds the size
 * and position outside maximised and full screen: Place sets it, NoteMovedOrResized updates it,
 * and Placement combines it with SDL's live flags. Failures in Open and Create leave their text in
 * error_ and return an exit code.
 */
#include "app/game_window.h"
#include "app/window_identity.h"

#include "app/exit_codes.h"
#include "app/gl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bm::app {

// Releases in reverse order of creation: context, window, then SDL itself. Each step has its own
// check, so an Open that stopped halfway is undone only as far as it got.
GameWindow::~GameWindow() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

int GameWindow::Open(const std::string& title, int width, int height) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as unset.
    const auto unset = [](const char* value) { return value == nullptr || *value == '\0'; };
    // Without a display SDL would fall back to a driver that shows nothing; only an explicit
    // choice (SDL_VIDEODRIVER=offscreen) runs windowless.
    if (unset(display) && unset(wayland) && unset(driver)) {
        error_ =
            "no display available: neither DISPLAY nor WAYLAND_DISPLAY is set (run under a desktop session or "
            "xvfb-run)";
        return kExitNoDisplay;
    }
    DeclareWindowClass();
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // The two touch hints stop SDL from reporting one input twice, once as a mouse event and once
    // as a synthetic touch, or the reverse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = std::string("no display available (") + SDL_GetError() + ")";
        return kExitNoDisplay;
    }
    // Set only after SDL_Init succeeded, so the destructor does not quit an SDL that never
    // started.
    sdlStarted_ = true;

    // First without multisampling: a software driver (llvmpipe, softpipe) pays for it on every
    // pixel of every frame. A hardware driver gets 4x once the renderer is known.
    if (int code = Create(title, width, height, 0); code != kExitOk) return code;
    // Needs the current context that Create just made. The string is read once and kept when the
    // window is rebuilt below.
    renderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The sample count belongs to the pixel format chosen with the window, so changing it means a
    // new window, not just a new context.
    if (!SoftwareRenderer()) {
        const std::string error = error_;
        Destroy();
        if (Create(title, width, height, 4) != kExitOk) {
            // Some drivers refuse multisampling; keep the plain window.
            Destroy();
            // Drops the message of the refused 4x attempt, so a plain window that opens does not
            // leave a stale error behind.
            error_ = error;
            if (int code = Create(title, width, height, 0); code != kExitOk) return code;
        }
    }
    return kExitOk;
}

// Searches for a substring because drivers add details to the name, as in "llvmpipe (LLVM ...)".
// Before Open has read the renderer the answer is false.
bool GameWindow::SoftwareRenderer() const {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (renderer_.find(name) != std::string::npos) return true;
    }
    return false;
}

// On failure this leaves whatever it had already made in window_ and context_, so Destroy must run
// before another attempt. The attributes come first because SDL reads them when it creates the
// window and the context.
int GameWindow::Create(const std::string& title, int width, int height, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    // The count asked for, not one read back from the driver.
    samples_ = samples;

    // Hidden until the program has placed it where the player left it.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_ == nullptr) {
        error_ = std::string("could not open a window with OpenGL (") + SDL_GetError() + ")";
        return kExitNoOpenGl;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error_ = std::string("OpenGL 3.3 core is not available (") + SDL_GetError() + ")";
        return kExitNoOpenGl;
    }
    int major = 0;
    int minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // The minor version matters only for major 3: 3.2 is refused, while 3.3 and 4.0 pass.
    if (major < 3 || (major == 3 && minor < 3)) {
        error_ = "OpenGL 3.3 core is not available (the driver offers " + std::to_string(major) + "." +
                 std::to_string(minor) + ")";
        return kExitNoOpenGl;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Vsync when the driver has it (adaptive first); the frame loop caps the rate otherwise.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    return kExitOk;
}

// Clears the pointers so that Create can fill them again and the destructor does not free them
// twice. SDL stays started.
void GameWindow::Destroy() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

// Size and position are set while the window is still hidden, so the player does not see it jump.
// Maximising and full screen come last, on top of the normal size.
void GameWindow::Place(const WindowPlacement& placement) {
    if (window_ == nullptr) return;
    SDL_SetWindowSize(window_, placement.width, placement.height);
    if (placement.positioned) {
        SDL_SetWindowPosition(window_, placement.x, placement.y);
    } else {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_ShowWindow(window_);
    if (placement.maximised) SDL_MaximizeWindow(window_);
    if (placement.fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    normal_ = placement;
    // The two states are read live in Placement, so normal_ keeps only the size and position to
    // return to.
    normal_.maximised = normal_.fullscreen = false;
}

// Example: a 1280 by 720 window that is maximised to 1920 by 1080 keeps 1280 by 720 in normal_,
// because the event arrives with the maximised flag set.
void GameWindow::NoteMovedOrResized() {
    if (window_ == nullptr) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // Only a window in its normal state tells the size and place to come back to.
    if ((flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) !=
        0) {
        return;
    }
    SDL_GetWindowSize(window_, &normal_.width, &normal_.height);
    SDL_GetWindowPosition(window_, &normal_.x, &normal_.y);
    normal_.positioned = true;
}

WindowPlacement GameWindow::Placement() const {
    WindowPlacement placement = normal_;
    if (window_ == nullptr) return placement;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    placement.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    placement.fullscreen = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    return placement;
}

void GameWindow::ToggleFullscreen() {
    if (window_ == nullptr) return;
    // SDL's desktop full screen flag contains the plain full screen bit, so the test is for any
    // shared bit, not for equality.
    const bool fullscreen = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::SetFullscreen(bool on) {
    // Does nothing when the window is already in the wanted state.
    if (window_ == nullptr || Placement().fullscreen == on) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::SetVsync(bool on) {
    if (window_ == nullptr) return;
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        vsync_ = false;
        return;
    }
    // An interval of -1 asks for adaptive vsync and 1 for the plain kind. If the driver refuses
    // both, vsync_ ends up false although on was requested.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

// Tries the area free of panels first, then the whole display. The 1280 by 720 start value stands
// when neither query fills in bounds.
void GameWindow::UsableDisplaySize(int& width, int& height) const {
    SDL_Rect bounds{0, 0, 1280, 720};
    const int display = window_ != nullptr ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        SDL_GetDisplayBounds(display, &bounds);
    }
    width = std::max(bounds.w, 1);
    height = std::max(bounds.h, 1);
}

WindowSize GameWindow::Size() const {
    WindowSize size;
    if (window_ == nullptr) return size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    SDL_GL_GetDrawableSize(window_, &size.pixelWidth, &size.pixelHeight);
    // Clamping keeps later divisions valid: a size reported as 0 by 0 becomes 1 by 1, with an
    // aspect of 1.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    size.pixelWidth = std::max(size.pixelWidth, 1);
    size.pixelHeight = std::max(size.pixelHeight, 1);
    return size;
}

// Falls back to 96 when SDL cannot tell the density or reports none; a failed display lookup
// (negative index) uses display 0.
float GameWindow::DisplayDpi() const {
    float diagonal = 0.0f;
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &diagonal, nullptr, nullptr) != 0 || diagonal <= 0.0f)
        return 96.0f;
    return diagonal;
}

// Needs an open window. With vsync on, the call may wait for the display.
void GameWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace bm::app
