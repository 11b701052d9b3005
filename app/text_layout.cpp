/*
 * Breaks interface text into lines, each a pair of byte offsets and a width measured with an ImGui
 * font. TextLayoutCache::Get prepares the display string, picks the direction, runs BreakLines and
 * keeps the result per text element until one of its inputs changes; EndFrame throws out layouts
 * that have gone unused. ShrinkToFit then gives the scale that fits a layout into its space.
 * InterfaceTextMeasurer runs the same BreakLines on plain strings, without the cache, to answer
 * how much room they want.
 */
#include "app/text_layout.h"

#include "app/gui_layer.h"
#include "ui/widget.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace bm::app {
namespace {

// The byte length of the UTF-8 sequence starting with this byte (1 for stray bytes).
std::size_t SequenceLength(unsigned char lead) {
    // Tested from the highest range down: 0xE2 fails here, passes the next test and gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Expects exactly one sequence as SequenceLength cuts it. One cut short by the end of the text
// matches nothing and stays in the output.
bool IsBidiMark(std::string_view sequence) {
    if (sequence.size() == 2) return sequence == "\xD8\x9C";  // U+061C arabic letter mark
    if (sequence.size() != 3) return false;
    const auto b0 = static_cast<unsigned char>(sequence[0]);
    const auto b1 = static_cast<unsigned char>(sequence[1]);
    const auto b2 = static_cast<unsigned char>(sequence[2]);
    if (b0 == 0xEF && b1 == 0xBB && b2 == 0xBF) return true;  // U+FEFF
    if (b0 != 0xE2) return false;
    if (b1 == 0x80) return b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE);  // U+200E/F, U+202A-E
    if (b1 == 0x81) return b2 >= 0xA6 && b2 <= 0xA9;                                // U+2066-9
    return false;
}

float Width(const ImFont& font, float size, const char* begin, const char* end) {
    // FLT_MAX and a wrap width of 0 switch off ImGui's own limits, so this is the full width on
    // one line.
    return font.CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
}

void AddLine(const ImFont& font, float size, const char* base, const char* begin, const char* end,
             std::vector<TextLine>& lines) {
    while (end > begin && end[-1] == ' ') --end;
    // Offsets stay meaningful when the string's storage moves, which pointers would not. Trailing
    // blanks are trimmed first so that they do not count in the width.
    lines.push_back({static_cast<std::uint32_t>(begin - base), static_cast<std::uint32_t>(end - base),
                     Width(font, size, begin, end)});
}

void BreakLeftToRight(const ImFont& font, float size, const char* base, const char* begin, const char* end,
                      float wrapWidth, std::vector<TextLine>& lines) {
    // ImGui wants the scale relative to the font's own size: 24 with a font of 48 gives 0.5.
    const float scale = size / font.FontSize;
    const char* at = begin;
    // The first byte is read before any test, so the paragraph must not be empty; BreakLines
    // handles empty ones itself.
    do {
        const char* cut = font.CalcWordWrapPositionA(scale, at, end, wrapWidth);
        // When not even one character fits, the cut would stay in place and the loop would never
        // end. One whole UTF-8 sequence is taken, so no character is split.
        if (cut <= at) cut = std::min(end, at + SequenceLength(static_cast<unsigned char>(*at)));
        AddLine(font, size, base, at, cut, lines);
        at = cut;
        while (at < end && *at == ' ') ++at;
    } while (at < end);
}

// Words are taken from the end of the display order: that is where a right-to-left sentence
// begins.
void BreakRightToLeft(const ImFont& font, float size, const char* base, const char* begin, const char* end,
                      float wrapWidth, std::vector<TextLine>& lines) {
    const float space = Width(font, size, " ", " " + 1);
    const char* lineEnd = end;
    while (lineEnd > begin && lineEnd[-1] == ' ') --lineEnd;
    // Each pass takes one line off the end: "c b a" with room for two words gives "b a" first and
    // then "c".
    while (lineEnd > begin) {
        const char* lineBegin = lineEnd;
        float width = 0.0f;
        while (lineBegin > begin) {
            const char* wordEnd = lineBegin;
            while (wordEnd > begin && wordEnd[-1] == ' ') --wordEnd;
            const char* wordBegin = wordEnd;
            while (wordBegin > begin && wordBegin[-1] != ' ') --wordBegin;
            const float word = Width(font, size, wordBegin, wordEnd);
            // Counts one space between words however many there are; AddLine measures the real
            // span afterwards.
            const float grown = width == 0.0f ? word : width + space + word;
            // The first word is taken even when it is too wide, so every pass gets further and
            // such a word has a line to itself.
            if (width > 0.0f && grown > wrapWidth) break;
            width = grown;
            lineBegin = wordBegin;
        }
        AddLine(font, size, base, lineBegin, lineEnd, lines);
        lineEnd = lineBegin;
        while (lineEnd > begin && lineEnd[-1] == ' ') --lineEnd;
    }
}

}  // namespace

std::string StripBidiMarks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // Limited to the bytes that are left, so a sequence cut off at the end does not carry the
        // position past the text.
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        const std::string_view sequence = text.substr(at, length);
        if (!IsBidiMark(sequence)) out.append(sequence);
        at += length;
    }
    return out;
}

bool ContainsArabic(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Going byte by byte is enough: continuation bytes lie in 0x80-0xBF and cannot be taken
        // for one of these leads.
        const auto lead = static_cast<unsigned char>(text[at]);
        // U+0600-U+06FF lead with D8-DB; U+FB50-U+FDFF and U+FE70-U+FEFF with EF AD-B7 / B9-BB.
        if (lead >= 0xD8 && lead <= 0xDB) return true;
        if (lead == 0xEF && at + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[at + 1]);
            if ((next >= 0xAD && next <= 0xB7) || (next >= 0xB9 && next <= 0xBB)) return true;
        }
    }
    return false;
}

