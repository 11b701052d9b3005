/*
 * Saves a money amount through a real store, reads the folder back with ReadSaveSnapshot, and
 * compares the file names before and after to show that reading adds or removes none. The tests
 * cover read-only media, a folder whose lock and store are in use, and paths that are not usable
 * folders.
 */
#include "platform/save_snapshot.h"

#include "platform/data_folder_lock.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace bm {
namespace {

std::set<std::string> Listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Gives -1 when the key is missing, so an empty snapshot cannot pass for a balance of 0. std::get
// throws if money was stored under another type.
std::int64_t Money(const SaveSnapshot& snapshot) {
    for (const StoredValue& value : snapshot.values) {
        if (value.key == "money") return std::get<std::int64_t>(value.value);
    }
    return -1;
}

class SaveSnapshotTest : public ::testing::Test {
protected:
    void SaveMoney(std::int64_t money) {
        auto store = device.OpenStore();
        store->Write("money", ConflictPolicy::Latest, money);
        store->SaveNow();
    }
    test::DeviceFixture device;
    std::filesystem::path folder = device.dataDirectory.Path();
};

TEST_F(SaveSnapshotTest, ReadsReadOnlyMediaAndLeavesNoFile) {
    SaveMoney(1234);
    const std::set<std::string> before = Listing(folder);
    // The store closed when SaveMoney returned, so only the database remains. A leftover journal
    // would spoil the baseline.
    ASSERT_EQ(before, (std::set<std::string>{"brightmill.db"}));
    EXPECT_EQ(Money(ReadSaveSnapshot(folder)), 1234);
    EXPECT_EQ(Listing(folder), before);

    using std::filesystem::perms;
    std::filesystem::permissions(folder / "brightmill.db", perms::owner_read | perms::group_read);
    // The folder loses write permission too, so the reader can create no helper file beside the
    // database. The execute bit must stay, as it is what lets the file inside be reached.
    std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec);
    {
        const test::WithoutPermissionOverride permissionsBind;
        EXPECT_EQ(Money(ReadSaveSnapshot(folder)), 1234);
    }
    std::filesystem::permissions(folder, perms::owner_all);
    std::filesystem::permissions(folder / "brightmill.db", perms::owner_read | perms::owner_write);
    EXPECT_EQ(Listing(folder), before);
}

TEST_F(SaveSnapshotTest, ReadsWhileAWriterHoldsTheFolder) {
    const auto lock = DataFolderLock::TryAcquire(folder, DataFolderLock::Holder::Game, "the game");
    ASSERT_TRUE(lock);
    auto store = device.OpenStore();
    store->Write("money", ConflictPolicy::Latest, std::int64_t{55});
    store->SaveNow();
    const std::set<std::string> before = Listing(folder);
    // The lock and the open store both live through this read, so the snapshot is taken beside an
    // active writer.
    EXPECT_EQ(Money(ReadSaveSnapshot(folder)), 55);
    EXPECT_EQ(Listing(folder), before);
}

TEST_F(SaveSnapshotTest, AMissingFolderOrAFileIsRefused) {
    test::WriteWholeFile(folder / "plain", "x");
    // One path does not exist and the other is a file. Each must throw an error that names the
    // path.
    for (const std::filesystem::path& path : {folder / "missing", folder / "plain"}) {
        try {
            ReadSaveSnapshot(path);
            ADD_FAILURE() << path;
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
    // The refused read must not have created the folder it was asked for.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_TRUE(ReadSaveSnapshot(folder).values.empty());
}

}  // namespace
}  // namespace bm
