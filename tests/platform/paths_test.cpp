/*
 * Checks how the data, config and state folders are derived from the XDG variables, HOME and an
 * explicit data folder, and how EnsureDirectory creates a folder or explains why it can't. The
 * variables come from a lookup function built on a map, so the real environment has no effect on
 * the results.
 */
#include "platform/paths.h"

#include "engine/game_error.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace bm {
namespace {

// The returned function owns the map, so it can be used after the argument is gone. A name missing
// from the map gives nullopt, while one set to "" gives an empty string; the cases below need that
// difference.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

TEST(GamePaths, FollowTheXdgFolders) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string dataDir;
        GamePaths expected;
    };
    // An XDG value counts only if it is an absolute path: "relative/c" falls back to
    // /home/p/.config. An explicit data folder overrides XDG_DATA_HOME, needs no HOME, serves as
    // all three folders and is normalised, so /tmp/run/../run1 becomes /tmp/run1.
    const Case cases[] = {
        {"home only",
         {{"HOME", "/home/p"}},
         "",
         {"/home/p/.local/share/brightmill", "/home/p/.config/brightmill", "/home/p/.local/state/brightmill"}},
        {"xdg set",
         {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}},
         "",
         {"/d/brightmill", "/c/brightmill", "/s/brightmill"}},
        {"empty and relative xdg values are ignored",
         {{"HOME", "/home/p"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "relative/c"}},
         "",
         {"/home/p/.local/share/brightmill", "/home/p/.config/brightmill", "/home/p/.local/state/brightmill"}},
        {"data dir takes everything",
         {{"XDG_DATA_HOME", "/d"}},
         "/tmp/run/../run1",
         {"/tmp/run1", "/tmp/run1", "/tmp/run1"}},
    };
    for (const Case& c : cases) {
        const GamePaths paths = ResolveGamePaths(c.dataDir, FakeEnvironment(c.environment));
        EXPECT_EQ(paths.dataDirectory, c.expected.dataDirectory) << c.name;
        EXPECT_EQ(paths.configDirectory, c.expected.configDirectory) << c.name;
        EXPECT_EQ(paths.stateDirectory, c.expected.stateDirectory) << c.name;
        // The single-folder functions must agree with the full set.
        EXPECT_EQ(DataDirectory(c.dataDir, FakeEnvironment(c.environment)), c.expected.dataDirectory) << c.name;
        EXPECT_EQ(StateDirectory(c.dataDir, FakeEnvironment(c.environment)), c.expected.stateDirectory) << c.name;
    }
}

TEST(GamePaths, NoHomeAndNoXdgIsAClearError) {
    try {
        (void)DataDirectory("", FakeEnvironment({}));
        ADD_FAILURE();
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos);
    }
}

TEST(GamePaths, EnsureDirectoryCreatesOrExplains) {
    test::TempDirectory folder;
    const auto nested = folder / "a" / "b" / "c";
    EXPECT_EQ(EnsureDirectory(nested, "saves"), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_NO_THROW(EnsureDirectory(nested, "saves"));

    test::WriteWholeFile(folder / "file", "x");
    try {
        // The parent is a plain file, so no folder can be created below it. The message has to
        // name both the purpose and the path.
        EnsureDirectory(folder / "file" / "below", "saves");
        ADD_FAILURE();
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot create the folder for saves"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find((folder / "file" / "below").string()), std::string::npos);
    }
    // Here the path exists but is a file, which must not pass for an existing folder.
    EXPECT_THROW(EnsureDirectory(folder / "file", "logs"), GameError);
}

}  // namespace
}  // namespace bm
