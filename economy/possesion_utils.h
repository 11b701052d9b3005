#pragma once

#include <cstdint>

namespace bm {

struct BuildingPrefabProperties;
class CityViewManager;

// Values the player's buildings and prices new ones from that value, so every building costs
// more the richer the city is.
class PossesionUtils {
public:
    static constexpr std::int64_t factor = 100000;

    // Sum of GetBuildingValue over the records the hub lists.
    static std::int64_t GetAllBuildingsValue(const CityViewManager& hub);
    // An airport costs its catalogue price; any other entry price × city value ÷ 100000 + 1000,
    // cut to two significant digits.
    static std::int64_t GetBuildingPrice(const BuildingPrefabProperties& properties, const CityViewManager& hub);
    static std::int64_t GetBuildingPrice(const BuildingPrefabProperties& properties, std::int64_t allBuildingsValue);
};

}  // namespace bm
