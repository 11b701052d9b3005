/*
 * Exercises the SQLite save store and settings store against real database files. Most tests write
 * in an inner scope, let the store close, then open the file again so that what they read must
 * have come from disk. The two stores differ in durability: the save store writes at SaveNow or
 * DeleteAll and drops the rest, while the settings store also writes what is pending when it
 * closes. Other tests alter or damage the file between openings to check that it is refused with a
 * useful message.
 */
#include "platform/sqlite_save_store.h"

#include "engine/game_error.h"
#include "engine/main_thread_queue.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <limits>

namespace bm {
namespace {

using test::DeviceFixture;

// Only GameError is caught, so any other exception still fails the test. An action that does not
// throw gives an empty text, in which find returns npos, so the callers' EXPECT_NE checks fail as
// well.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const GameError& error) {
        return error.what();
    }
    return "";
}

// Changes a stored row behind the store's back, through a connection of its own.
void Sql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, and the calling test carries on with its next line.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied, then freed, and the connection closed before the result is asserted,
    // because a failing ASSERT returns at once and would skip the cleanup.
    const std::string error = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << error;
}

class SqliteSaveStoreTest : public ::testing::Test, protected DeviceFixture {};

TEST_F(SqliteSaveStoreTest, EveryTypeSurvivesAReopenExactly) {
    // Values that a detour through text or rounding could change: 0.1f has no exact binary form,
    // -0.0f can lose its sign, and the smallest denormal can become zero.
    const float floats[] = {0.1f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The length 6 is given so that the zero byte and the two letters after it are kept; without
    // it the string would end at "eJx". The quote and the DROP TABLE would break a statement that
    // pasted the text in instead of binding it.
    const std::string text = std::string("eJx\0zZ", 6) + "é😀" + "'; DROP TABLE save_values; --";
    {
        auto store = OpenStore();
        store->Write("text", ConflictPolicy::Latest, text);
        store->Write("int32", ConflictPolicy::Highest, std::numeric_limits<std::int32_t>::min());
        store->Write("int64", ConflictPolicy::Latest, std::numeric_limits<std::int64_t>::max());
        store->Write("bool", ConflictPolicy::Highest, true);
        // Both fields are negative: one day before the 1970 epoch, at an offset ten hours west of
        // UTC.
        store->Write("date", ConflictPolicy::Latest, DateTime{-86'400, -36'000});
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            store->Write("float" + std::to_string(i), ConflictPolicy::Latest, floats[i]);
        }
        store->SaveNow();
    }
    auto store = OpenStore();
    EXPECT_EQ(std::get<std::string>(store->Read("text")->value), text);
    EXPECT_EQ(std::get<std::int32_t>(store->Read("int32")->value), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->Read("int32")->policy, ConflictPolicy::Highest);
    EXPECT_EQ(std::get<std::int64_t>(store->Read("int64")->value), std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(std::get<bool>(store->Read("bool")->value));
    EXPECT_EQ(std::get<DateTime>(store->Read("date")->value), (DateTime{-86'400, -36'000}));
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float back = std::get<float>(store->Read("float" + std::to_string(i))->value);
        // Compared bit by bit, because NaN is not equal to itself and -0.0f equals 0.0f, so a
        // plain comparison would fail on the one and miss a lost sign on the other.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(floats[i])) << i;
    }
    // Five named values and six floats make 11 entries, so nothing was dropped or added on the
    // way.
    EXPECT_EQ(store->All().size(), 5 + std::size(floats));
}

TEST_F(SqliteSaveStoreTest, NothingIsDurableBeforeSaveNow) {
    {
        auto store = OpenStore();
        SaveValue<std::int64_t> money(*store, "money", ConflictPolicy::Latest, 0);
        // Set reaches only the working copy. The scope ends without SaveNow, and closing the store
        // must not write the value.
        money.Set(1234);
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->Exists("money"));
}

TEST_F(SqliteSaveStoreTest, SaveNowWritesOnlyTheKeysWrittenSinceTheLastSave) {
    auto store = OpenStore();
    store->Write("money", ConflictPolicy::Latest, std::int64_t{1});
    store->Write("wheelTickets", ConflictPolicy::Latest, std::int32_t{3});
    store->SaveNow();
    // Someone else changes a row; a save that did not touch that key must leave it.
    Sql(DatabaseFile(), "UPDATE save_values SET int_value = 77 WHERE key = 'wheelTickets'");
    // The open store still holds 3 for wheelTickets in its working copy. If this save wrote every
    // key, that 3 would replace the 77 now in the file.
    store->Write("money", ConflictPolicy::Latest, std::int64_t{2});
    store->SaveNow();

    auto reopened = OpenStore();
    EXPECT_EQ(std::get<std::int64_t>(reopened->Read("money")->value), 2);
    EXPECT_EQ(std::get<std::int32_t>(reopened->Read("wheelTickets")->value), 77);
}

