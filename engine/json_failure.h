#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bm {

// Why a text is not JSON the game can read, with where: "line L, column C: what" (the column in
// bytes, both from 1). Covers syntax errors and numbers out of range ("1e999"), which the JSON
// library reports as a different kind of failure. None when the text parses.
std::optional<std::string> JsonFailure(std::string_view text);

}  // namespace bm
