/*
 * Works out what a new building costs from the total value of the city's buildings. The overload
 * taking the hub fetches that value and hands it to the other one, which does the arithmetic,
 * clamps and rounds.
 */
#include "economy/possesion_utils.h"

#include "cityview/city_view_manager.h"
#include "economy/building_prefab_properties.h"
#include "economy/building_properties.h"
#include "economy/numeric.h"

#include <limits>

namespace bm {

namespace {
constexpr std::int64_t kBasePrice = 1000;
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// price × value would overflow 64 bits for a very rich city; the share then saturates.
std::int64_t ShareOfValue(std::int64_t price, std::int64_t value) {
    std::int64_t product = 0;
    // The true product is negative when exactly one operand is, which picks the end to clamp to.
    if (__builtin_mul_overflow(price, value, &product)) return ((price < 0) != (value < 0)) ? kInt64Min : kInt64Max;
    // Dividing last keeps small prices alive: 250 × 1,000,000 ÷ 100000 is 2500, while 250 ÷ 100000
    // first would be 0.
    return product / PossesionUtils::factor;
}
}  // namespace

std::int64_t PossesionUtils::GetAllBuildingsValue(const CityViewManager& hub) {
    return hub.GetAllBuildingsValue();
}

std::int64_t PossesionUtils::GetBuildingPrice(const BuildingPrefabProperties& properties, const CityViewManager& hub) {
    if (properties.buildingType == BuildingType::Airport) return properties.price;
    return GetBuildingPrice(properties, GetAllBuildingsValue(hub));
}

std::int64_t PossesionUtils::GetBuildingPrice(const BuildingPrefabProperties& properties,
                                              std::int64_t allBuildingsValue) {
    if (properties.buildingType == BuildingType::Airport) return properties.price;
    const std::int64_t share = ShareOfValue(properties.price, allBuildingsValue);
    // Compared before adding, so the addition itself cannot overflow.
    const std::int64_t raw = share > kInt64Max - kBasePrice ? kInt64Max : share + kBasePrice;
    // Price 2345 in a city worth 1,000,000 gives 23450 + 1000 = 24450, rounded to 24000.
    return numeric::RoundAfterSecondDigit(raw);
}

}  // namespace bm
