/*
 * Runs the save import, export and inspect commands as functions and checks their exit codes,
 * messages and effect on the database file. Small builders assemble an import document from text,
 * so that values no running game would write can be put in it, and Import() runs it against a
 * temporary data folder. Import is held to all or nothing: a refused document leaves an existing
 * database unchanged and creates none where there was none. The inspect tests need no folder,
 * since they hand stored values straight to InspectDocument and parse the JSON it returns.
 */
#include "cli/inspect_command.h"
#include "cli/save_command.h"
#include "economy/building_properties.h"
#include "economy/company_properties.h"
#include "economy/string_extensions.h"
#include "saving/city_properties.h"
#include "saving/record_codec.h"

#include "support/launch_fixture.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace bm {
namespace {

// Builds one member of the "values" object. The key is escaped, but type, policy and value are
// pasted in as they are, so value must already be JSON: 12.5 for a number, or the result of Text()
// for a text.
std::string Entry(const std::string& key, const std::string& type, const std::string& value,
                  const std::string& policy = "latest") {
    return nlohmann::json(key).dump() + ":{\"type\":\"" + type + "\",\"policy\":\"" + policy + "\",\"value\":" + value +
           "}";
}

// Wraps entries, already joined by commas, in the format mark and an empty settings object.
std::string Document(const std::string& values) {
    return "{\"format\":\"brightmill-save/1\",\"values\":{" + values + "},\"settings\":{}}";
}

// Quotes and escapes a text as a JSON value, ready for Entry().
std::string Text(const std::string& text) { return nlohmann::json(text).dump(); }

// Sets the name directly and encodes the record without the name rules, so a test can build a save
// whose name import has to refuse.
std::string CityNamed(const std::string& name) {
    CityProperties city;
    city.name = name;
    city.userId = "abcdefgh";
    return Text(EncodeRecord(city));
}

// The buildings key holds a list, so even a single building goes through EncodeList and ends with
// the separator. Like CityNamed, it skips the name rules.
std::string BuildingNamed(const std::string& name) {
    BuildingProperties building = test::LaunchWorld::Suburbs("Plot (4)", 2);
    building.name = name;
    return Text(EncodeList(std::vector<BuildingProperties>{building}));
}

struct ImportRun {
    // Neither 0 nor 1, the codes the tests look for, so a run that never set it cannot pass.
    int code = -1;
    std::string out;
    std::string err;
};

// Writes the document into the data folder itself and imports it from there. Calls with the same
// folder work on the same brightmill.db, which lets a test import twice and compare.
ImportRun Import(const test::TempDirectory& folder, const std::string& document) {
    const std::filesystem::path file = folder / "import.json";
    test::WriteWholeFile(file, document);
    cli::SaveOptions options;
    options.common.dataDir = folder.Path().string();
    options.importFile = file.string();
    // Empty, so the command finds the end of input at once if it reads from it.
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    ImportRun run;
    run.code = cli::RunSaveImport(options, in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Each document parses as a document but holds a value no launch could use: import refuses it,
// naming the key and the reason, and the database stays byte for byte as it was.
TEST(SaveImportTest, RefusesValuesTheKeyTableDoesNotAllow) {
    // Each row gives a label for failures, the entry to import, and the key and reason the message
    // must name. In the last row the separator inside the name cuts the record in two, and neither
    // half is JSON, so it fails at decoding before any name rule applies.
    const struct {
        const char* what;
        std::string values;
        const char* key;
        const char* reason;
    } cases[] = {
        {"money as a float", Entry("money", "float", "12.5"), "money", "stored as float"},
        {"a text where an integer belongs", Entry("wheelTickets", "text", Text("3")), "wheelTickets", "keeps int32"},
        {"a record list that is not one", Entry("buildingProperties", "text", Text(StringExtensions::ToBase64("[1,2]"))),
         "buildingProperties", "does not decode"},
        {"a record with a field of the wrong type",
         Entry("companyProperties", "text", Text(StringExtensions::ToBase64("{\"name\":\"A\",\"id\":\"x\"}breakJson"))),
         "companyProperties", "does not decode"},
        {"a record text that is not Base64", Entry("cityProperties", "text", Text("@@not base64@@")), "cityProperties",
         "not valid Base64"},
        {"a boolean improvement as an integer", Entry("mansionImprovement3", "int32", "1"), "mansionImprovement3",
         "keeps bool"},
        {"a date-time past the year 9999", Entry("lastTimeOnline", "datetime", "9223372036854775807"), "lastTimeOnline",
         "outside the years 1970 to 9999"},
        {"a date-time before 1970", Entry("lastTimeOnline", "datetime", "-1"), "lastTimeOnline", "outside the years"},
        {"a city name of 10 kB", Entry("cityProperties", "text", CityNamed(std::string(10'000, 'a'))), "cityProperties",
         "longer than 64"},
        {"a city name holding ESC", Entry("cityProperties", "text", CityNamed("Town\x1b[2J")), "cityProperties",
         "control character"},
        {"a building name turning the text around",
         Entry("buildingProperties", "text", BuildingNamed("Shop\xE2\x80\xAE")), "buildingProperties",
         "control character"},
        {"a building name holding the list separator",
         Entry("buildingProperties", "text",
               Text(StringExtensions::ToBase64("{\"plotId\":\"P\",\"name\":\"xbreakJsonx\"}"))),
         "buildingProperties", "does not decode"},
    };
    test::TempDirectory folder;
    // A good import first, so that there is a database to damage; without one the comparison below
    // would prove nothing.
    ASSERT_EQ(Import(folder, Document(Entry("money", "int64", "100") + "," + Entry("cityProperties", "text", CityNamed("Delta"))))
                  .code,
              0);
    const std::string before = test::ReadWholeFile(folder / "brightmill.db");
    ASSERT_FALSE(before.empty());
    for (const auto& c : cases) {
        // A valid entry comes before the bad one. Were entries stored as they are read, the 5
        // would reach the database before the refusal, and the byte comparison would show it.
        const ImportRun run = Import(folder, Document(Entry("clickerBoosterLeft", "int32", "5") + "," + c.values));
        EXPECT_EQ(run.code, 1) << c.what;
        EXPECT_NE(run.err.find(std::string("\"") + c.key + "\""), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
        // The message is meant for a player at a terminal, so the name of an exception type must
        // not show through.
        EXPECT_EQ(run.err.find("Exception"), std::string::npos) << c.what << ": " << run.err;
        // One row carries a name of 10,000 characters, so the limit proves that a refused value is
        // not echoed in full.
        EXPECT_LT(run.err.size(), 400u) << c.what;
        EXPECT_EQ(test::ReadWholeFile(folder / "brightmill.db"), before) << c.what;
    }
}

TEST(SaveImportTest, AHugeBrokenDocumentGivesAShortEscapedMessage) {
    test::TempDirectory folder;
    // Two million characters in a text that is never closed, followed by raw control bytes. A
    // parser's own message may quote what it last read, so it has to be shortened and escaped
    // before printing.
    const ImportRun run = Import(folder, "{\"format\":\"" + std::string(2'000'000, 'a') + "\x1b[2J\x01");
    EXPECT_EQ(run.code, 1);
    EXPECT_LT(run.err.size(), 400u) << run.err.substr(0, 400);
    // A raw ESC would let the document control the terminal that shows the message.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    // Nothing was stored before, so a refusal must not leave even an empty database behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "brightmill.db"));
}

TEST(SaveImportTest, TakesADocumentTheGameCanLoad) {
    test::TempDirectory folder;
    // Holds values at the edge of what is allowed: 253402300799 is the last second of the year
    // 9999, a share count may be negative, and a key the game does not know is accepted with its
    // own type.
    const ImportRun run =
        Import(folder, Document(Entry("money", "int64", "100") + "," + Entry("cityProperties", "text", CityNamed("Delta")) +
                                "," + Entry("buildingProperties", "text", BuildingNamed("Corner shop")) + "," +
                                Entry("lastTimeOnline", "datetime", "253402300799") + "," +
                                Entry("mySharesAAPL", "int64", "-3") + "," + Entry("someLaterKey", "float", "1.5")));
    EXPECT_EQ(run.code, 0) << run.err;
}

TEST(SaveInspectTest, ReportsValuesTheGameCannotUse) {
    // One value of the wrong type and one of the right type, so that exactly one problem is
    // expected.
    const std::vector<StoredValue> values = {
        {"money", SaveValueType::Float, ConflictPolicy::Latest, 2.5f},
        {"timesClicked", SaveValueType::Int32, ConflictPolicy::Highest, std::int32_t{4}},
    };
    std::vector<std::string> problems;
    // The problems list is also an output argument; the test reads the copy placed in the
    // document.
    const nlohmann::json document = nlohmann::json::parse(cli::InspectDocument(values, {}, problems));
    ASSERT_EQ(document["problems"].size(), 1u);
    EXPECT_EQ(document["problems"][0], "money: is stored as float, but the game keeps int64 under this key");
}

// Beside the raw stored settings, the desktop switches as the next start takes them.
TEST(SaveInspectTest, ShowsTheDesktopSwitchesAsTheNextStartTakesThem) {
    // Each entry needs a different treatment: 500 percent is above the range, a frame cap of 0 is
    // valid, notation is a number shown by name, windowMaximised is an old key, -4 is below the
    // lowest quality level, and vsync has the wrong type.
    const std::vector<StoredSetting> settings = {
        {"desktop.interfaceScalePercent", SettingType::Int, std::int32_t{500}},
        {"desktop.frameCap", SettingType::Int, std::int32_t{0}},
        {"desktop.numberNotation", SettingType::Int, std::int32_t{2}},
        {"windowMaximised", SettingType::Int, std::int32_t{1}},
        {"qualityLevel", SettingType::Int, std::int32_t{-4}},
        {"desktop.vsync", SettingType::Text, std::string("off")},
    };
    std::vector<std::string> problems;
    const nlohmann::json document = nlohmann::json::parse(cli::InspectDocument({}, settings, problems));
    // The raw section shows 500 as stored, while the desktop section below shows 200, the value
    // after limiting.
    EXPECT_EQ(document["storedSettings"]["desktop.interfaceScalePercent"], 500);
    const nlohmann::json& desktop = document["desktopSettings"];
    EXPECT_EQ(desktop["interfaceScalePercent"], 200);
    EXPECT_EQ(desktop["frameCap"], 0);
    EXPECT_EQ(desktop["numberNotation"], "Scientific");
    EXPECT_EQ(desktop["maximised"], true) << "a window stored before the keys moved";
    EXPECT_EQ(desktop["qualityLevel"], "GraphicsLevel0");
    EXPECT_EQ(desktop["vsync"], true) << "text where a number belongs counts as missing";
    // Nothing is stored for this switch, so it shows its default.
    EXPECT_EQ(desktop["lowPowerWhenUnfocused"], true);
}

TEST(SaveExportTest, RefusesAFolderThatIsMissingOrAFile) {
    test::TempDirectory folder;
    test::WriteWholeFile(folder / "file", "x");
    // One path does not exist and the other is a plain file; both must fail in the same way, with
    // the path named in the message.
    for (const std::filesystem::path& dataDir : {folder / "missing", folder / "file"}) {
        cli::SaveOptions options;
        options.common.dataDir = dataDir.string();
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(cli::RunSaveExport(options, out, err), 1) << dataDir;
        // Standard output stays empty on failure, so a redirected export never holds half a
        // document or an error text.
        EXPECT_TRUE(out.str().empty()) << out.str();
        EXPECT_NE(err.str().find(dataDir.string()), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find("Exception"), std::string::npos) << err.str();
    }
    // Export reads and must not create the folder it was pointed at, or a mistyped path would look
    // like an empty save next time.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace bm
