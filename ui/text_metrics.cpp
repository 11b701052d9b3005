/*
 * Works out how much room a text wants. The two free functions take the size, weight and wrapping
 * from a Text widget and pass them to the given measurer, or to a local estimate when there is
 * none. The estimate needs no font: it counts code points and line breaks.
 */
#include "ui/text_metrics.h"

#include "ui/layout.h"
#include "ui/widget.h"

#include <algorithm>
#include <cmath>

namespace bm::ui {

namespace {

constexpr float kAdvance = 0.5f;
constexpr float kLineHeight = 1.2f;

// Counts the bytes that don't continue a UTF-8 character (10xxxxxx), so a two-byte "é" counts as
// one.
std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

float EstimatingTextMeasurer::PreferredWidth(std::string_view text, float fontSize, bool /*bold*/) const {
    float widest = 0.0f;
    std::size_t start = 0;
    // The <= lets the empty line after a final break count too; the last round sets start to size
    // + 1 and ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest =
            std::max(widest, static_cast<float>(CodePoints(text.substr(start, end - start))) * fontSize * kAdvance);
        start = end + 1;
    }
    return widest;
}

float EstimatingTextMeasurer::PreferredHeight(std::string_view text, float fontSize, bool /*bold*/, float width) const {
    if (text.empty()) return 0.0f;
    const float advance = fontSize * kAdvance;
    // 0 stands for no wrapping. Otherwise at least one character fits, which keeps the division
    // below valid however narrow the width.
    const std::size_t perLine =
        width <= 0.0f || advance <= 0.0f ? 0 : std::max<std::size_t>(1, static_cast<std::size_t>(width / advance));
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::size_t length = CodePoints(text.substr(start, end - start));
        // Rounds up, and an empty line still takes one. At font size 20 and width 100, 10
        // characters fit, so 25 need 3 lines and the height is 72.
        lines += perLine == 0 || length == 0 ? 1 : (length + perLine - 1) / perLine;
        start = end + 1;
    }
    return static_cast<float>(lines) * fontSize * kLineHeight;
}

float PreferredWidth(const Text& text, const TextMeasurer* measurer) {
    const EstimatingTextMeasurer estimate;
    const TextMeasurer& use = measurer == nullptr ? static_cast<const TextMeasurer&>(estimate) : *measurer;
    return use.PreferredWidth(text.GetText(), text.fontSize, text.bold);
}

float PreferredHeight(const Text& text, const TextMeasurer* measurer) {
    const EstimatingTextMeasurer estimate;
    const TextMeasurer& use = measurer == nullptr ? static_cast<const TextMeasurer&>(estimate) : *measurer;
    return use.PreferredHeight(text.GetText(), text.fontSize, text.bold, text.wrap ? Width(text.GetNode()) : 0.0f);
}

}  // namespace bm::ui
