/*
 * Checks the recorder that samples the city while it is played and the SQLite table that keeps
 * those samples. The recorder tests launch a whole city and give it a store held in memory, so
 * each sample can be compared with the money, inhabitants and wealth the city reports at that
 * moment. The table tests work on a real database file, and write older formats into it with plain
 * SQL to see what a read-only and a migrating open make of them. A recorder finds its store
 * through the city's services, so the store is registered before time runs or loading starts.
 */
#include "cityview/city_statistics_recorder.h"

#include "cityview/city_view_manager.h"
#include "economy/company_operations.h"
#include "economy/money_manager.h"
#include "economy/string_extensions.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"
#include "engine/game_error.h"
#include "platform/city_statistics.h"
#include "platform/save_database.h"
#include "saving/city_properties.h"
#include "support/launch_fixture.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace bm {
namespace {

// Stands in for the table. A failing Append throws before the push, so a refused sample leaves
// nothing behind and the vector's size counts successful appends only.
struct MemoryStatistics final : CityStatisticsStore {
    void Append(const CityStatisticsSample& sample) override {
        if (failing) throw GameError("SaveStoreException: the disk is full");
        samples.push_back(sample);
    }
    std::vector<CityStatisticsSample> Load() override { return samples; }
    std::vector<CityStatisticsSample> samples;
    bool failing = false;
};

TEST(CityStatisticsRecorderTest, OneSampleEveryTenMinutesOfPlayAndAFailingTableIsLoggedOnce) {
    test::LaunchWorld world;
    world.AddSimpleCatalogue();
    world.StoreMoney(12'345);
    // A stored record is base64 text of its JSON followed by the separator the loader splits on.
    // It gives the city a building from the start, which the later check for more than zero
    // buildings needs.
    world.StoreText(kBuildingPropertiesKey,
                    StringExtensions::ToBase64(ToJson(test::LaunchWorld::Suburbs("Plot (1)")) + "breakJson"));
    CityScene& city = world.Launch(test::PlotRow(2));
    MemoryStatistics store;
    city.GetServices().Register<CityStatisticsStore>(&store);
    city.CreateNode("CityStatistics").AddBehavior<CityStatisticsRecorder>(city);

    const std::int64_t start = city.GetClock().UnixSeconds();
    // 599 s stays just under the ten minutes and the next 1.5 s crosses them at 600.5 s, so a
    // sample that comes early or late by more than about a second is caught.
    world.Run(599.0);
    EXPECT_TRUE(store.samples.empty());
    world.Run(1.5);
    ASSERT_EQ(store.samples.size(), 1u);
    const CityStatisticsSample& sample = store.samples.front();
    EXPECT_EQ(sample.source, "play");
    // The sample is taken on whichever frame crosses the mark, hence a second of tolerance instead
    // of equality.
    EXPECT_NEAR(static_cast<double>(sample.takenAtUnixSeconds), static_cast<double>(start + 600), 1.0);
    EXPECT_EQ(sample.money, city.MoneyLedger().Money());
    EXPECT_EQ(sample.inhabitants, CityProperties::GetInhabitants(city));
    EXPECT_EQ(sample.totalWealth, city.Hub().GetTotalWealth());
    EXPECT_EQ(sample.buildings, static_cast<std::int64_t>(CityProperties::GetBuildingCount(city)));
    EXPECT_GT(sample.buildings, 0);

    // The clock goes from 600.5 s to 1800.5 s with the store failing, so the samples due at about
    // 1200 s and 1800 s are lost. The exception must not escape from Run, or play would end with
    // it.
    store.failing = true;
    world.Run(1200.0);
    EXPECT_EQ(store.samples.size(), 1u);
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "City statistics not recorded, play goes on"));
    store.failing = false;
    // Ten more minutes add exactly one sample: recording resumes by itself, and the lost ones are
    // not made up afterwards.
    world.Run(600.0);
    EXPECT_EQ(store.samples.size(), 2u);
}

// DeviceFixture supplies OpenDatabase and DatabaseFile. Protected inheritance is enough, because
// every TEST_F body is a member of a class derived from this one.
class CityStatisticsTableTest : public ::testing::Test, protected test::DeviceFixture {};

