#pragma once

#include <string_view>

namespace bm::ui {

class Text;

// Measures texts as the presenter will draw them. The desktop program registers one built on
// its fonts; headless runs use the estimate below.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of the text on one line, in interface units.
    virtual float PreferredWidth(std::string_view text, float fontSize, bool bold) const = 0;
    // Height of the text wrapped to `width` (no wrapping when width <= 0).
    virtual float PreferredHeight(std::string_view text, float fontSize, bool bold, float width) const = 0;
};

// Fixed-advance estimate: every code point half the font size wide, lines 1.2 × the font size.
class EstimatingTextMeasurer final : public TextMeasurer {
public:
    float PreferredWidth(std::string_view text, float fontSize, bool bold) const override;
    float PreferredHeight(std::string_view text, float fontSize, bool bold, float width) const override;
};

// The preferred sizes of a text widget (its own width for wrapping); `measurer` may be null.
float PreferredWidth(const Text& text, const TextMeasurer* measurer);
float PreferredHeight(const Text& text, const TextMeasurer* measurer);

}  // namespace bm::ui
