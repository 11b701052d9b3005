#pragma once

#include <string>
#include <string_view>

namespace bm {

// Saved record lists are joined with "breakJson" and have no escape for it, so a name holding
// that text would split its record when the list is read back. Every name the player types
// (city, building, company, product) is checked here before it is taken.
inline constexpr std::string_view kRecordListSeparator = "breakJson";

// False when the name contains the list separator (compared as the list reader does: exact
// bytes, case-sensitive).
bool IsValidPlayerName(std::string_view name);

// The name with every occurrence of the separator taken out, including those that only form
// once an inner one is removed ("breakbreakJsonJson" gives ""), so the result is always valid.
std::string SanitizePlayerName(std::string_view name);

}  // namespace bm
