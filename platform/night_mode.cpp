/*
 * Reads the colour scheme from the environment by exact, case-sensitive match, so "Dark" gives no
 * answer, like an unset variable.
 */
#include "platform/night_mode.h"

#include <cstdlib>
#include <string_view>

namespace bm {

std::optional<bool> ColorSchemeFromEnvironment() {
    const char* value = std::getenv("BRIGHTMILL_COLOR_SCHEME");
    if (value == nullptr) return std::nullopt;
    const std::string_view scheme(value);
    if (scheme == "dark") return true;
    if (scheme == "light") return false;
    return std::nullopt;
}

}  // namespace bm
