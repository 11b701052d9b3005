/*
 * Feeds the semicolon-separated airport table through the parser, first with small handmade texts
 * and then with the shipped asset. ParseDestinations returns the good lines and collects the bad
 * ones with their numbers, so one broken line costs only itself. GetAllDestinations sits on top of
 * it, reads the asset and gives an empty list when nothing usable is found.
 */
#include "features/destination.h"
#include "engine/asset_store.h"
#include "engine/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace bm {
namespace {

constexpr std::string_view kHeader = "Name;City;Country;Latitude;Longitude\n";

// Covers what the parser tolerates: Windows line ends, blank lines and fields beyond the fifth.
// The country column starts with a space, yet the joined name has just one space after the comma.
TEST(DestinationTable, GoodLinesAndTheLocationName) {
    const std::string text = std::string(kHeader) +
                             "Heathrow;London; United Kingdom;51.47;-0.46\r\n"
                             "\n"
                             "Quito Intl;Quito; Ecuador;-0.1292;-78.3575;extra\n";
    std::vector<DestinationLineError> errors;
    const std::vector<Destination> table = ParseDestinations(text, &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].name, "Heathrow");
    EXPECT_EQ(table[0].locationName, "London, United Kingdom");
    EXPECT_FLOAT_EQ(table[0].cityLocation.latitude, 51.47f);
    EXPECT_FLOAT_EQ(table[0].cityLocation.longitude, -0.46f);
    EXPECT_FLOAT_EQ(table[1].cityLocation.longitude, -78.3575f);
}

TEST(DestinationTable, BadLinesAreSkippedWithTheirNumber) {
    struct Case {
        std::string line;
        std::string_view fragment;
    };
    const std::vector<Case> cases{
        {"Too;few;fields;1", "expected 5 fields"},
        {"Comma;A; B;47,3;8.5", "latitude \"47,3\" is not a number"},
        {"North;A; B;90.5;8.5", "latitude 90.5 lies outside"},
        {"East;A; B;10;-180.01", "longitude -180.01 lies outside"},
        {"Nan;A; B;nan;8.5", "latitude nan is not finite"},
        {"Inf;A; B;10;inf", "longitude inf is not finite"},
        {"Empty;A; B;;8.5", "not a number"},
        {";A; B;10;10", "no name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<DestinationLineError> errors;
        const auto table = ParseDestinations(std::string(kHeader) + "Good;A; B;1;2\n" + c.line + "\n", &errors);
        EXPECT_EQ(table.size(), 1u);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].line, 2u);
        EXPECT_NE(errors[0].message.find(c.fragment), std::string::npos) << errors[0].message;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(DestinationParseMessage(errors[0]).rfind("GOOGLE SHEETS EXCEPTION: Could not parse line 2: ", 0), 0u);
    }
}

// A missing asset and a table with only broken lines end the same way: an empty list and no
// exception.
TEST(DestinationTable, NoAssetGivesAnEmptyTable) {
    AssetStore assets("/nonexistent/brightmill-no-assets");
    Log log;
    EXPECT_TRUE(Destination::GetAllDestinations(assets, log).empty());
    assets.SetOverride(std::string(kAirportDatabaseAsset), std::string(kHeader) + "Bad;line\n");
    EXPECT_TRUE(Destination::GetAllDestinations(assets, log).empty());
}

// The shipped table: every line parses, coordinates in range, names unique, every letter
// begins some place, and two well-known pairs lie within 1 % of their great-circle distance.
TEST(ShippedAirportDatabase, ParsesCompletelyAndCoversTheWorld) {
    AssetStore assets(BRIGHTMILL_SOURCE_ASSETS);
    const std::optional<std::string> text = assets.ReadText(kAirportDatabaseAsset);
    ASSERT_TRUE(text.has_value());
    std::vector<DestinationLineError> errors;
    const std::vector<Destination> table = ParseDestinations(*text, &errors);
    // Reports each bad line and carries on, so one run shows them all.
    for (const auto& error : errors) ADD_FAILURE() << DestinationParseMessage(error);
    EXPECT_GE(table.size(), 150u);

    std::set<std::string> names;
    std::set<char> letters;
    bool south = false, west = false, east = false;
    // These point into the table, which must not change while they are in use.
    const Destination* heathrow = nullptr;
    const Destination* jfk = nullptr;
    const Destination* sydney = nullptr;
    const Destination* singapore = nullptr;
    for (const Destination& d : table) {
        EXPECT_TRUE(names.insert(d.name).second) << "twice: " << d.name;
        EXPECT_LE(std::abs(d.cityLocation.latitude), 90.0f);
        EXPECT_LE(std::abs(d.cityLocation.longitude), 180.0f);
        // Has to stop the test on an empty name, because the next line reads its first character.
        ASSERT_FALSE(d.locationName.empty());
        // The cast is needed because toupper is undefined for negative char values, which bytes of
        // accented letters can be.
        letters.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(d.locationName[0]))));
        EXPECT_NE(d.locationName.find(", "), std::string::npos) << d.locationName;
        south = south || d.cityLocation.latitude < -30.0f;
        west = west || d.cityLocation.longitude < -60.0f;
        east = east || d.cityLocation.longitude > 100.0f;
        if (d.name.find("Heathrow") != std::string::npos) heathrow = &d;
        if (d.name.find("John F Kennedy") != std::string::npos) jfk = &d;
        if (d.name.find("Sydney Kingsford") != std::string::npos) sydney = &d;
        if (d.name.find("Changi") != std::string::npos) singapore = &d;
    }
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(letters.contains(c)) << c;
    EXPECT_TRUE(south && west && east);
    ASSERT_TRUE(heathrow && jfk && sydney && singapore);
    // The tolerance is 1 % of the distance: 55,550 m of 5,555,000 m.
    EXPECT_NEAR(heathrow->GetDistance(jfk->cityLocation), 5'555'000.0, 55'550.0);
    EXPECT_NEAR(singapore->GetDistance(sydney->cityLocation), 6'300'000.0, 63'000.0);
}

}  // namespace
}  // namespace bm
