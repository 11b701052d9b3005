/*
 * Checks two command line tools: one runs the city without a window, the other prints what a save
 * holds as JSON. The argument tests go through tables of accepted and refused text. The run tests
 * launch a game session on a temporary folder, and one of them lets time pass and reads the result
 * back through the inspect command. The last test skips the disk and hands stored values straight
 * to the document builder, so that damaged values can be mixed with good ones.
 */
#include "cli/inspect_command.h"
#include "cli/simulate_command.h"
#include "cityview/city_scene.h"
#include "cityview/game_session.h"
#include "platform/config.h"
#include "platform/device_info.h"
#include "ui/main_menu.h"
#include "engine/log.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"
#include "saving/save_load_manager.h"

#include "support/launch_fixture.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace bm {
namespace {

TEST(SimulateArgumentsTest, RefusesWhatIsNotANumberOfSeconds) {
    // The rows sit on both sides of the limits: zero seconds pass but -1 does not, and a start of
    // 253402300799 passes while one more is refused. Text has to be a number to its last
    // character, so "1s" fails, and a start time with an exponent, "17e8", fails too.
    const struct {
        std::string now;
        std::string seconds;
        bool accepted;
    } cases[] = {
        {"1700000000", "1", true},   {"1700000000", "0", true},    {"1700000000", "2.5", true},
        {"1700000000", "-1", false}, {"1700000000", "nan", false}, {"1700000000", "inf", false},
        {"1700000000", "", false},   {"1700000000", "1s", false},  {"soon", "1", false},
        {"0", "1", false},           {"-5", "1", false},           {"17e8", "1", false},
        {"1700000000", "2592001", false}, {"253402300799", "1", true}, {"253402300800", "1", false},
        {"9223372036854775807", "1", false},
    };
    for (const auto& c : cases) {
        cli::SimulateOptions options;
        options.now = c.now;
        options.seconds = c.seconds;
        std::string problem;
        const auto parsed = cli::ParseSimulateArguments(options, problem);
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.now << " " << c.seconds;
        EXPECT_EQ(problem.empty(), c.accepted);
    }
}

// 18446744073709551615 is 2^64 - 1, the largest value the seed can hold; one more must be refused
// and not wrap round to 0.
TEST(SimulateArgumentsTest, TheSeedIsAWholeNumberOfSixtyFourBits) {
    for (const auto& [seed, accepted] : std::initializer_list<std::pair<std::string, bool>>{
             {"1", true}, {"0", true}, {"18446744073709551615", true}, {"18446744073709551616", false},
             {"-1", false}, {"", false}, {"7x", false}}) {
        cli::SimulateOptions options;
        options.now = "1700000000";
        options.seed = seed;
        std::string problem;
        const auto parsed = cli::ParseSimulateArguments(options, problem);
        EXPECT_EQ(parsed.has_value(), accepted) << seed;
        if (parsed) {
            // Printing the number again catches a seed that was cut to fewer bits on the way. It
            // works because no accepted row has leading zeros.
            EXPECT_EQ(std::to_string(parsed->seed), seed);
        }
    }
}

TEST(SimulateArgumentsTest, TheDeviceIsAnOrientationOrAScreenSize) {
    // The rows put the limits of a side at 1 and 16384. The two words are matched with their case,
    // so "Portrait" fails. Sizes in refused rows are fillers that the loop does not read.
    const struct {
        std::string device;
        bool accepted;
        std::int32_t width;
        std::int32_t height;
    } cases[] = {
        {"portrait", true, 1080, 1920}, {"landscape", true, 1920, 1080}, {"800x600", true, 800, 600},
        {"1x16384", true, 1, 16384},    {"0x600", false, 0, 0},           {"800x", false, 0, 0},
        {"800x600x2", false, 0, 0},     {"-800x600", false, 0, 0},        {"16385x10", false, 0, 0},
        {"Portrait", false, 0, 0},      {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        cli::SimulateOptions options;
        options.now = "1700000000";
        options.device = c.device;
        std::string problem;
        const auto parsed = cli::ParseSimulateArguments(options, problem);
        ASSERT_EQ(parsed.has_value(), c.accepted) << c.device;
        if (!c.accepted) {
            EXPECT_NE(problem.find("--device"), std::string::npos) << problem;
            continue;
        }
        EXPECT_EQ(parsed->screen.width, c.width) << c.device;
        EXPECT_EQ(parsed->screen.height, c.height) << c.device;
    }
}

TEST(SimulateRunTest, TheCityRunsOnTheGameSessionWithTheHeadlessScreen) {
    test::TempDirectory folder;
    Log log;
    for (const bool landscape : {false, true}) {
        cli::SimulateRun run(folder.Path().string(), 1'700'000'000, "en-US", log,
                             landscape ? cli::HeadlessScreen{1920, 1080} : cli::HeadlessScreen{1080, 1920});
        ASSERT_TRUE(run.Launch());
        const DeviceInfo* device = run.City().GetServices().Find<DeviceInfo>();
        ASSERT_NE(device, nullptr);
        // Compares addresses: the city must hold the session's own device object, since a copy
        // could differ from it later.
        EXPECT_EQ(device, &run.Session().Device());
        EXPECT_EQ(ui::Menu::UseLandscapeBuildingList(run.City()), landscape);
        EXPECT_EQ(run.City().GetServices().Find<GameConfig>(), &run.Session().Config()) << "configured by the session";
    }
}

TEST(SimulateRunTest, ALaunchLoadsRunsAndSavesTheDataFolder) {
    test::TempDirectory folder;
    Log log;
    // Set up before the run so that lines logged during the launch are caught as well.
    LogCapture capture(log);
    {
        // The inner block ends the run before the folder is read below, so the inspect command
        // sees only what reached the disk.
        cli::SimulateRun run(folder.Path().string(), 1'700'000'000, "en-US", log);
        ASSERT_TRUE(run.Launch());
        run.RunSeconds(2.0);
        EXPECT_EQ(run.GameClock().UnixSeconds(), 1'700'000'002);
        // Losing focus comes after the two seconds, and the lastTimeOnline read below must be
        // 1'700'000'002, the clock's time at this point and not the launch time.
        run.LoseFocus();
    }
    EXPECT_TRUE(capture.Contains("Finished Daily Reward!"));

    cli::CommonOptions common;
    common.dataDir = folder.Path().string();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(cli::RunSaveInspect(common, out, err), 0) << err.str();
    const nlohmann::json document = nlohmann::json::parse(out.str());
    EXPECT_EQ(document["city"]["name"], "Roseville");
    EXPECT_EQ(document["values"]["lastTimeOnline"]["unixSeconds"], 1'700'000'002);
    EXPECT_TRUE(document["problems"].empty());
}

TEST(InspectDocumentTest, DecodesRecordsAndListsWhatCannotBeRead) {
    CityProperties city;
    city.name = "Delta";
    BuildingProperties building = test::LaunchWorld::Suburbs("Plot (4)", 2);
    // Three entries are bad, each in its own way: the company list is valid Base64 around a record
    // whose name is a number, the settings are an integer where text belongs, and the plots are
    // not Base64. The time has an offset of minus five hours.
    const std::vector<StoredValue> values = {
        {std::string(kCityPropertiesKey), SaveValueType::Text, ConflictPolicy::Latest, EncodeRecord(city)},
        {std::string(kBuildingPropertiesKey), SaveValueType::Text, ConflictPolicy::Latest,
         EncodeList(std::vector<BuildingProperties>{building})},
        {std::string(kCompanyPropertiesKey), SaveValueType::Text, ConflictPolicy::Latest,
         StringExtensions::ToBase64("{\"name\":1}breakJson")},
        {std::string(kSettingsPropertiesKey), SaveValueType::Int32, ConflictPolicy::Latest, std::int32_t{4}},
        {std::string(kPlotPropertiesKey), SaveValueType::Text, ConflictPolicy::Latest, std::string("@@@")},
        {"money", SaveValueType::Int64, ConflictPolicy::Latest, std::int64_t{9'007'199'254'740'993}},
        {"earningsMultiplier", SaveValueType::Float, ConflictPolicy::Latest, 1.1f},
        {"myShares\xC3\x84PPL", SaveValueType::Int64, ConflictPolicy::Latest, std::int64_t{-12}},
        {std::string(kLastTimeOnlineKey), SaveValueType::DateTime, ConflictPolicy::Latest, DateTime{1'700'000'000, -18'000}},
        {"wheelTickets", SaveValueType::Int32, ConflictPolicy::Latest, std::int32_t{-2}},
        {"mansionImprovementFountain", SaveValueType::Bool, ConflictPolicy::Highest, true},
        {"mansionImprovementTower", SaveValueType::Bool, ConflictPolicy::Highest, false},
    };
    const std::vector<StoredSetting> settings = {{"theme", SettingType::Int, std::int32_t{1}}};
    std::vector<std::string> problems;
    const std::string text = cli::InspectDocument(values, settings, problems);
    const nlohmann::json document = nlohmann::json::parse(text);

    EXPECT_EQ(document["city"]["name"], "Delta");
    EXPECT_TRUE(document["settings"].is_null());
    ASSERT_EQ(document["buildings"].size(), 1u);
    EXPECT_EQ(document["buildings"][0]["plotId"], "Plot (4)");
    EXPECT_EQ(document["buildings"][0]["level"], 2);
    // empty() also holds for null, so this says only that the undecodable company is left out.
    EXPECT_TRUE(document["companies"].empty());
    EXPECT_TRUE(document["plots"].is_null());
    // 9'007'199'254'740'993 is 2^53 + 1, which a double cannot hold, so the exact match shows that
    // the amount was not turned into one on the way.
    EXPECT_EQ(document["values"]["money"].get<std::int64_t>(), 9'007'199'254'740'993);
    // Looks at the raw text because 1.1f widened to a double would print as 1.10000002 and more
    // digits, and the parsed number would hide how it was written.
    EXPECT_NE(text.find("\"earningsMultiplier\":1.1"), std::string::npos);
    EXPECT_EQ(document["values"]["myShares\xC3\x84PPL"], -12);
    EXPECT_EQ(document["values"]["lastTimeOnline"]["utcOffsetSeconds"], -18'000);
    EXPECT_EQ(document["storedSettings"]["theme"], 1);
    // Rewards as the game reads them: negative tickets show as none; only owned improvements.
    EXPECT_EQ(document["rewards"]["wheelTickets"], 0);
    EXPECT_EQ(document["values"]["wheelTickets"], -2);
    EXPECT_FLOAT_EQ(document["rewards"]["earningsMultiplier"].get<float>(), 1.1f);
    EXPECT_EQ(document["rewards"]["buildingCostsReduction"], 0);
    // The name is the key without its mansionImprovement prefix, and the tower is missing because
    // its value is false.
    EXPECT_EQ(document["rewards"]["mansionImprovements"], nlohmann::json::array({"Fountain"}));
    // Stops here if the count is off, because the checks below index the list.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(document["problems"].size(), 3u);
    // One line per value the game cannot use, in the order of the values.
    EXPECT_NE(problems[0].find("companyProperties: a record does not decode"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("settingsProperties: is stored as int32"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("plotProperties: is not valid Base64"), std::string::npos) << problems[2];
}

}  // namespace
}  // namespace bm
