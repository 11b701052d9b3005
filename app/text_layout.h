#pragma once

#include "ui/text_metrics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct ImFont;

namespace bm::ui {
class Text;
}

namespace bm::app {

class GuiLayer;

// Lines are 1.2 × the font size apart, as the interface's layout estimates them.
inline constexpr float kLineSpacing = 1.2f;
// A text that does not wrap shrinks to fit its width down to this share of its size, then wraps.
inline constexpr float kMinTextFit = 0.6f;

// The text without the bidi control marks the platform's number forms carry (the font has no
// glyphs for them): U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069 and U+FEFF.
std::string StripBidiMarks(std::string_view text);
// Whether the text holds Arabic letters (plain or presentation forms).
bool ContainsArabic(std::string_view text);

// One line of a laid-out text: a byte range of the display text and its width in interface
// units at the laid-out size.
struct TextLine {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    float width = 0.0f;
};

// Breaks text into lines at its line breaks and, when wrapWidth > 0, between words so that no
// line is wider than wrapWidth (a single word wider than that gets a line of its own). Sizes in
// interface units, measured with `font` scaled to `size`. Right-to-left text arrives shaped and
// in display order, so its lines are taken from the end: the first line holds the sentence's
// beginning, read from the right.
void BreakLines(const ImFont& font, float size, std::string_view text, float wrapWidth, bool rightToLeft,
                std::vector<TextLine>& lines);

// Laid-out texts of the interface, kept until the text, its width or its size changes.
class TextLayoutCache {
public:
    struct Layout {
        std::string source;
        std::string display;
        std::vector<TextLine> lines;
        float wrapWidth = 0.0f;
        float fitWidth = 0.0f;
        float size = 0.0f;
        bool bold = false;
        bool rightToLeft = false;
        float widest = 0.0f;
        std::uint64_t usedInFrame = 0;
    };

    const Layout& Get(const ui::Text& text, float wrapWidth, const GuiLayer& gui);
    // Forgets the layouts of texts no longer shown, now and then.
    void EndFrame();
    std::size_t Size() const { return layouts_.size(); }

private:
    std::unordered_map<const ui::Text*, Layout> layouts_;
    std::uint64_t frame_ = 0;
};

// The share of its size a laid-out text is drawn at in a rectangle this wide: a text that does
// not wrap and is too wide shrinks to fit, on one line down to kMinTextFit; a word too long even
// wrapped shrinks further rather than overflow.
float ShrinkToFit(const TextLayoutCache::Layout& layout, const ui::Text& text, float width);

// Measures interface texts with the fonts the presenter draws them in, so windows that fit
// themselves to their texts fit what the player sees.
class InterfaceTextMeasurer final : public ui::TextMeasurer {
public:
    explicit InterfaceTextMeasurer(const GuiLayer& gui) : gui_(gui) {}

    float PreferredWidth(std::string_view text, float fontSize, bool bold) const override;
    float PreferredHeight(std::string_view text, float fontSize, bool bold, float width) const override;

private:
    const GuiLayer& gui_;
    mutable std::vector<TextLine> lines_;
};

}  // namespace bm::app
