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
    // The interface's fonts: the smallest rasterised at least `pixels` high (the largest when
    // none is), so scaled text stays sharp.
    ImFont* FontFor(bool bold, float pixels) const;
    // The largest font of the kind: interface texts are measured and broken into lines with it,
    // so where a line breaks does not depend on the screen's scale.
    ImFont* ReferenceFont(bool bold) const { return (bold ? boldLadder_ : regularLadder_)[kLadderSteps - 1]; }

    // The folder holding DejaVu Sans ($BRIGHTMILL_FONT_DIR or the system's font folder).
    static std::string FontFolder();

private:
    static constexpr int kLadderSteps = 4;

    bool open_ = false;
    ImFont* regularLadder_[kLadderSteps] = {};
    ImFont* boldLadder_[kLadderSteps] = {};
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    ImFont* large_ = nullptr;
    std::string error_;
};

}  // namespace bm::app
