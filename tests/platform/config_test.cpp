/*
 * Checks how TOML text turns into a GameConfig and what is reported when it is wrong.
 * ApplyConfigText lays one text over an existing configuration, and LoadGameConfig does so with
 * the shipped file first and the user's file second. Syntax errors go to the report's unreadable
 * files and drop that file as a whole, while wrong keys and kinds become warnings and cost only
 * that value. Environment variables come from a lookup passed in, so the results do not depend on
 * the machine's own.
 */
#include "platform/config.h"

#include "engine/game_error.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace bm {
namespace {

// Returns a lookup that owns its variables: the map is moved into the lambda, so it stays valid
// after this call. A name not in the map gives nullopt, which differs from a variable set to an
// empty text.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

// Applies the text over the given configuration, or over the defaults, and returns the result. The
// path is used for messages and as the base of relative paths, which is why "a" becomes
// "/config/a".
GameConfig Apply(const std::string& text, ConfigReport& report, GameConfig config = {}) {
    ApplyConfigText(config, text, "/config/brightmill.toml", FakeEnvironment({{"HOME", "/home/p"}}), report);
    return config;
}

TEST(GameConfig, ReadsWholeTomlDocuments) {
    ConfigReport report;
    // Mixes line endings, comments after values, escapes, a quoted key and both kinds of quotes,
    // all of them valid TOML that must pass without a warning.
    const GameConfig config = Apply(
        "# leading comment\n"
        "[save]\r\n"
        "  sync_folder = \"a \\\"b\\\" \\u00e9\"   # trailing comment\n"
        "[services]\n"
        "\"quoted key\" = 'C:\\path\\#not-a-comment'\n"
        "multi = \"\"\"\nline\"\"\"\n"
        "[features]\n"
        "rate_app_activated = true\n",
        report);
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
    EXPECT_TRUE(report.unreadableFiles.empty());
    EXPECT_EQ(config.syncFolder, std::filesystem::path("/config/a \"b\" \u00e9"));
    // Single quotes make a literal string in TOML, so the backslashes stay and the # does not
    // start a comment.
    EXPECT_EQ(config.Service("quoted key"), "C:\\path\\#not-a-comment");
    // TOML drops a line break directly after the opening three quotes, so the value is "line"
    // without a leading break.
    EXPECT_EQ(config.Service("multi"), "line");
    EXPECT_TRUE(config.rateAppActivated);
}

// A syntax error costs that file only, and says where; the values before it stay.
TEST(GameConfig, ABrokenFileIsNotUsedAndSaysWhere) {
    // Positions are line:column, counted from 1. In the first case "b = yes" is the file's fourth
    // line and the y its fifth character, giving 4:5. In the second case [save] was already opened
    // by the lines before, so the repeated header at 3:1 is reported before the unclosed text.
    const std::pair<std::string, const char*> cases[] = {
        // Two lines of the file come before each case.
        {"a = 1\nb = yes\n", "brightmill.toml:4:5: Error while parsing value"},
        {"[save]\nsync_folder = \"open\n", "brightmill.toml:3:1: Error while parsing table header"},
        {"[save\n", "brightmill.toml:3:6"},
        {"a = 1\na = 2\n", "brightmill.toml:4:5"},
        {"a = 99999999999999999999\n", "brightmill.toml:3:25"},
        {"a = 1e999\n", "brightmill.toml:3:10"},
        {"x = \"\x1b[2J\"\n", "brightmill.toml:3:6"},
    };
    for (const auto& [text, where] : cases) {
        ConfigReport report;
        GameConfig before;
        before.syncFolder = "/kept";
        const GameConfig config = Apply("[save]\nsync_folder = \"elsewhere\"\n" + text, report, before);
        ASSERT_EQ(report.unreadableFiles.size(), 1u) << text;
        EXPECT_NE(report.unreadableFiles[0].find(where), std::string::npos) << report.unreadableFiles[0];
        // A control character in the file must not be copied raw into the message.
        EXPECT_EQ(report.unreadableFiles[0].find('\x1b'), std::string::npos);
        // "elsewhere" is valid and stands before the error, yet it must not be applied: a file
        // counts as a whole or not at all.
        EXPECT_EQ(config.syncFolder, std::filesystem::path("/kept")) << text;
    }
}

TEST(GameConfig, TheShippedFileGivesTheDefaults) {
    // The user file does not exist and the environment is empty, so the shipped file alone decides
    // the values.
    const GameConfig config = LoadGameConfig(ShippedConfigFile(BRIGHTMILL_SOURCE_ASSETS),
                                             "/nonexistent/brightmill.toml", FakeEnvironment({}));
    EXPECT_TRUE(config.syncFolder.empty());
    EXPECT_FALSE(config.rateAppActivated);
    EXPECT_TRUE(config.leaderboardsActivated);
    // The bundled stock table, as an absolute address beside the shipped configuration.
    const std::string table = config.Service("stock_table_url");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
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
    // The user file sets two values and the other two must come through from the shipped file.
    // This result is kept and its folder checked further down.
    const GameConfig config = LoadGameConfig(shipped, user, FakeEnvironment({{"HOME", "/home/p"}}));
    EXPECT_TRUE(config.rateAppActivated);
    EXPECT_TRUE(config.leaderboardsActivated);
    EXPECT_EQ(config.Service("stock_table_url"), "https://a");
    test::WriteWholeFile(user, "[services]\nstock_table_url = \"file:my tables/t.csv\"\n");
    // A relative file address is resolved against the folder of the file that names it, and its
    // space is written as %20.
    EXPECT_EQ(LoadGameConfig(shipped, user, FakeEnvironment({})).Service("stock_table_url"),
              "file://" + (folder / "user").string() + "/my%20tables/t.csv");
    test::WriteWholeFile(user, "[features]\nrate_app_activated = true\n[save]\nsync_folder = \"cloud\"\n");
    // Relative to the folder of the file that names it.
    EXPECT_EQ(config.syncFolder, folder / "user" / "cloud");

    test::WriteWholeFile(user, "[save]\nsync_folder = \"~/Sync/brightmill\"\n");
    // The ~ is replaced by HOME from the lookup passed in, not from the real environment.
    EXPECT_EQ(LoadGameConfig(shipped, user, FakeEnvironment({{"HOME", "/home/p"}})).syncFolder,
              std::filesystem::path("/home/p/Sync/brightmill"));
}

// Unknown keys and values of the wrong kind are named and ignored; the rest of the file applies.
TEST(GameConfig, WrongKeysAndKindsAreWarnedAboutByName) {
    ConfigReport report;
    const GameConfig config = Apply(
        "cloud = true\n"
        "[features]\n"
        "\n"
        "leaderboards_activated = \"yes\"\n"
        "rate_app_activated = true\n"
        "rate_app_actived = false\n"
        "[save]\n"
        "sync_folder = 5\n"
        "[services]\n"
        "stock_table_url = 3\n"
        "analytics_endpoint = \"https://a\"\n"
        "[extras]\n",
        report);
    EXPECT_TRUE(report.unreadableFiles.empty());
    // Warnings come in file order, so the indexes below follow the text from top to bottom. The
    // analytics_endpoint key causes none, because [services] takes any name.
    ASSERT_EQ(report.warnings.size(), 6u);
    EXPECT_NE(report.warnings[0].find("top-level key \"cloud\""), std::string::npos) << report.warnings[0];
    EXPECT_NE(report.warnings[1].find("brightmill.toml:4:26: [features] \"leaderboards_activated\" must be true or false; ignored"),
              std::string::npos)
        << report.warnings[1];
    EXPECT_NE(report.warnings[2].find("no key [features] \"rate_app_actived\""), std::string::npos) << report.warnings[2];
    EXPECT_NE(report.warnings[3].find("[save] \"sync_folder\" must be a text"), std::string::npos) << report.warnings[3];
    EXPECT_NE(report.warnings[4].find("[services] \"stock_table_url\""), std::string::npos) << report.warnings[4];
    EXPECT_NE(report.warnings[5].find("no table \"extras\""), std::string::npos) << report.warnings[5];
    // A value of the wrong kind leaves the earlier one in place, here the default of true.
    EXPECT_TRUE(config.leaderboardsActivated);
    EXPECT_TRUE(config.rateAppActivated);
    EXPECT_EQ(config.Service("analytics_endpoint"), "https://a");
    EXPECT_TRUE(config.syncFolder.empty());
}

TEST(GameConfig, ABrokenUserFileKeepsTheShippedValues) {
    test::TempDirectory folder;
    const auto shipped = folder / "shipped.toml";
    const auto user = folder / "brightmill.toml";
    test::WriteWholeFile(shipped, "[save]\nsync_folder = \"/sync\"\n");
    test::WriteWholeFile(user, "[save]\nsync_folder = \"/other\"\nbroken\n");
    ConfigReport report;
    const GameConfig config = LoadGameConfig(shipped, user, FakeEnvironment({}), &report);
    // The user's "/other" stands before the broken line but is dropped with its file.
    EXPECT_EQ(config.syncFolder, std::filesystem::path("/sync"));
    ASSERT_EQ(report.unreadableFiles.size(), 1u);
    EXPECT_NE(report.unreadableFiles[0].find(user.string() + ":3:"), std::string::npos) << report.unreadableFiles[0];
}

}  // namespace
}  // namespace bm
