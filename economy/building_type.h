#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bm {

// The eleven building kinds, saved as their number. The enumerator name doubles as the
// translation key of the kind's display name.
enum class BuildingType : std::int32_t {
    RealEstate = 0,
    Commercial = 1,
    Factory = 2,
    StockExchange = 3,
    CompanyHQ = 4,
    ResearchDepartment = 5,
    ClickerBuilding = 6,
    Airport = 7,
    MayorMansion = 8,
    Park = 9,
    Warehouse = 10,
};

inline constexpr std::size_t kBuildingTypeCount = 11;

inline constexpr std::array<std::string_view, kBuildingTypeCount> kBuildingTypeNames = {
    "RealEstate",      "Commercial", "Factory",      "StockExchange", "CompanyHQ", "ResearchDepartment",
    "ClickerBuilding", "Airport",    "MayorMansion", "Park",          "Warehouse",
};

constexpr bool IsKnownBuildingType(std::int32_t number) {
    return number >= 0 && number < static_cast<std::int32_t>(kBuildingTypeCount);
}

// The enumerator name; "" for a number outside the kinds (a damaged record).
constexpr std::string_view BuildingTypeName(BuildingType type) {
    const auto number = static_cast<std::int32_t>(type);
    return IsKnownBuildingType(number) ? kBuildingTypeNames[static_cast<std::size_t>(number)] : std::string_view{};
}

// Parses an enumerator name, exactly or ignoring ASCII case.
std::optional<BuildingType> ParseBuildingType(std::string_view name, bool ignoreCase = false);

}  // namespace bm
