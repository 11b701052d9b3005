/*
 * Checks how saved values from two devices are merged through one cloud copy in a shared folder.
 * Each device has its own database, clock and log. Opening a store with the folder signs in and
 * merges the cloud copy, while opening it without one uses the device copy alone. SaveNow writes
 * the device's database and, when signed in, the cloud copy as well. Many tests close a store and
 * open it again, because the reopened store shows what was really kept.
 */
#include "platform/cloud_copy.h"
#include "platform/save_document.h"
#include "platform/sqlite_save_store.h"

#include "engine/game_error.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

using test::DeviceFixture;
using test::TempDirectory;

// Two devices whose sync clients mirror the same folder.
class CloudSyncTest : public ::testing::Test {
protected:
    TempDirectory syncFolder;
    DeviceFixture phone;
    DeviceFixture laptop;

    // Opens the device's store on the shared folder and checks the sign-in result at once, so a
    // test cannot go on offline without noticing. Pass false where the cloud copy is expected to
    // be refused.
    std::unique_ptr<SqliteSaveStore> Open(DeviceFixture& device, bool expectSignedIn = true) {
        bool signedIn = false;
        auto store = device.OpenStore(syncFolder.Path(), &signedIn);
        EXPECT_EQ(signedIn, expectSignedIn);
        return store;
    }
    std::filesystem::path CloudFile() const { return syncFolder / kCloudCopyFileName; }
};

TEST_F(CloudSyncTest, HighestKeepsTheLargerCount) {
    {
        auto store = Open(phone);
        SaveValue<std::int32_t> clicks(*store, "timesClicked", ConflictPolicy::Highest, 0);
        clicks.Set(500);
        store->SaveNow();  // the cloud now holds 500
    }
    // The laptop clicked less but later.
    laptop.clock.Advance(3600);
    {
        auto store = laptop.OpenStore();  // offline: device copy only
        SaveValue<std::int32_t> clicks(*store, "timesClicked", ConflictPolicy::Highest, 0);
        clicks.Set(300);
        store->SaveNow();
    }
    auto store = Open(laptop);
    SaveValue<std::int32_t> clicks(*store, "timesClicked", ConflictPolicy::Highest, 0);
    // Highest compares the values and not their times, so 500 from the cloud beats the laptop's
    // later 300.
    EXPECT_EQ(clicks.Get(), 500);
    // The merged value reaches the laptop's own database with its next save.
    store->SaveNow();
    // Opened without the sync folder, so the 500 can only come from the laptop's own database.
    EXPECT_EQ(std::get<std::int32_t>(laptop.OpenStore()->Read("timesClicked")->value), 500);
}

