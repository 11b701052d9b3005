#include "app/game_window.h"
#include "app/window_identity.h"

#include "app/exit_codes.h"
#include "app/gl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bm::app {

GameWindow::~GameWindow() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

int GameWindow::Open(const std::string& title, int width, int height) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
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
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = std::string("no display available (") + SDL_GetError() + ")";
        return kExitNoDisplay;
    }
    sdlStarted_ = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_ == nullptr) {
        // Some drivers refuse multisampling; try once more without it.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (window_ == nullptr) {
        error_ = std::string("could not open a window with OpenGL (") + SDL_GetError() + ")";
        return kExitNoOpenGl;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error_ = std::string("OpenGL 3.3 core is not available (") + SDL_GetError() + ")";
        return kExitNoOpenGl;
    }
    int major = 0;
    int minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 3)) {
        error_ = "OpenGL 3.3 core is not available (the driver offers " + std::to_string(major) + "." +
                 std::to_string(minor) + ")";
        return kExitNoOpenGl;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Vsync when the driver has it; the frame loop caps the rate otherwise.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    return kExitOk;
}

WindowSize GameWindow::Size() const {
    WindowSize size;
    if (window_ == nullptr) return size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    SDL_GL_GetDrawableSize(window_, &size.pixelWidth, &size.pixelHeight);
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    size.pixelWidth = std::max(size.pixelWidth, 1);
    size.pixelHeight = std::max(size.pixelHeight, 1);
    return size;
}

float GameWindow::DisplayDpi() const {
    float diagonal = 0.0f;
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &diagonal, nullptr, nullptr) != 0 || diagonal <= 0.0f)
        return 96.0f;
    return diagonal;
}

void GameWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace bm::app