TEST_F(CityStatisticsTableTest, SamplesAreKeptForAYearOutsideTheSaveStore) {
    const auto database = OpenDatabase();
    const auto statistics = MakeSqliteCityStatistics(database);
    constexpr std::int64_t kNow = 1'700'000'000;
    // The values after the source are money, inhabitants, total wealth and buildings. This sample
    // is one second past the keeping time and must go, while the next lies exactly on the limit
    // and must stay, so the limit itself is included.
    statistics->Append({kNow - kCityStatisticsKeptSeconds - 1, "play", 10, 1, 100, 2});
    statistics->Append({kNow - kCityStatisticsKeptSeconds, "catch-up", 20, 2, 200, 3});
    // Money may be negative; the balance has to come back with its sign.
    statistics->Append({kNow, "play", -5, 3, 300, 4});
    const std::vector<CityStatisticsSample> kept = statistics->Load();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].source, "catch-up");
    EXPECT_EQ(kept[0].money, 20);
    EXPECT_EQ(kept[1].money, -5);
    EXPECT_EQ(kept[1].totalWealth, 300);
    EXPECT_EQ(kept[1].buildings, 4);
    // Not a value of the save store: export, cloud copy and merge never see the history.
    EXPECT_TRUE(database->LoadValues().empty());
    // A source the table does not know is refused with an exception, and the two rows already
    // there stay as they are.
    EXPECT_THROW(statistics->Append({kNow, "cheat", 0, 0, 0, 0}), GameError);
    EXPECT_EQ(statistics->Load().size(), 2u);
}

TEST_F(CityStatisticsTableTest, AFirstReleaseDatabaseReadsWithoutHistoryAndGainsTheTableWhenOpened) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DatabaseFile().c_str(), &db), SQLITE_OK);
    // Builds the file by hand as format 1: a save value and the settings table, but no
    // city_statistics. The user_version is what tells the next open which steps are still to be
    // made.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, policy TEXT NOT "
                           "NULL, text_value TEXT, int_value INTEGER, real_value REAL, utc_offset INTEGER, written_at_ms "
                           "INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;"
                           "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, text_value TEXT, "
                           "int_value INTEGER, real_value REAL) WITHOUT ROWID;"
                           "INSERT INTO save_values (key, type, policy, int_value) VALUES ('money', 'int64', 'latest', 7);"
                           "PRAGMA user_version = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    {
        // A read-only open may not change the file, so the missing table has to read as an empty
        // history instead of an error. The migration seen below still starts from 1, which shows
        // that this open left the format alone.
        SaveDatabaseOptions readOnly;
        readOnly.readOnly = true;
        const auto old = OpenDatabase(readOnly);
        EXPECT_TRUE(old->LoadStatistics().empty());
        EXPECT_EQ(old->LoadValues().size(), 1u);
    }
    // Starts at 0, so the 1 expected later proves both that the callback ran and that it was given
    // the old format.
    int backedUpFrom = 0;
    SaveDatabaseOptions options;
    options.beforeMigration = [&](int from, int) { backedUpFrom = from; };
    const auto database = OpenDatabase(options);
    EXPECT_EQ(backedUpFrom, 1);
    EXPECT_EQ(database->LoadValues().size(), 1u);
    MakeSqliteCityStatistics(database)->Append({1, "play", 7, 0, 0, 0});
    EXPECT_EQ(database->LoadStatistics().size(), 1u);
}

