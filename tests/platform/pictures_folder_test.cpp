#include "platform/pictures_folder.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace bm {
namespace {

TEST(PicturesFolderTest, UserDirsNameTheFolderOnlyAsHomeRelativeOrAbsolute) {
    struct Case {
        const char* text;
        std::optional<std::filesystem::path> expected;
    };
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ana/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos/ana/\"\n", "/srv/photos/ana/"},
        {"  XDG_PICTURES_DIR = \"$HOME/Fotos\"\r\n", "/home/ana/Fotos"},
        // Neither $HOME/ nor absolute, unquoted, commented out, another variable's prefix.
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
        {"#XDG_PICTURES_DIR=\"/tmp\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEPATH/x\"\n", std::nullopt},
        {"XDG_PICTURES_DIRS=\"/tmp\"\n", std::nullopt},
        // The last line naming the folder counts; dots are resolved.
        {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"$HOME/b/../c\"\n", "/home/ana/c"},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PicturesDirectoryIn(c.text, "/home/ana"), c.expected);
    }
}

TEST(PicturesFolderTest, ReadsTheConfigFolderThenFallsBackToPicturesInHome) {
    const test::TempDirectory temp;
    const std::filesystem::path& root = temp.Path();
    std::filesystem::create_directories(root / "config");
    std::map<std::string, std::string> variables{{"HOME", (root / "home").string()},
                                                 {"XDG_CONFIG_HOME", (root / "config").string()}};
    const EnvironmentLookup environment = [&](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
    EXPECT_EQ(PicturesDirectory(environment), root / "home" / "Pictures");
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(PicturesDirectory(environment), root / "home" / "Bilder");
    // A relative XDG_CONFIG_HOME is ignored: ~/.config has no file, so ~/Pictures.
    variables["XDG_CONFIG_HOME"] = "config";
    EXPECT_EQ(PicturesDirectory(environment), root / "home" / "Pictures");
    variables.erase("HOME");
    EXPECT_EQ(PicturesDirectory(environment), std::nullopt);
}

TEST(PicturesFolderTest, FileNamesKeepThePlayersCityNameInsideTheFolder) {
    // 5 March 2023, 07:06:40.
    constexpr std::int64_t kMoment = 1'678'000'000;
    struct Case {
        const char* city;
        const char* expected;
    };
    const Case cases[] = {
        {"Old Harbour", "Brightmill-Old-Harbour-20230305-070640.png"},
        {"../../.bashrc", "Brightmill-bashrc-20230305-070640.png"},
        {"a/b\\c\nd", "Brightmill-a-b-c-d-20230305-070640.png"},
        {"Ünïcode Straße", "Brightmill-n-code-Stra-e-20230305-070640.png"},
        {"", "Brightmill-City-20230305-070640.png"},
        {"...", "Brightmill-City-20230305-070640.png"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
         "Brightmill-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn-20230305-070640.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.city);
        EXPECT_EQ(PostcardFileName(c.city, kMoment), c.expected);
    }
    EXPECT_EQ(PostcardFileName("X", 0), "Brightmill-X-19700101-000000.png");
    EXPECT_EQ(PostcardFileName("X", 951'782'400 + 86'399), "Brightmill-X-20000229-235959.png");
}

TEST(PicturesFolderTest, AnExistingFileIsNeverReplaced) {
    const test::TempDirectory temp;
    const std::filesystem::path& folder = temp.Path();
    EXPECT_EQ(UnusedFileIn(folder, "a.png"), folder / "a.png");
    std::ofstream(folder / "a.png") << "x";
    EXPECT_EQ(UnusedFileIn(folder, "a.png"), folder / "a-2.png");
    std::ofstream(folder / "a-2.png") << "x";
    EXPECT_EQ(UnusedFileIn(folder, "a.png"), folder / "a-3.png");
}

}  // namespace
}  // namespace bm
