/*
 * Builds a JSON array of destinations with distance, reward and flight times, all measured from
 * one origin city. The origin comes from --from or, when that is empty, from the save database; it
 * is settled first, so a bad --from ends the run before the table is read. The table text then
 * comes from --table or the shipped asset and is parsed. The JSON grows in a single string that is
 * written in one go, so an exception on the way leaves out untouched, while messages go to err.
 */
#include "cli/destinations_command.h"

#include "economy/numeric.h"
#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "features/airplane_properties.h"
#include "features/destination.h"
#include "platform/paths.h"
#include "platform/save_database.h"
#include "saving/city_properties.h"
#include "saving/record_codec.h"
#include "saving/record_codec_json.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace bm::cli {

namespace {

// The whole text must be one number: from_chars stops at the first character it cannot use, so
// "12.5x" leaves end short of the text's end and gives nothing. It also accepts "inf" and "nan",
// which the finite check turns away.
std::optional<double> Number(std::string_view text) {
    double value = 0.0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Splits at the first comma, so in "13.4,52.5,1" the latitude text is "52.5,1" and fails in
// Number. The limits, 180 and 90 degrees themselves included, are checked as doubles before the
// narrowing to float.
std::optional<CityLocation> ParseFrom(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto longitude = Number(text.substr(0, comma));
    const auto latitude = Number(text.substr(comma + 1));
    if (!longitude || !latitude || std::abs(*longitude) > 180.0 || std::abs(*latitude) > 90.0) return std::nullopt;
    return CityLocation{static_cast<float>(*longitude), static_cast<float>(*latitude)};
}

// The saved city's location; (0, 0) without a save or a city.
CityLocation SavedCityLocation(const CommonOptions& common) {
    const std::filesystem::path file = DataDirectory(common.dataDir) / kSaveDatabaseFileName;
    std::error_code error;
    // With an error code the check does not throw; a file that cannot be examined counts as no
    // save.
    if (!std::filesystem::exists(file, error)) return {};
    SaveDatabaseOptions readOnly;
    readOnly.readOnly = true;
    for (const SaveEntry& entry : SaveDatabase::Open(file, readOnly)->LoadValues()) {
        if (entry.stored.key != "cityProperties") continue;
        const auto* text = std::get_if<std::string>(&entry.stored.value);
        if (text == nullptr) return {};
        const auto city = DecodeRecord<CityProperties>(*text);
        return city ? city->location : CityLocation{};
    }
    return {};
}

// Nothing is returned only when the --table file cannot be opened or the asset read gives nothing.
// An empty file yields an empty text, which goes on to the parser.
std::optional<std::string> ReadTable(const DestinationsOptions& options) {
    if (options.table.empty()) return AssetStore(AssetStore::DefaultRoot()).ReadText(kAirportDatabaseAsset);
    std::ifstream in(options.table, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int RunDestinations(const DestinationsOptions& options) {
    return RunDestinations(options, std::cout, std::cerr);
}

int RunDestinations(const DestinationsOptions& options, std::ostream& out, std::ostream& err) {
    try {
        CityLocation from;
        if (!options.from.empty()) {
            const auto parsed = ParseFrom(options.from);
            if (!parsed) {
                err << "brightmill destinations: --from wants LONGITUDE,LATITUDE in degrees, not \"" << options.from
                    << "\"\n";
                return 2;
            }
            from = *parsed;
        } else {
            from = SavedCityLocation(options.common);
        }
        const std::optional<std::string> table = ReadTable(options);
        if (!table) {
            err << "brightmill destinations: no destination table "
                << (options.table.empty() ? std::string(kAirportDatabaseAsset) : options.table) << "\n";
            return 1;
        }
        std::vector<DestinationLineError> errors;
        const std::vector<Destination> destinations = ParseDestinations(*table, &errors);
        // Bad lines do not stop the listing, they only turn the exit code into 1.
        for (const DestinationLineError& error : errors) err << DestinationParseMessage(error) << "\n";

        std::string json = "[";
        record_json::JsonOut writer(json);
        for (std::size_t i = 0; i < destinations.size(); ++i) {
            const Destination& destination = destinations[i];
            // Fixed once as a whole number, so the reward and flight times below belong to exactly
            // the distance printed.
            const std::int32_t meters = numeric::TruncateToInt32(destination.GetDistance(from));
            writer.Raw(i == 0 ? "\n  {" : ",\n  {");
            writer.Key("name", true);
            writer.String(destination.name);
            writer.Key("locationName", false);
            writer.String(destination.locationName);
            writer.Key("longitude", false);
            writer.Float(destination.cityLocation.longitude);
            writer.Key("latitude", false);
            writer.Float(destination.cityLocation.latitude);
            writer.Key("distance", false);
            writer.Int(meters);
            writer.Key("reward", false);
            writer.Int(GetMoneyReward(meters));
            writer.Key("flightTimes", false);
            writer.Raw('{');
            bool first = true;
            for (const AirplaneProperties& preset : AirplaneProperties::ModelPresets()) {
                // The enum counts from 0 and the label from 1, so value 0 becomes "M1".
                const std::string model = "M" + std::to_string(static_cast<int>(preset.model) + 1);
                writer.Key(model.c_str(), first);
                first = false;
                writer.Int(preset.GetTotalFlyingTime(meters));
            }
            writer.Raw("}}");
        }
        writer.Raw(destinations.empty() ? "]\n" : "\n]\n");
        out << json;
        out.flush();
        // The flush comes first so that a failed write of buffered text shows in the stream state
        // tested here.
        return errors.empty() && out ? 0 : 1;
    } catch (const std::exception& error) {
        err << "brightmill destinations: " << PlainMessage(error) << "\n";
        return 1;
    }
}

}  // namespace bm::cli