TEST_F(CloudSyncTest, LatestKeepsTheLaterWrite) {
    // Both clocks start at the same moment, so the advances below can be compared across the
    // devices.
    phone.clock.Set(1'700'000'000.0);
    laptop.clock.Set(1'700'000'000.0);
    {
        auto store = laptop.OpenStore();
        store->Write("money", ConflictPolicy::Latest, std::int64_t{900});
        store->Write("wheelTickets", ConflictPolicy::Latest, std::int32_t{1});
        store->SaveNow();
    }
    phone.clock.Advance(60);  // the phone spends money a minute later
    {
        auto store = Open(phone);
        store->Write("money", ConflictPolicy::Latest, std::int64_t{50});
        store->SaveNow();
    }
    laptop.clock.Advance(120);  // and the laptop wins a ticket after that
    {
        auto store = laptop.OpenStore();
        store->Write("wheelTickets", ConflictPolicy::Latest, std::int32_t{4});
        store->SaveNow();
    }
    auto store = Open(laptop);
    // Times are compared key by key. Money was written by the laptop at 0 s (900) and by the phone
    // at 60 s (50), so 50 wins. The tickets were written last at 120 s, so 4 wins. Comparing whole
    // saves by time would bring the 900 back.
    EXPECT_EQ(std::get<std::int64_t>(store->Read("money")->value), 50);
    EXPECT_EQ(std::get<std::int32_t>(store->Read("wheelTickets")->value), 4);
}

TEST_F(CloudSyncTest, ASaveKeepsWhatAnotherDeviceSavedMeanwhile) {
    // Both stores are open before either writes, so the laptop cannot have learned of the
    // improvement at its start. Its save has to take in the cloud copy's current content.
    auto phoneStore = Open(phone);
    auto laptopStore = Open(laptop);
    phoneStore->Write("mansionImprovement3", ConflictPolicy::Highest, true);
    phoneStore->SaveNow();
    laptopStore->Write("money", ConflictPolicy::Latest, std::int64_t{7});
    laptopStore->SaveNow();  // must not drop the phone's improvement from the cloud copy
    const auto cloud = ReadCloudCopy(syncFolder.Path());
    ASSERT_TRUE(cloud.has_value());
    ASSERT_EQ(cloud->size(), 2u);
    EXPECT_EQ((*cloud)[0].stored.key, "mansionImprovement3");
    EXPECT_EQ((*cloud)[1].stored.key, "money");
}

TEST_F(CloudSyncTest, AnUnreachableFolderSignsOutAndNeverWritesThere) {
    const auto unreachable = syncFolder / "mount-not-there";
    // Starts as true so that the false checked below must have been set by OpenStore.
    bool signedIn = true;
    auto store = phone.OpenStore(unreachable, &signedIn);
    EXPECT_FALSE(signedIn);
    EXPECT_FALSE(store->CloudSyncActive());
    EXPECT_NE(store->CloudProblem().find("not reachable"), std::string::npos) << store->CloudProblem();
    EXPECT_TRUE(phone.logCapture.Contains(LogLevel::Warning, "not reachable"));

    store->Write("money", ConflictPolicy::Latest, std::int64_t{3});
    std::filesystem::create_directory(unreachable);  // the mount comes back mid-run
    // The sign-in is decided at opening. A store that started signed out stays so even when the
    // folder returns, and its saves succeed with the device copy alone.
    EXPECT_NO_THROW(store->SaveNow());
    EXPECT_FALSE(std::filesystem::exists(unreachable / kCloudCopyFileName));
    EXPECT_EQ(std::get<std::int64_t>(phone.OpenStore()->Read("money")->value), 3);
}

TEST_F(CloudSyncTest, AnUnreadableCloudCopyIsLeftAsItIs) {
    // JSON cut off in the middle of a value, so it cannot be parsed.
    const std::string damaged = "{\"format\":\"brightmill-cloud/1\",\"values\":{\"money\":{\"type\":";
    test::WriteWholeFile(CloudFile(), damaged);
    auto store = Open(phone, false);
    EXPECT_NE(store->CloudProblem().find("cloud copy is unusable"), std::string::npos) << store->CloudProblem();
    store->Write("money", ConflictPolicy::Latest, std::int64_t{3});
    store->SaveNow();
    // Compared byte for byte: neither opening nor saving may replace a copy that could not be
    // read.
    EXPECT_EQ(test::ReadWholeFile(CloudFile()), damaged);
}

TEST_F(CloudSyncTest, TheCloudCopyIsAlwaysWholeAndNoTemporaryFilesRemain) {
    auto store = Open(phone);
    for (int i = 0; i < 5; ++i) {
        store->Write("money", ConflictPolicy::Latest, std::int64_t{i});
        // The text grows by one character each round, from 10,000 to 10,004, so each save has new
        // content to write.
        store->Write("buildingProperties", ConflictPolicy::Latest, std::string(10'000 + i, 'Q'));
        store->SaveNow();
        EXPECT_NO_THROW((void)ParseCloudDocument(test::ReadWholeFile(CloudFile())));
    }
    std::size_t files = 0;
    // Counts whatever is in the folder, so a leftover temporary file would raise the count above
    // the one cloud copy.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(syncFolder.Path())) ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(CloudSyncTest, ACloudWriteFailureIsReportedAndRetried) {
    auto store = Open(phone);
    store->Write("money", ConflictPolicy::Latest, std::int64_t{1});
    store->SaveNow();
    // The sync folder disappears (unmounted) after sign-in.
    std::filesystem::remove_all(syncFolder.Path());
    store->Write("money", ConflictPolicy::Latest, std::int64_t{2});
    // The save succeeds only in part: the database takes the 2, then the missing folder makes
    // SaveNow throw. The message must say that the device copy is safe.
    try {
        store->SaveNow();
        ADD_FAILURE() << "a save that missed the cloud copy was reported as complete";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("saved on this device"), std::string::npos) << error.what();
    }
    EXPECT_EQ(std::get<std::int64_t>(phone.OpenStore()->Read("money")->value), 2);
    // Back again: the next save brings the cloud copy up to date although nothing changed.
    std::filesystem::create_directory(syncFolder.Path());
    // No value was written since the failed save, so the store has to remember that the cloud copy
    // is still behind.
    store->SaveNow();
    const auto cloud = ReadCloudCopy(syncFolder.Path());
    ASSERT_TRUE(cloud && cloud->size() == 1);
    EXPECT_EQ(std::get<std::int64_t>((*cloud)[0].stored.value), 2);
}

TEST_F(CloudSyncTest, DeletingEverythingAlsoEmptiesTheCloudCopy) {
    {
        auto store = Open(phone);
        // With Highest, a 900 left in the cloud would win over an emptied database at the next
        // merge.
        store->Write("timesClicked", ConflictPolicy::Highest, std::int32_t{900});
        store->SaveNow();
        // No SaveNow follows, so the deletion has to reach the cloud copy without one.
        store->DeleteAll();
    }
    // Otherwise the next start would merge the old progress back in.
    auto store = Open(phone);
    EXPECT_TRUE(store->All().empty());
}

}  // namespace
}  // namespace bm