TEST_F(SqliteSaveStoreTest, InitialiseCallsBackThroughTheMainThreadQueue) {
    MainThreadQueue queue;
    SqliteSaveStoreOptions options;
    options.clock = &clock;
    options.queue = &queue;
    // Built by hand instead of with OpenStore, because the state before Initialise is part of the
    // test: until then even a lookup throws.
    SqliteSaveStore store(OpenDatabase(), options);
    EXPECT_FALSE(store.IsReady());
    EXPECT_THROW((void)store.Exists("money"), GameError);
    int loaded = 0;
    int failed = 0;
    // With a queue set, the values are loaded inside this call but the callback is only posted.
    // The store is therefore ready while loaded is still 0, and Drain raises it to 1.
    store.Initialise([&] { ++loaded; }, [&] { ++failed; });
    EXPECT_TRUE(store.IsReady());
    EXPECT_EQ(loaded, 0);  // not before the main thread drains its queue
    queue.Drain();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
    // A store can be initialised once; a second call throws even with empty callbacks.
    EXPECT_THROW(store.Initialise({}, {}), GameError);
}

TEST_F(SqliteSaveStoreTest, AFileThatIsNotADatabaseIsRefusedAndKept) {
    const std::string contents = "these are not the bytes of a database, but they matter to someone";
    test::WriteWholeFile(DatabaseFile(), contents);
    const std::string error = ErrorOf([&] { (void)OpenDatabase(); });
    EXPECT_NE(error.find("is not a save database"), std::string::npos) << error;
    EXPECT_NE(error.find(DatabaseFile().string()), std::string::npos) << error;
    // The whole content is compared, so a refusal that first wrote a header or put a new database
    // in its place would be noticed.
    EXPECT_EQ(test::ReadWholeFile(DatabaseFile()), contents);
}

TEST_F(SqliteSaveStoreTest, ADatabaseFromANewerGameIsRefused) {
    { (void)OpenDatabase(); }
    // The file was created as a valid database just before, so the raised version number is the
    // only reason left to refuse it. SQLite keeps user_version in the file for the application's
    // own use.
    Sql(DatabaseFile(), "PRAGMA user_version = 9");
    EXPECT_NE(ErrorOf([&] { (void)OpenDatabase(); }).find("newer version"), std::string::npos);
}

TEST_F(SqliteSaveStoreTest, AMissingFolderGivesAClearError) {
    // Two folder levels are missing, and opening must report the full path instead of creating
    // them.
    const auto missing = dataDirectory / "not" / "there" / "brightmill.db";
    const std::string error = ErrorOf([&] { (void)SaveDatabase::Open(missing); });
    EXPECT_NE(error.find("could not open the save database"), std::string::npos) << error;
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
}

using test::WithoutPermissionOverride;

TEST_F(SqliteSaveStoreTest, AReadOnlyDatabaseIsRefused) {
    { (void)OpenDatabase(); }
    std::filesystem::permissions(DatabaseFile(), std::filesystem::perms::owner_read);
    {
        // On Linux a process running as root is not held back by file modes, so a test that relies
        // on them needs this guard. It lasts for this block only, and the mode is restored
        // afterwards.
        const WithoutPermissionOverride permissionsBind;
        EXPECT_NE(ErrorOf([&] { (void)OpenDatabase(); }).find("cannot be written"), std::string::npos);
    }
    std::filesystem::permissions(DatabaseFile(), std::filesystem::perms::owner_all);
}

TEST_F(SqliteSaveStoreTest, AFullDiskLosesNothingAndTheNextSaveRetries) {
    {
        auto store = OpenStore();
        store->Write("money", ConflictPolicy::Latest, std::int64_t{100});
        store->SaveNow();
    }
    SqliteSaveStoreOptions options;
    options.clock = &clock;
    SaveDatabaseOptions tiny;
    tiny.maxPageCount = 4;  // already used up by the two tables and their indexes
    // Opens the same file again under the page limit, after the balance of 100 was saved without
    // one. Loading must still work, since only growth is blocked.
    SqliteSaveStore store(OpenDatabase(tiny), options);
    store.Initialise({}, {});
    store.Write("money", ConflictPolicy::Latest, std::int64_t{200});
    // Four pages would each need 16 KiB to hold these 64 KiB, before counting the tables. The
    // small money change goes into the same save so that finding 100 in the file later shows that
    // it was undone together with the text.
    store.Write("buildingProperties", ConflictPolicy::Latest, std::string(std::size_t{64} * 1024, 'A'));
    const std::string error = ErrorOf([&] { store.SaveNow(); });
    EXPECT_NE(error.find("could not write the save database"), std::string::npos) << error;
    // The working copy still holds the changes ...
    EXPECT_EQ(std::get<std::int64_t>(store.Read("money")->value), 200);
    // ... and the durable copy is exactly the last good save (the transaction was undone whole).
    {
        auto other = OpenStore();
        EXPECT_EQ(std::get<std::int64_t>(other->Read("money")->value), 100);
        EXPECT_FALSE(other->Exists("buildingProperties"));
    }
    // A failed save must keep its keys marked as changed. If it cleared them, this call would have
    // nothing to write and would succeed without storing anything.
    EXPECT_THROW(store.SaveNow(), GameError);  // still full: still refused, still kept
    EXPECT_EQ(std::get<std::int64_t>(store.Read("money")->value), 200);
}

