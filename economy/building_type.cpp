/*
 * Turns a kind's name back into its enumerator by scanning the name table; an unknown name gives
 * nullopt.
 */
#include "economy/building_type.h"

namespace bm {

namespace {
char Lower(char c) {
    // Only A to Z change, independent of locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}
}  // namespace

std::optional<BuildingType> ParseBuildingType(std::string_view name, bool ignoreCase) {
    for (std::size_t i = 0; i < kBuildingTypeCount; ++i) {
        const std::string_view candidate = kBuildingTypeNames[i];
        if (ignoreCase ? EqualsIgnoringCase(candidate, name) : candidate == name) {
            // Relies on the table following the enumerator numbers: position 2 is Factory.
            return static_cast<BuildingType>(i);
        }
    }
    return std::nullopt;
}

}  // namespace bm
