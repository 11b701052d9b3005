#pragma once

#include "cityview/window_placement.h"

#include <string>

struct SDL_Window;

namespace bm::app {

struct WindowSize {
    int width = 1;  // window units (what the mouse reports)
    int height = 1;
    int pixelWidth = 1;  // drawable pixels (differs on HiDPI screens)
    int pixelHeight = 1;

    float PixelScale() const { return width > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(width) : 1.0f; }
    float Aspect() const {
        return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f;
    }
};

// The SDL window with its OpenGL 3.3 core context. Open() reports what went wrong in
// Error() and the exit code the program should end with.
class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Returns 0 on success, otherwise an exit code from exit_codes.h.
    int Open(const std::string& title, int width, int height);
    const std::string& Error() const { return error_; }

    SDL_Window* Handle() const { return window_; }
    void* Context() const { return context_; }
    // Never 0 in any dimension, even while minimised.
    WindowSize Size() const;
    float DisplayDpi() const;
    void Swap();

    // Shows the window (opened hidden) at the placement.
    void Place(const WindowPlacement& placement);
    // After SDL reports a move or a resize: remembers the normal size and place.
    void NoteMovedOrResized();
    // The size and place of the normal window, and whether it is maximised or full screen now.
    WindowPlacement Placement() const;
    // F11: full screen on the window's display, or back.
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    // Presenting waits for the display (adaptive first) when on and the driver can.
    void SetVsync(bool on);
    void UsableDisplaySize(int& width, int& height) const;

    // The GL driver's renderer string, and whether it draws in software (llvmpipe, softpipe).
    const std::string& Renderer() const { return renderer_; }
    bool SoftwareRenderer() const;
    int Samples() const { return samples_; }
    // Whether presenting waits for the display (vsync).
    bool Vsync() const { return vsync_; }

private:
    int Create(const std::string& title, int width, int height, int samples);
    void Destroy();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
    int samples_ = 0;
    bool vsync_ = false;
    WindowPlacement normal_;
    bool sdlStarted_ = false;
    std::string error_;
};

}  // namespace bm::app