TEST_F(SqliteSaveStoreTest, ADamagedRowNamesItsKey) {
    {
        auto store = OpenStore();
        store->Write("clickerMultiplier", ConflictPolicy::Highest, std::int32_t{2});
        store->SaveNow();
    }
    // SQLite integers hold 64 bits, so the file accepts 5000000000, but the row is declared as an
    // int32, whose largest value is 2147483647. Loading has to notice this instead of cutting the
    // number down.
    Sql(DatabaseFile(), "UPDATE save_values SET int_value = 5000000000 WHERE key = 'clickerMultiplier'");
    SqliteSaveStoreOptions options;
    options.clock = &clock;
    SqliteSaveStore store(OpenDatabase(), options);
    const std::string error = ErrorOf([&] { store.Initialise({}, {}); });
    EXPECT_NE(error.find("\"clickerMultiplier\""), std::string::npos) << error;
    // A load that throws leaves the store unready, so no partly loaded values can be used.
    EXPECT_FALSE(store.IsReady());
}

TEST_F(SqliteSaveStoreTest, DeleteAllIsDurableAtOnce) {
    {
        auto store = OpenStore();
        store->Write("money", ConflictPolicy::Latest, std::int64_t{5});
        store->SaveNow();
        // No SaveNow follows, so the empty store seen after reopening shows that DeleteAll wrote
        // to the file itself.
        store->DeleteAll();
        EXPECT_FALSE(store->Exists("money"));
    }
    EXPECT_TRUE(OpenStore()->All().empty());
}

TEST_F(SqliteSaveStoreTest, PolicyChangesFromDeclarationsAreSaved) {
    {
        auto store = OpenStore();
        store->Write("timesClicked", ConflictPolicy::Latest, std::int32_t{5});
        store->SaveNow();
    }
    {
        auto store = OpenStore();
        // Declaring the value with another policy counts as a change even though Set is not
        // called. The stored 5 stays and only its policy moves from Latest to Highest.
        SaveValue<std::int32_t> clicks(*store, "timesClicked", ConflictPolicy::Highest, 0);
        store->SaveNow();
    }
    EXPECT_EQ(OpenStore()->Read("timesClicked")->policy, ConflictPolicy::Highest);
}

// ---------------------------------------------------------------------------------------------

class SqliteSettingsStoreTest : public ::testing::Test, protected DeviceFixture {};

TEST_F(SqliteSettingsStoreTest, FlushMakesChangesAndDeletionsDurable) {
    {
        SqliteSettingsStore settings(OpenDatabase());
        settings.SetInt("theme", 2);
        settings.SetString("accentColor", "#FF8800FF");
        settings.SetFloat("cameraOrthographicSize", 0.1f);
        settings.SetString("doomed", "x");
        settings.Flush();
        // The key was already flushed, so the second Flush has to remove a row from the file and
        // not merely forget a pending write.
        settings.DeleteKey("doomed");
        settings.Flush();
    }
    SqliteSettingsStore settings(OpenDatabase());
    EXPECT_EQ(settings.GetInt("theme"), 2);
    EXPECT_EQ(settings.GetString("accentColor"), "#FF8800FF");
    EXPECT_EQ(settings.GetFloat("cameraOrthographicSize"), 0.1f);
    EXPECT_FALSE(settings.HasKey("doomed"));
    // The key exists but holds a string, and asking for it as an integer gives the caller's
    // default.
    EXPECT_EQ(settings.GetInt("accentColor", -1), -1);
    EXPECT_EQ(settings.All().size(), 3u);
}

// Flush is not called here. The temporary store is destroyed at the end of its statement, and that
// must write the pending value before the file is opened again.
TEST_F(SqliteSettingsStoreTest, ChangesLeftUnflushedAreWrittenWhenTheStoreCloses) {
    { SqliteSettingsStore(OpenDatabase()).SetString("firstVersionPlayed", "1.4.0.0"); }
    EXPECT_EQ(SqliteSettingsStore(OpenDatabase()).GetString("firstVersionPlayed"), "1.4.0.0");
}

TEST_F(SqliteSettingsStoreTest, DeleteAllLeavesTheSaveValuesAlone) {
    auto database = OpenDatabase();
    {
        SqliteSaveStoreOptions options;
        options.clock = &clock;
        // Both stores share one database object, so clearing the settings runs on the very
        // connection that holds the saved money.
        SqliteSaveStore store(database, options);
        store.Initialise({}, {});
        store.Write("money", ConflictPolicy::Latest, std::int64_t{5});
        store.SaveNow();
        SqliteSettingsStore settings(database);
        settings.SetInt("theme", 1);
        settings.Flush();
        settings.DeleteAll();
    }
    // Both checks open the file anew, so they see what was stored and not the working copies.
    EXPECT_TRUE(SqliteSettingsStore(OpenDatabase()).All().empty());
    EXPECT_TRUE(OpenStore()->Exists("money"));
}

}  // namespace
}  // namespace bm
