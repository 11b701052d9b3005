#include "platform/config.h"

#include "engine/game_error.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace bm {
namespace {

EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

TEST(ConfigFile, ReadsTheSupportedForms) {
    const ConfigFile file = ConfigFile::Parse(
        "# leading comment\n"
        "top = 1\n"
        "\n"
        "[save]\r\n"
        "  sync_folder = \"a \\\"b\\\" \\u00e9\\t\"   # trailing comment\n"
        "literal = 'C:\\path\\#not-a-comment'\n"
        "[services.web]\n"
        "\"quoted key\" = -1_000\n"
        "ratio = 2.5e-1\n"
        "on = true\n"
        "off = false\n",
        "test.toml");
    EXPECT_EQ(std::get<std::int64_t>(file.Find("", "top")->value), 1);
    EXPECT_EQ(std::get<std::string>(file.Find("save", "sync_folder")->value), "a \"b\" é\t");
    EXPECT_EQ(file.Find("save", "sync_folder")->line, 5);
    EXPECT_EQ(std::get<std::string>(file.Find("save", "literal")->value), "C:\\path\\#not-a-comment");
    EXPECT_EQ(std::get<std::int64_t>(file.Find("services.web", "quoted key")->value), -1000);
    EXPECT_EQ(std::get<double>(file.Find("services.web", "ratio")->value), 0.25);
    EXPECT_TRUE(std::get<bool>(file.Find("services.web", "on")->value));
    EXPECT_FALSE(std::get<bool>(file.Find("services.web", "off")->value));
    EXPECT_EQ(file.Find("save", "missing"), nullptr);
}

TEST(ConfigFile, ReportsProblemsWithTheirLine) {
    const std::pair<std::string, const char*> cases[] = {
        {"a = 1\nb = yes\n", "test.toml:2: not a value: yes (texts need quotes)"},
        {"a = \"open\n", "test.toml:1: unterminated text"},
        {"[save\n", "test.toml:1: expected ']'"},
        {"[]\n", "test.toml:1: expected a table name"},
        {"[[items]]\n", "test.toml:1: arrays of tables are not supported"},
        {"\n\na = [1, 2]\n", "test.toml:3: arrays are not supported"},
        {"a = {b = 1}\n", "inline tables are not supported"},
        {"a.b = 1\n", "dotted keys are not supported"},
        {"a = \"\"\"x\"\"\"\n", "multi-line strings are not supported"},
        {"a = 1 2\n", "test.toml:1: unexpected text after the value"},
        {"a 1\n", "expected '=' after the key"},
        {"a =\n", "expected a value after '='"},
        {"a = 1\na = 2\n", "test.toml:2: key \"a\" appears twice"},
        {"[t]\n[u]\n[t]\n", "test.toml:3: table [t] appears twice"},
        {"a = \"\\x\"\n", "invalid escape \\x"},
        {"a = \"\\ud800\"\n", "invalid \\u escape"},
        {"a = 99999999999999999999\n", "number out of range"},
        {"a = 1__0\n", "not a value"},
        {"a = 0x10\n", "not a value"},
        {"a = 1e999\n", "not a number"},
        {"= 1\n", "expected a key"},
    };
    for (const auto& [text, fragment] : cases) {
        try {
            (void)ConfigFile::Parse(text, "test.toml");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const GameError& error) {
            EXPECT_NE(std::string(error.what()).find(fragment), std::string::npos)
                << text << "\ngave: " << error.what();
        }
    }
}

TEST(GameConfig, TheShippedFileGivesTheDefaults) {
    const GameConfig config = LoadGameConfig(ShippedConfigFile(BRIGHTMILL_SOURCE_ASSETS),
                                             "/nonexistent/brightmill.toml", FakeEnvironment({}));
    EXPECT_TRUE(config.syncFolder.empty());
    EXPECT_FALSE(config.rateAppActivated);
    EXPECT_TRUE(config.leaderboardsActivated);
    // The bundled stock table, as an absolute address beside the shipped configuration.
    const std::string table = config.Service("stock_table_url");
    EXPECT_EQ(table.rfind("file:///", 0), 0u) << table;
    EXPECT_TRUE(std::filesystem::exists(std::string(BRIGHTMILL_SOURCE_ASSETS) + "/Stocks/StockDatabase.csv"));
    EXPECT_NE(table.find("/assets/Stocks/StockDatabase.csv"), std::string::npos) << table;
    EXPECT_EQ(config.Service("unknown"), "");
}

TEST(GameConfig, TheUserFileOverridesValueByValue) {
    test::TempDirectory folder;
    const auto shipped = folder / "shipped.toml";
    const auto user = folder / "user" / "brightmill.toml";
    std::filesystem::create_directory(folder / "user");
    test::WriteWholeFile(shipped,
                         "[save]\nsync_folder = \"\"\n[features]\nrate_app_activated = false\n"
                         "leaderboards_activated = true\n[services]\nstock_table_url = \"https://a\"\n");
    test::WriteWholeFile(user, "[features]\nrate_app_activated = true\n[save]\nsync_folder = \"cloud\"\n");
    const GameConfig config = LoadGameConfig(shipped, user, FakeEnvironment({{"HOME", "/home/p"}}));
    EXPECT_TRUE(config.rateAppActivated);
    EXPECT_TRUE(config.leaderboardsActivated);
    EXPECT_EQ(config.Service("stock_table_url"), "https://a");
    test::WriteWholeFile(user, "[services]\nstock_table_url = \"file:my tables/t.csv\"\n");
    EXPECT_EQ(LoadGameConfig(shipped, user, FakeEnvironment({})).Service("stock_table_url"),
              "file://" + (folder / "user").string() + "/my%20tables/t.csv");
    test::WriteWholeFile(user, "[features]\nrate_app_activated = true\n[save]\nsync_folder = \"cloud\"\n");
    // Relative to the folder of the file that names it.
    EXPECT_EQ(config.syncFolder, folder / "user" / "cloud");

    test::WriteWholeFile(user, "[save]\nsync_folder = \"~/Sync/brightmill\"\n");
    EXPECT_EQ(LoadGameConfig(shipped, user, FakeEnvironment({{"HOME", "/home/p"}})).syncFolder,
              std::filesystem::path("/home/p/Sync/brightmill"));
}

TEST(GameConfig, AKnownKeyWithTheWrongKindOfValueIsAnError) {
    test::TempDirectory folder;
    const auto user = folder / "brightmill.toml";
    test::WriteWholeFile(user, "[features]\n\nleaderboards_activated = \"yes\"\n");
    try {
        (void)LoadGameConfig("/nonexistent.toml", user, FakeEnvironment({}));
        ADD_FAILURE();
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("brightmill.toml:3: [features] leaderboards_activated must be true or false"),
                  std::string::npos)
            << error.what();
    }
    test::WriteWholeFile(user, "[save]\nsync_folder = 5\n");
    EXPECT_THROW((void)LoadGameConfig("/nonexistent.toml", user, FakeEnvironment({})), GameError);
}

}  // namespace
}  // namespace bm
