/*
 * Runs AssetStore against a real directory tree under the system temp folder. Each test writes its
 * own small files, builds a store over that tree and checks what comes back through lookup,
 * listing and overrides. The last tests turn to the static functions that pick and check a root
 * folder, which depend on the process environment and so set and unset a variable around the
 * calls.
 */
#include "engine/asset_store.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bm {
namespace {

namespace fs = std::filesystem;

class AssetStoreTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs and neighbouring tests out of each other's
    // folders. GoogleTest builds a new fixture for each test, so the current test info is already
    // set when this initializer runs.
    fs::path root = fs::temp_directory_path() / ("bm_assets_" + std::to_string(getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { fs::create_directories(root / "Catalog" / "Nested"); }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative, std::ios::binary) << text;
    }
};

TEST_F(AssetStoreTest, FolderListsRegularVisibleFilesByByteOrderOfName) {
    // Uppercase bytes sort before lowercase ones, so B comes first and a last. Shop_10 precedes
    // Shop_2 because the character 1 is below 2; numbers are not compared by value.
    for (const char* name : {"a.txt", "B.txt", "Shop_2.txt", "Shop_10.txt", ".hidden.txt"}) {
        Write(std::string("Catalog/") + name, name);
    }
    Write("Catalog/Nested/deep.txt", "deep");
    AssetStore store(root);
    const auto assets = store.LoadFolder("Catalog");
    ASSERT_EQ(assets.size(), 4u);
    EXPECT_EQ(assets[0].name, "B");
    EXPECT_EQ(assets[1].name, "Shop_10");
    EXPECT_EQ(assets[2].name, "Shop_2");
    EXPECT_EQ(assets[3].name, "a");
    EXPECT_EQ(assets[3].path, "Catalog/a");
    EXPECT_EQ(assets[3].text, "a.txt");
    EXPECT_TRUE(store.LoadFolder("Missing").empty());
}

TEST_F(AssetStoreTest, ReadsAnyExtensionAndDropsAByteOrderMark) {
    // A hex escape takes in every hex digit that follows it. The text after the mark must
    // therefore not start with 0-9 or a-f; the k ends the escape here.
    Write("Translation.txt", "\xEF\xBB\xBFkey;value");
    Write("Catalog/Entry.json", "{}");
    AssetStore store(root);
    EXPECT_EQ(store.ReadText("Translation"), "key;value");
    EXPECT_EQ(store.ReadText("Catalog/Entry"), "{}");
    EXPECT_EQ(store.Resolve("Catalog/Entry"), root / "Catalog" / "Entry.json");
    EXPECT_FALSE(store.ReadText("Catalog/Nothing").has_value());
}

TEST_F(AssetStoreTest, PathsOutsideTheRootAreNeverRead) {
    Write("Catalog/Entry.json", "{}");
    std::ofstream(root.parent_path() / "bm_outside_secret.txt") << "secret";
    AssetStore store(root / "Catalog");
    // Nested/../Entry and ./Entry lead to the Entry.json that exists inside this root, yet they
    // must fail too: the form of the path is refused, not just where it lands.
    for (const char* path : {"../bm_outside_secret", "/etc/passwd", "Nested/../Entry", "./Entry", "", "Entry/"}) {
        EXPECT_FALSE(store.ReadText(path).has_value()) << path;
    }
    EXPECT_TRUE(store.LoadFolder("..").empty());
    fs::remove(root.parent_path() / "bm_outside_secret.txt");
}

TEST_F(AssetStoreTest, OverridesShadowFilesAndJoinListingsInOrder) {
    Write("Catalog/b.txt", "file b");
    Write("Catalog/d.txt", "file d");
    AssetStore store(root);
    store.SetOverride("Catalog/b", "override b");
    store.SetOverride("Catalog/c", "override c");
    // Lies outside Catalog, so the listing below stays at three: b overridden, c with no file
    // behind it, and d from disk.
    store.SetOverride("Elsewhere/x", "x");
    EXPECT_EQ(store.ReadText("Catalog/b"), "override b");
    EXPECT_EQ(store.ReadText("Elsewhere/x"), "x");
    const auto assets = store.LoadFolder("Catalog");
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0].text, "override b");
    EXPECT_EQ(assets[1].path, "Catalog/c");
    EXPECT_EQ(assets[2].text, "file d");
}

TEST_F(AssetStoreTest, DefaultRootFollowsTheEnvironment) {
    setenv("BRIGHTMILL_ASSETS", root.c_str(), 1);
    EXPECT_EQ(AssetStore::DefaultRoot(), root);
    unsetenv("BRIGHTMILL_ASSETS");
    EXPECT_FALSE(AssetStore::DefaultRoot().empty());
}

TEST_F(AssetStoreTest, RootSearchNeverFallsBackFromAFolderThePlayerNamed) {
    const fs::path missing = root / "not-there";
    setenv("BRIGHTMILL_ASSETS", missing.c_str(), 1);
    const AssetStore::RootSearch named = AssetStore::FindRoot();
    // The variable must be gone before the second search, which expects the default candidates.
    unsetenv("BRIGHTMILL_ASSETS");
    EXPECT_EQ(named.tried, std::vector<fs::path>{missing});
    EXPECT_FALSE(named.root.has_value());

    const AssetStore::RootSearch searched = AssetStore::FindRoot();  // installed folder, then source tree
    ASSERT_EQ(searched.tried.size(), 2u);
    EXPECT_EQ(searched.tried.back(), fs::path(BRIGHTMILL_SOURCE_ASSETS));
}

TEST_F(AssetStoreTest, EssentialsNameWhatALaunchCannotDoWithout) {
    fs::create_directories(root / "BuildingPrefabProperties");
    fs::create_directories(root / "Models");
    fs::create_directories(root / "Scenes");
    fs::create_directories(root / "config");
    // Empty files are enough, since only presence counts here.
    Write("ProductList.txt", "");
    Write("Scenes/CityView_current.jsonl", "");
    Write("config/brightmill.toml", "");
    EXPECT_EQ(AssetStore::MissingEssentials(root), std::vector<std::string>{"Translation.txt"});
    Write("Translation.txt", "");
    EXPECT_TRUE(AssetStore::MissingEssentials(root).empty());
}

}  // namespace
}  // namespace bm
