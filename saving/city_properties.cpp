/*
 * Founds a city record with a random user id, and takes the building and inhabitant counts from
 * the live scene rather than from the record.
 */
#include "saving/city_properties.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "engine/random.h"
#include "saving/save_load_manager.h"

namespace bm {

CityProperties::CityProperties(std::string cityName, float longitude, float latitude, const Clock& clock,
                               Random& random)
    : name(std::move(cityName)), location{longitude, latitude}, foundingDate(clock.UnixSeconds()) {
    GenerateUserId(random);
}

void CityProperties::GenerateUserId(Random& random) {
    // Repeated calls return here without using up random numbers.
    if (!userId.empty()) return;
    const auto alphabetSize = static_cast<std::int32_t>(kUserIdAlphabet.size());
    userId.reserve(kUserIdLength);
    for (std::size_t i = 0; i < kUserIdLength; ++i) {
        // Relies on Range leaving out its upper bound: the alphabet has 36 characters, so 35 is
        // the last index.
        userId.push_back(kUserIdAlphabet[static_cast<std::size_t>(random.Range(0, alphabetSize))]);
    }
}

std::size_t CityProperties::GetBuildingCount(const CityScene& scene) { return scene.Persistence().buildingProperties.Size(); }

std::int64_t CityProperties::GetInhabitants(const CityScene& scene) { return scene.Hub().GetInhabitants(); }

}  // namespace bm
