#pragma once

#include <string>
#include <string_view>

namespace bm::ui {

// Fills placeholder number varNb: "<var>" for 0, "<var" + varNb + ">" otherwise. Every
// occurrence of the placeholder, then every occurrence of its mirrored form (how it reads
// inside a right-to-left text, which the translation table stores reversed: ">rav<",
// ">1rav<", ">21rav<" for 12), is replaced by newText.
std::string FillPlaceholder(std::string_view oldText, std::string_view newText, int varNb);
void FillPlaceholderInPlace(std::string& text, std::string_view newText, int varNb);

// Replaces every "<br>" and every mirrored ">rb<" with a line break.
std::string MakePageBreak(std::string_view oldText);
void MakePageBreakInPlace(std::string& text);

}  // namespace bm::ui
