/*
 * Runs the analytics against a real file in a temporary folder and reads the file back as JSON,
 * one object per line. The clock stands still, so the recorded time is known in advance. The last
 * test uses the in-memory version instead, which keeps what it is given in plain members.
 */
#include "platform/local_analytics.h"
#include "platform/memory_analytics.h"

#include "engine/clock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bm {
namespace {

// A line that isn't valid JSON throws and fails the test. A file that doesn't exist gives an empty
// list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

struct LocalAnalyticsTest : ::testing::Test {
    LocalAnalyticsTest() {
        // The folder carries the test's name, so tests running side by side don't share files. It
        // is also removed beforehand, in case an aborted run left lines that would spoil the
        // counts.
        folder = std::filesystem::temp_directory_path() /
                 ("bm_analytics_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
    }
    ~LocalAnalyticsTest() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    ManualClock clock{1'700'000'123.0};
};

TEST_F(LocalAnalyticsTest, AppendsOneJsonLinePerEventInTheDataFolder) {
    LocalAnalytics analytics(folder / "data" / LocalAnalytics::kFileName, clock);
    analytics.SetUserId("a1b2c3d4");
    analytics.LogEvent("opened_settings_window");
    analytics.SetUserProperty("ceo", "none");
    analytics.LogEvent("opened_city_window");

    // A second run appends to the same file.
    LocalAnalytics again(folder / "data" / LocalAnalytics::kFileName, clock);
    // The first object is still alive here and when the file is read, so its lines must already
    // have reached the disk.
    again.LogEvent("opened_postcard");

    const auto lines = ReadLines(folder / "data" / "analytics.jsonl");
    // Setting the user id and setting a property write a line too: id, event, property, event,
    // then the second run's event.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1]["type"], "event");
    EXPECT_EQ(lines[1]["name"], "opened_settings_window");
    EXPECT_EQ(lines[1]["userId"], "a1b2c3d4");
    EXPECT_EQ(lines[1]["time"], 1'700'000'123);
    EXPECT_EQ(lines[2]["type"], "userProperty");
    EXPECT_EQ(lines[2]["value"], "none");
    EXPECT_EQ(lines[4]["name"], "opened_postcard");
    EXPECT_EQ(analytics.FailedWrites(), 0);
}

TEST_F(LocalAnalyticsTest, CollectionSwitchedOffWritesNothing) {
    LocalAnalytics analytics(folder / LocalAnalytics::kFileName, clock);
    analytics.SetCollectionEnabled(false);
    analytics.LogEvent("opened_settings_window");
    EXPECT_FALSE(std::filesystem::exists(folder / LocalAnalytics::kFileName));
}

TEST_F(LocalAnalyticsTest, AnUnwritableFileIsCountedAndTheGameGoesOn) {
    std::filesystem::create_directories(folder / "blocked");
    // Opening a folder for writing fails, which makes the error repeatable without touching
    // permissions.
    LocalAnalytics analytics(folder / "blocked", clock);  // a folder, not a file
    EXPECT_NO_THROW(analytics.LogEvent("opened_city_window"));
    EXPECT_EQ(analytics.FailedWrites(), 1);
}

TEST_F(LocalAnalyticsTest, TheMemoryFakeKeepsEverything) {
    MemoryAnalytics analytics;
    analytics.SetUserId("u");
    analytics.SetUserProperty("ceo", "Ada");
    analytics.LogEvent("opened_rating_window");
    EXPECT_EQ(analytics.userId, "u");
    EXPECT_EQ(analytics.userProperties.at("ceo"), "Ada");
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"opened_rating_window"}));
}

}  // namespace
}  // namespace bm
