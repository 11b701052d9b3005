#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

// Saved record lists are joined with "breakJson" and have no escape for it, so a name holding
// that text would split its record when the list is read back. Every name the player types
// (city, building, company, product) is checked here before it is taken.
inline constexpr std::string_view kRecordListSeparator = "breakJson";
// The longest name an input field takes, in code points.
inline constexpr std::size_t kMaxNameLength = 64;

// False when the name contains the list separator (compared as the list reader does: exact
// bytes, case-sensitive).
bool IsValidPlayerName(std::string_view name);

// The name with every occurrence of the separator taken out, including those that only form
// once an inner one is removed ("breakbreakJsonJson" gives ""), so the result is always valid.
std::string SanitizePlayerName(std::string_view name);

// The rules every stored name obeys, as a typed one does: at most kMaxNameLength code points,
// no list separator, no control characters (C0, DEL, C1) and no bidirectional controls (they
// would turn the text around it on screen). The broken rule in words, or none.
std::optional<std::string> NameRuleProblem(std::string_view name);

// A stored name brought within those rules: control characters and separators taken out, then
// cut to kMaxNameLength code points. Bytes that are not UTF-8 are left to the record codec.
std::string HoldToNameRules(std::string_view name);

}  // namespace bm
