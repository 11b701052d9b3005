#pragma once

#include "economy/ceo.h"
#include "engine/clock.h"
#include "saving/record_fields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace bm {

class CityScene;
class Random;

// Where the city lies, in degrees.
struct CityLocation {
    float longitude = 0.0f;
    float latitude = 0.0f;

    static constexpr auto Fields() {
        return std::make_tuple(Field("longitude", &CityLocation::longitude), Field("latitude", &CityLocation::latitude));
    }
    friend bool operator==(const CityLocation&, const CityLocation&) = default;
};

// The fallback city a save creates when the player has not founded one yet.
inline constexpr std::string_view kFallbackCityName = "Roseville";
inline constexpr std::size_t kUserIdLength = 8;
inline constexpr std::string_view kUserIdAlphabet = "abcdefghijklmnopqrstuvwxyz1234567890";

// The player's city. Without a hired chief executive ceo is none; it is then saved as a
// chief executive with default fields and an empty name, which loading turns back into none.
struct CityProperties {
    std::string name;
    CityLocation location;
    std::int64_t foundingDate = 0;  // Unix seconds (UTC) of the founding
    std::optional<Ceo> ceo;
    std::string userId;

    static constexpr auto Fields() {
        return std::make_tuple(Field("name", &CityProperties::name), Field("location", &CityProperties::location),
                               Field("foundingDate", &CityProperties::foundingDate), Field("ceo", &CityProperties::ceo),
                               Field("userId", &CityProperties::userId));
    }

    CityProperties() = default;
    // A city founded now: founding date from the clock, a new user id from the game's random
    // source.
    CityProperties(std::string cityName, float longitude, float latitude, const Clock& clock, Random& random);

    // Draws an id of 8 characters, each uniformly from kUserIdAlphabet, when the id is empty;
    // an existing id is kept.
    void GenerateUserId(Random& random);
    // GenerateUserId, then the id.
    const std::string& GetUserIdAndGenerateIfNeeded(Random& random) {
        GenerateUserId(random);
        return userId;
    }
    // The founding date as a moment on the UTC clock.
    DateTime GetFoundingDate() const { return {foundingDate, 0}; }
    static std::size_t GetBuildingCount(const CityScene& scene);
    // The sum of the truncated tenants of every plot's building record.
    static std::int64_t GetInhabitants(const CityScene& scene);
};

}  // namespace bm
