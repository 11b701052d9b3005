#pragma once

#include <string>
#include <string_view>

namespace bm {

// Reverses UTF-8 text character by character (by code point, so every character survives
// intact). This is how right-to-left texts are mirrored for a left-to-right renderer.
// A byte that does not start a valid sequence counts as one character.
std::string ReverseCharacters(std::string_view text);

// True for empty text and for text made only of white space (the Unicode White_Space
// characters: blanks, tabs, line ends, no-break and typographic spaces).
bool IsBlank(std::string_view text);

}  // namespace bm