TEST(CityStatisticsRecorderTest, ALaunchAndAResumeAfterTimeAwayEachTakeACatchUpSample) {
    test::LaunchWorld world;
    world.AddSimpleCatalogue();
    world.StoreMoney(500);
    BuildingProperties homes = test::LaunchWorld::Suburbs("Plot (1)", 3);
    homes.tenants = 10.0f;
    world.StoreText(kBuildingPropertiesKey, StringExtensions::ToBase64(ToJson(homes) + "breakJson"));
    world.StoreLastSaveSecondsAgo(3600);
    // Create is used instead of Launch because the store, the recorder and the hooks must be
    // registered before StartPending sets off the load that takes the first sample.
    CityScene& city = world.Create(test::PlotRow(2));
    MemoryStatistics store;
    city.GetServices().Register<CityStatisticsStore>(&store);
    city.GetServices().Register<CityStatisticsRecorder>(
        &city.CreateNode("CityStatistics").AddBehavior<CityStatisticsRecorder>(city));
    city.GetServices().Register<PersistenceHooks>(&world.hooks);
    city.Persistence().loadOnStart = true;
    city.StartPending();
    city.StartPending();

    ASSERT_EQ(store.samples.size(), 1u);
    EXPECT_EQ(store.samples[0].source, "catch-up");
    // Taken after the hour away was credited, with the balance per hour the rent earns.
    EXPECT_EQ(store.samples[0].money, city.MoneyLedger().Money());
    EXPECT_GT(store.samples[0].money, 500);
    ASSERT_TRUE(store.samples[0].incomePerHour.has_value());
    EXPECT_EQ(*store.samples[0].incomePerHour, GetCityFinancialBalance(city).Total());
    EXPECT_GT(*store.samples[0].incomePerHour, 0);

    // Thirty seconds are far below the ten minutes of a play sample, so the second sample can only
    // come from the resume.
    world.Run(30.0);
    world.Persistence().OnApplicationPause(true);
    // The clock moves two hours without a single frame, as it does while the game is paused.
    world.clock.Advance(7200.0);
    world.Resume();
    ASSERT_EQ(store.samples.size(), 2u);
    EXPECT_EQ(store.samples[1].source, "catch-up");
    EXPECT_EQ(store.samples[1].takenAtUnixSeconds, city.GetClock().UnixSeconds());
}

TEST_F(CityStatisticsTableTest, TheBalancePerHourIsKeptAndASecondFormatDatabaseGainsItsColumn) {
    {
        const auto database = OpenDatabase();
        CityStatisticsSample sample{1'700'000'000, "play", 10, 1, 100, 2};
        // The six-value initialiser does not reach the hourly balance, so it is set on its own. A
        // negative number shows that a loss is kept too.
        sample.incomePerHour = -1'234;
        database->AppendStatistics(sample, 0);
        const auto kept = database->LoadStatistics();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].incomePerHour, std::optional<std::int64_t>(-1'234));
    }
    // The same table as the second format made it: the step to the third adds the column, the
    // old samples read without a balance.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DatabaseFile().c_str(), &db), SQLITE_OK);
    // The block above left a file in the current format. Dropping the table, making it again
    // without the balance column and setting user_version back to 2 turns it into a format 2 file
    // with one old row.
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TABLE city_statistics;"
                           "CREATE TABLE city_statistics (taken_at INTEGER NOT NULL, source TEXT NOT NULL, money INTEGER "
                           "NOT NULL, inhabitants INTEGER NOT NULL, total_wealth INTEGER NOT NULL, buildings INTEGER NOT "
                           "NULL);"
                           "INSERT INTO city_statistics VALUES (5, 'play', 1, 2, 3, 4);"
                           "PRAGMA user_version = 2;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    {
        SaveDatabaseOptions readOnly;
        readOnly.readOnly = true;
        // Reading without migrating must cope with the missing column: the row comes back with no
        // balance, which differs from a balance of 0.
        const auto old = OpenDatabase(readOnly);
        const auto kept = old->LoadStatistics();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_FALSE(kept[0].incomePerHour.has_value());
    }
    const auto database = OpenDatabase();
    CityStatisticsSample sample{6, "catch-up", 1, 2, 3, 4};
    sample.incomePerHour = 99;
    database->AppendStatistics(sample, 0);
    const auto kept = database->LoadStatistics();
    // The migrated table holds the row from second 5, still without a balance, ahead of the new
    // one from second 6 with 99.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_FALSE(kept[0].incomePerHour.has_value());
    EXPECT_EQ(kept[1].incomePerHour, std::optional<std::int64_t>(99));
}

}  // namespace
}  // namespace bm
