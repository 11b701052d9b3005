/*
 * Runs the destinations command in-process and checks its exit code, the JSON on its output stream
 * and the messages on its error stream. Each test fills a DestinationsOptions and passes it
 * through Destinations, which captures both streams as strings for parsing. One test runs without
 * naming a table, the other writes its own small table to the temp directory and removes it at the
 * end.
 */
#include "cli/destinations_command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bm::cli {
namespace {

struct CommandRun {
    int code = 0;
    std::string out;
    std::string err;
};

CommandRun Destinations(const DestinationsOptions& options) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunDestinations(options, out, err);
    return {code, out.str(), err.str()};
}

TEST(DestinationsCommand, EveryShippedDestinationWithRewardAndFlightTimes) {
    DestinationsOptions options;
    options.common.dataDir = (std::filesystem::temp_directory_path() / "brightmill-destinations-none").string();
    options.from = "8.5,47.3";
    const CommandRun run = Destinations(options);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_GE(json.size(), 150u);
    bool sawZurich = false;
    for (const auto& row : json) {
        const std::int64_t meters = row["distance"];
        // Integer division drops the remainder, so 18,042 m would pay 180.
        EXPECT_EQ(row["reward"], meters / 100);
        EXPECT_GT(row["flightTimes"]["M1"], row["flightTimes"]["M3"]);
        if (row["name"] == "Zürich Airport") {
            sawZurich = true;
            EXPECT_NEAR(static_cast<double>(meters), 18'000.0, 1'000.0);
        }
    }
    EXPECT_TRUE(sawZurich);
}

TEST(DestinationsCommand, BadLinesGoToStderrAndFailTheRun) {
    const auto file = std::filesystem::temp_directory_path() / "brightmill-destinations-bad.txt";
    std::ofstream(file) << "Name;City;Country;Latitude;Longitude\nGood;A; B;0;0\nBad;A; B;91;0\n";
    DestinationsOptions options;
    options.from = "0,0";
    options.table = file.string();
    const CommandRun run = Destinations(options);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("GOOGLE SHEETS EXCEPTION: Could not parse line 2: latitude 91 lies outside"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out).size(), 1u) << "the good line is still printed";

    // An origin that is not a coordinate pair exits with 2, unlike the 1 for bad table data.
    options.from = "east";
    EXPECT_EQ(Destinations(options).code, 2);
    options.from = "";
    options.table = (std::filesystem::temp_directory_path() / "brightmill-no-such-table.txt").string();
    EXPECT_EQ(Destinations(options).code, 1);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace bm::cli
