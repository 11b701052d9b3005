#pragma once

#include <string>

struct SDL_Window;
union SDL_Event;
struct ImFont;

namespace bm::app {

// Dear ImGui on top of the SDL window: fonts with the glyphs the game's languages need
// (Latin, Cyrillic, Arabic presentation forms, punctuation, currency signs) and the
// game's bright look.
class GuiLayer {
public:
    GuiLayer() = default;
    ~GuiLayer();
    GuiLayer(const GuiLayer&) = delete;
    GuiLayer& operator=(const GuiLayer&) = delete;

    // Returns 0 or an exit code (missing font); Error() says why.
    int Open(SDL_Window* window, void* glContext, float contentScale);
    const std::string& Error() const { return error_; }

    // True when ImGui wants the event for itself (typing, pointer over a window).
    bool ProcessEvent(const SDL_Event& event);
    void BeginFrame();
    void EndFrame();
    bool WantsPointer() const;
    bool WantsKeyboard() const;

    ImFont* Regular() const { return regular_; }
    ImFont* Bold() const { return bold_; }
    ImFont* Large() const { return large_; }

    // The folder holding DejaVu Sans ($BRIGHTMILL_FONT_DIR or the system's font folder).
    static std::string FontFolder();

private:
    bool open_ = false;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    ImFont* large_ = nullptr;
    std::string error_;
};

}  // namespace bm::app