void BreakLines(const ImFont& font, float size, std::string_view text, float wrapWidth, bool rightToLeft,
                std::vector<TextLine>& lines) {
    lines.clear();
    const char* base = text.data();
    const char* end = base + text.size();
    const char* paragraph = base;
    while (true) {
        const char* paragraphEnd = std::find(paragraph, end, '\n');
        // An empty paragraph still gets its line, so blank lines keep their height. A width of 0
        // or less means that only newlines break.
        if (paragraph == paragraphEnd || wrapWidth <= 0.0f) {
            AddLine(font, size, base, paragraph, paragraphEnd, lines);
        } else if (rightToLeft) {
            BreakRightToLeft(font, size, base, paragraph, paragraphEnd, wrapWidth, lines);
        } else {
            BreakLeftToRight(font, size, base, paragraph, paragraphEnd, wrapWidth, lines);
        }
        // Tested after the line is added, so "a\n" gives two lines and empty text gives one.
        if (paragraphEnd == end) break;
        paragraph = paragraphEnd + 1;
    }
}

const TextLayoutCache::Layout& TextLayoutCache::Get(const ui::Text& text, float wrapWidth, const GuiLayer& gui) {
    // A new entry starts without lines, which makes the comparison below fail and the layout get
    // built. The frame is noted on hits too, since that keeps a layout in use from being swept.
    Layout& layout = layouts_[&text];
    layout.usedInFrame = frame_;
    // At most one of the two widths is set: wrapping text breaks at the first, other text is
    // fitted to the second.
    const float width = text.wrap ? wrapWidth : 0.0f;
    // A text on one line shrinks to its width, down to kMinTextFit; beyond that it wraps.
    const float fitWidth = text.wrap ? 0.0f : wrapWidth;
    // Compares the raw text, before marks and <br> are replaced, so a hit costs no string work
    // beyond the comparison.
    if (layout.source == text.GetText() && layout.wrapWidth == width && layout.fitWidth == fitWidth &&
        layout.size == text.fontSize && layout.bold == text.bold && !layout.lines.empty()) {
        return layout;
    }
    layout.source = text.GetText();
    layout.display = StripBidiMarks(layout.source);
    // Line breaks as the game writes them.
    for (std::size_t at = layout.display.find("<br>"); at != std::string::npos; at = layout.display.find("<br>", at)) {
        layout.display.replace(at, 4, "\n");
    }
    layout.wrapWidth = width;
    layout.fitWidth = fitWidth;
    layout.size = text.fontSize;
    layout.bold = text.bold;
    // A single Arabic letter is enough to break the whole text from the right, even if the element
    // is not marked so.
    layout.rightToLeft = text.rightToLeft || ContainsArabic(layout.display);
    const ImFont& font = *gui.ReferenceFont(text.bold);
    BreakLines(font, text.fontSize, layout.display, width, layout.rightToLeft, layout.lines);
    layout.widest = 0.0f;
    for (const TextLine& line : layout.lines) layout.widest = std::max(layout.widest, line.width);
    if (fitWidth > 1.0f && layout.widest * kMinTextFit > fitWidth) {
        // Too wide even at the smallest size ("Rückgängig" beside its icon): lines as wide as
        // the smallest size leaves room for.
        BreakLines(font, text.fontSize, layout.display, fitWidth / kMinTextFit, layout.rightToLeft, layout.lines);
        layout.widest = 0.0f;
        for (const TextLine& line : layout.lines) layout.widest = std::max(layout.widest, line.width);
    }
    return layout;
}

float ShrinkToFit(const TextLayoutCache::Layout& layout, const ui::Text& text, float width) {
    // Past this test widest is greater than width and width is above 1, so the division below is
    // sound and the scale positive.
    if (text.wrap || layout.widest <= width || width <= 1.0f) return 1.0f;
    const float fit = width / layout.widest;
    // A single line stops at kMinTextFit. Several lines may go below it, as one long word can
    // still be wider than the wrapped width.
    return layout.lines.size() == 1 ? std::max(kMinTextFit, fit) : fit;
}

void TextLayoutCache::EndFrame() {
    ++frame_;
    // Sweeps on every 300th call only. At frame 600 a layout last used in 299 goes, and one used
    // in 300 stays.
    if (frame_ % 300 != 0) return;
    std::erase_if(layouts_, [this](const auto& entry) { return entry.second.usedInFrame + 300 < frame_; });
}

float InterfaceTextMeasurer::PreferredWidth(std::string_view text, float fontSize, bool bold) const {
    const std::string display = StripBidiMarks(text);
    // With a width of 0 only newlines break, so the direction makes no difference and false will
    // do.
    BreakLines(*gui_.ReferenceFont(bold), fontSize, display, 0.0f, false, lines_);
    float widest = 0.0f;
    for (const TextLine& line : lines_) widest = std::max(widest, line.width);
    return widest;
}

float InterfaceTextMeasurer::PreferredHeight(std::string_view text, float fontSize, bool bold, float width) const {
    const std::string display = StripBidiMarks(text);
    BreakLines(*gui_.ReferenceFont(bold), fontSize, display, width, ContainsArabic(display), lines_);
    // BreakLines gives at least one line for empty text, so that still has the height of one line.
    return static_cast<float>(lines_.size()) * fontSize * kLineSpacing;
}

}  // namespace bm::app
