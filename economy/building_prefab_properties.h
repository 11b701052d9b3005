#pragma once

#include "economy/building_type.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class CityScene;
class CityViewManager;
class Log;

// One visual stage of a catalogue entry: from `level` on, one of these models shows the
// building; a record keeps the index of its model in buildingPrefabVariantIndex.
struct BuildingUpgradeLevel {
    std::int32_t level = 0;
    std::vector<std::string> assetPath;

    friend bool operator==(const BuildingUpgradeLevel&, const BuildingUpgradeLevel&) = default;
};

// A building the player can construct, read from the "BuildingPrefabProperties" text assets.
struct BuildingPrefabProperties {
    std::int32_t price = 0;
    std::int32_t maxBuildingLevel = 0;
    BuildingType buildingType = BuildingType::RealEstate;
    std::vector<BuildingUpgradeLevel> buildingUpgradeLevels;  // ascending level
    std::vector<std::string> requirements;
    // Set when the catalogue loads, not read from the asset's JSON.
    std::string id;
    std::int32_t sortingOrder = 0;

    BuildingPrefabProperties() = default;
    explicit BuildingPrefabProperties(BuildingType type) : buildingType(type) {}

    // What constructing this entry costs now: the city-value based base price less the
    // prize-wheel reduction, or 50 for the suburb while the tutorial's first-building step runs.
    std::int64_t GetEffectivePrice(CityScene& scene) const;

    // The last stage starting at or below level; an empty stage (level 0, no models) when none.
    const BuildingUpgradeLevel& GetBuildingUpgradeLevel(std::int32_t level) const;
    // Whether a new visual stage begins exactly at this level.
    bool AssignNewVariantIndex(std::int32_t level) const;
    // Position of the path in the first stage (by level 1 to 10) that lists it; 0 when none.
    std::int32_t GetIndexOfBuildingPath(std::string_view path) const;

    // The construction conditions: "build<Kind>" needs a building of that kind in the city,
    // "unique" needs none of this entry's own kind yet. Unknown kinds are logged and ignored.
    bool RequirementsMet(const CityViewManager& hub, Log& log) const;
};

}  // namespace bm
