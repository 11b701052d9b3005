/*
 * Replaces markers in translated texts, in normal and in mirrored spelling. The copying functions
 * duplicate their input and call the in-place ones, which run ReplaceAll once for each spelling.
 */
#include "ui/text_placeholders.h"

namespace bm::ui {

namespace {

// Builds the result in one pass and doesn't search inserted text again, so a replacement that
// contains the marker can't loop.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
        result.append(text, start, found - start);
        result.append(to);
        start = found + from.size();
    }
    // A match moves start past 0, so 0 means nothing was found and the text stays untouched.
    if (start == 0) return;
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

}  // namespace

// newText must not point into text, which may be reassigned between the two passes.
void FillPlaceholderInPlace(std::string& text, std::string_view newText, int varNb) {
    const std::string placeholder = varNb == 0 ? std::string("<var>") : "<var" + std::to_string(varNb) + ">";
    // The placeholder is ASCII, so reversing its bytes mirrors it.
    std::string mirrored(placeholder.rbegin(), placeholder.rend());
    ReplaceAll(text, placeholder, newText);
    ReplaceAll(text, mirrored, newText);
}

std::string FillPlaceholder(std::string_view oldText, std::string_view newText, int varNb) {
    std::string text(oldText);
    FillPlaceholderInPlace(text, newText, varNb);
    return text;
}

void MakePageBreakInPlace(std::string& text) {
    ReplaceAll(text, "<br>", "\n");
    ReplaceAll(text, ">rb<", "\n");
}

std::string MakePageBreak(std::string_view oldText) {
    std::string text(oldText);
    MakePageBreakInPlace(text);
    return text;
}

}  // namespace bm::ui
