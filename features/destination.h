#pragma once

#include "saving/city_properties.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class AssetStore;
class Log;

inline constexpr std::string_view kAirportDatabaseAsset = "AirportDatabase";
// Radius of the sphere the airport's distances are measured on, in meters.
inline constexpr double kEarthRadiusMeters = 6'376'500.0;

// A destination airport of the airport's flights.
struct Destination {
    std::string name;          // the airport
    std::string locationName;  // field 1 + "," + field 2 of the table, e.g. "London, United Kingdom"
    CityLocation cityLocation;

    // Great-circle distance in meters (haversine, double precision, narrowed once).
    float GetDistance(const CityLocation& from) const { return GreatCircleDistance(from, cityLocation); }

    static float GreatCircleDistance(const CityLocation& a, const CityLocation& b);

    // Every destination of the "AirportDatabase" asset, read anew on each call. Lines that do
    // not parse are logged and skipped; no asset gives an empty list.
    static std::vector<Destination> GetAllDestinations(const AssetStore& assets, Log& log);
};

// One bad line of a destination table: its number (the header is line 0) and what is wrong.
struct DestinationLineError {
    std::size_t line = 0;
    std::string message;
};

// Parses a destination table: line 0 is a header; each further line is
// name;place;place;latitude;longitude with "." decimals, latitude within ±90 and longitude
// within ±180. Blank lines are skipped; bad lines go to `errors` (when given).
std::vector<Destination> ParseDestinations(std::string_view text, std::vector<DestinationLineError>* errors);

// The log line of a bad table line.
std::string DestinationParseMessage(const DestinationLineError& error);

// What a flight of `distance` meters pays before the earnings multiplier: meters ÷ 100
// (integer division); nothing for a negative distance.
std::int64_t GetMoneyReward(std::int64_t distance);

}  // namespace bm
