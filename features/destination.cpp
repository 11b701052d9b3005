/*
 * Turns a semicolon-separated airport table into Destination records and measures distances
 * between coordinates. GetAllDestinations reads the asset and hands its text to ParseDestinations,
 * which cuts it into lines and gives each table row to ParseLine. The helpers reject a bad field
 * by throwing std::invalid_argument; ParseDestinations catches it row by row, so one bad row costs
 * only itself. The functions share no state.
 */
#include "features/destination.h"

#include "engine/asset_store.h"
#include "engine/log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace bm {

namespace {

// Returns a view into the caller's text, valid only as long as that text lives. Stripping '\r' at
// the back lets files with CRLF line ends, which are split at '\n', parse like the rest.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// A decimal number with "." as the separator; anything left over (a comma decimal, a unit)
// or a value that is not finite is refused.
double ParseCoordinate(std::string_view field, std::string_view what, double limit) {
    const std::string_view text = Trimmed(field);
    double value = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars takes a leading minus but no plus, so the plus is stepped over by hand.
    if (!text.empty() && *first == '+') ++first;
    // The fixed format takes no exponent: "1e2" stops at the "e" and "51,5" at the comma, so end
    // differs from last and the field is refused.
    const auto [end, code] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (text.empty() || code != std::errc() || end != last) {
        throw std::invalid_argument(std::string(what) + " \"" + std::string(text) + "\" is not a number");
    }
    // std::from_chars accepts "nan" and "inf". NaN has to be caught here, because the comparison
    // with the limit below is false for it.
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string(what) + " " + std::string(text) + " is not finite");
    // The limit itself is allowed: latitude 90 passes, 90.5 does not.
    if (std::abs(value) > limit) {
        throw std::invalid_argument(std::string(what) + " " + std::string(text) + " lies outside ±" +
                                    std::to_string(static_cast<int>(limit)));
    }
    return value;
}

Destination ParseLine(std::string_view line) {
    std::array<std::string_view, 5> fields{};
    std::size_t count = 0;
    std::size_t start = 0;
    // Stops after the fifth field, so further columns are ignored. A line without enough
    // semicolons leaves the loop early with a smaller count: "A;B;" gives 3, the last one empty.
    while (count < fields.size()) {
        const std::size_t semicolon = line.find(';', start);
        fields[count++] =
            line.substr(start, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - start);
        if (semicolon == std::string_view::npos) break;
        start = semicolon + 1;
    }
    if (count < fields.size()) {
        throw std::invalid_argument("expected 5 fields separated by \";\", found " + std::to_string(count));
    }
    Destination destination;
    destination.name = std::string(Trimmed(fields[0]));
    if (destination.name.empty()) throw std::invalid_argument("the airport has no name");
    // These two fields stay untrimmed: the space in "London; United Kingdom" is what puts a space
    // after the comma in the joined name.
    destination.locationName = std::string(fields[1]) + "," + std::string(fields[2]);
    destination.cityLocation.latitude = static_cast<float>(ParseCoordinate(fields[3], "latitude", 90.0));
    destination.cityLocation.longitude = static_cast<float>(ParseCoordinate(fields[4], "longitude", 180.0));
    return destination;
}

}  // namespace

// Example: from (0, 0) to (0, 90) h is sin²(45°) = 0.5, the angle is 90° and the result about
// 10,016 km. Longitudes need no wrapping: 179 and -179 differ by 358°, and sin² of half of that
// equals sin² of 1°.
float Destination::GreatCircleDistance(const CityLocation& a, const CityLocation& b) {
    constexpr double kRadians = std::numbers::pi / 180.0;
    const double lat1 = static_cast<double>(a.latitude) * kRadians;
    const double lat2 = static_cast<double>(b.latitude) * kRadians;
    const double deltaLat = static_cast<double>(b.latitude) * kRadians - static_cast<double>(a.latitude) * kRadians;
    const double deltaLon = static_cast<double>(b.longitude) * kRadians - static_cast<double>(a.longitude) * kRadians;
    const double sinLat = std::sin(deltaLat / 2.0);
    const double sinLon = std::sin(deltaLon / 2.0);
    // Rounding can lift a just above 1 for nearly opposite points; √(1 − a) would then be NaN.
    const double h = std::clamp(sinLat * sinLat + std::cos(lat1) * std::cos(lat2) * sinLon * sinLon, 0.0, 1.0);
    return static_cast<float>(2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h)) * kEarthRadiusMeters);
}

std::vector<Destination> ParseDestinations(std::string_view text, std::vector<DestinationLineError>* errors) {
    std::vector<Destination> destinations;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view line =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        if (lineNumber > 0 && !Trimmed(line).empty()) {
            try {
                destinations.push_back(ParseLine(line));
            } catch (const std::exception& error) {
                // Without an error list the bad line is dropped silently.
                if (errors != nullptr) errors->push_back({lineNumber, error.what()});
            }
        }
        if (newline == std::string_view::npos) break;
        start = newline + 1;
        ++lineNumber;
    }
    return destinations;
}

std::string DestinationParseMessage(const DestinationLineError& error) {
    return "GOOGLE SHEETS EXCEPTION: Could not parse line " + std::to_string(error.line) + ": " + error.message;
}

std::vector<Destination> Destination::GetAllDestinations(const AssetStore& assets, Log& log) {
    const std::optional<std::string> text = assets.ReadText(kAirportDatabaseAsset);
    if (!text) {
        log.Warning("No destination table " + std::string(kAirportDatabaseAsset) + ": no airport to fly to");
        return {};
    }
    std::vector<DestinationLineError> errors;
    std::vector<Destination> destinations = ParseDestinations(*text, &errors);
    // Errors are logged after parsing, in table order; the good rows are returned even when others
    // failed.
    for (const DestinationLineError& error : errors) log.Error(DestinationParseMessage(error));
    return destinations;
}

// The division drops the remainder: 99 meters pay 0, 250 pay 2.
std::int64_t GetMoneyReward(std::int64_t distance) {
    return distance > 0 ? distance / 100 : 0;
}

}  // namespace bm
