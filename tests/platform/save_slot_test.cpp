// Handles read and write their key's slot directly. These tests hold the slot path to what a
// write by key does: type checks, the moment of each write, changed keys for SaveNow, policy,
// and handles that keep working across DeleteAll and a replaced working copy.
#include "engine/clock.h"
#include "engine/game_error.h"
#include "platform/memory_save_store.h"
#include "platform/save_value_table.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

const SaveEntry* DurableEntry(const MemorySaveStore& store, const std::string& key) {
    for (const SaveEntry& entry : store.Durable()) {
        if (entry.stored.key == key) return &entry;
    }
    return nullptr;
}

TEST(SaveSlotTest, HandleWritesAreStampedAndSavedLikeWritesByKey) {
    ManualClock clock(100.0);
    MemorySaveStore store(&clock);
    SaveValue<std::int64_t> money(store, "money", ConflictPolicy::Latest, 0);
    SaveValue<std::string> city(store, "cityProperties", ConflictPolicy::Latest, "");
    EXPECT_TRUE(store.PendingKeys().empty()) << "declaring writes nothing";

    money.Set(10);
    clock.Advance(0.25);
    store.Write("wheelTickets", ConflictPolicy::Latest, std::int32_t{3});
    clock.Advance(0.25);
    city.Set("eyJuYW1lIjoiUm9zZXZpbGxlIn0=");
    EXPECT_EQ(store.PendingKeys(), (std::vector<std::string>{"cityProperties", "money", "wheelTickets"}));
    store.SaveNow();
    EXPECT_TRUE(store.PendingKeys().empty());
    EXPECT_EQ(DurableEntry(store, "money")->writtenAtMs, 100'000);
    EXPECT_EQ(DurableEntry(store, "wheelTickets")->writtenAtMs, 100'250);
    EXPECT_EQ(DurableEntry(store, "cityProperties")->writtenAtMs, 100'500);

    // The same value again is a new write: pending, and stamped with its own moment.
    clock.Advance(1.0);
    money.Set(10);
    EXPECT_EQ(store.PendingKeys(), std::vector<std::string>{"money"});
    store.SaveNow();
    EXPECT_EQ(DurableEntry(store, "money")->writtenAtMs, 101'500);
    EXPECT_EQ(std::get<std::int64_t>(DurableEntry(store, "money")->stored.value), 10);
    EXPECT_EQ(std::get<std::string>(DurableEntry(store, "cityProperties")->stored.value),
              "eyJuYW1lIjoiUm9zZXZpbGxlIn0=");
}

TEST(SaveSlotTest, HandlesAndKeysSeeOneValue) {
    MemorySaveStore store;
    SaveValue<float> earnings(store, "earningsMultiplier", ConflictPolicy::Latest, 1.0f);
    SaveValue<float> again(store, "earningsMultiplier", ConflictPolicy::Latest, 1.0f);
    store.Write("earningsMultiplier", ConflictPolicy::Latest, 2.5f);
    EXPECT_EQ(earnings.Get(), 2.5f);
    again.Set(4.0f);
    EXPECT_EQ(earnings.Get(), 4.0f);
    EXPECT_EQ(std::get<float>(store.Read("earningsMultiplier")->value), 4.0f);
    EXPECT_EQ(store.All().size(), 1u);

    // A write by key of another type is refused and leaves the handle's value.
    EXPECT_THROW(store.Write("earningsMultiplier", ConflictPolicy::Latest, std::int32_t{1}), GameError);
    EXPECT_EQ(earnings.Get(), 4.0f);
}

TEST(SaveSlotTest, EveryHandleWriteSetsItsPolicy) {
    MemorySaveStore store;
    store.Write("timesClicked", ConflictPolicy::Latest, std::int32_t{5});
    store.SaveNow();
    SaveValue<std::int32_t> clicks(store, "timesClicked", ConflictPolicy::Highest, 0);
    EXPECT_EQ(store.Read("timesClicked")->policy, ConflictPolicy::Highest) << "the declaration changes it";
    EXPECT_EQ(store.PendingKeys(), std::vector<std::string>{"timesClicked"});
    store.Write("timesClicked", ConflictPolicy::Latest, std::int32_t{6});
    clicks.Set(7);
    EXPECT_EQ(store.Read("timesClicked")->policy, ConflictPolicy::Highest);
}

TEST(SaveSlotTest, HandlesOutliveDeleteAll) {
    ManualClock clock(50.0);
    MemorySaveStore store(&clock);
    SaveValue<std::string> buildings(store, "buildingProperties", ConflictPolicy::Latest, "none");
    SaveValue<std::int64_t> money(store, "money", ConflictPolicy::Latest, 7);
    buildings.Set(std::string(10'000, 'A'));
    money.Set(99);
    store.SaveNow();
    money.Set(100);
    store.DeleteAll();

    EXPECT_EQ(buildings.Get(), "none");
    EXPECT_EQ(money.Get(), 7);
    EXPECT_FALSE(money.Exists());
    EXPECT_TRUE(store.All().empty());
    EXPECT_TRUE(store.PendingKeys().empty()) << "what was deleted is not saved back";

    money.Set(1);
    EXPECT_TRUE(money.Exists());
    EXPECT_EQ(store.PendingKeys(), std::vector<std::string>{"money"});
    store.SaveNow();
    ASSERT_EQ(store.Durable().size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(store.Durable()[0].stored.value), 1);
    // The declarations stay: the handle's key still takes its own type only.
    EXPECT_THROW(store.Write("money", ConflictPolicy::Latest, std::string("1")), GameError);
}

TEST(SaveSlotTest, AReplacedWorkingCopyShowsThroughTheSameSlot) {
    ManualClock clock(10.0);
    SaveValueTable table(&clock);
    SaveSlot* slot = table.DeclareSlot("money", SaveValueType::Int64, ConflictPolicy::Latest);
    ASSERT_NE(slot, nullptr);
    table.Write("money", ConflictPolicy::Latest, std::int64_t{5});
    table.Write("other", ConflictPolicy::Latest, true);

    std::vector<SaveEntry> loaded(1);
    loaded[0].stored = StoredValue{"money", SaveValueType::Int64, ConflictPolicy::Latest, std::int64_t{42}};
    loaded[0].writtenAtMs = 1234;
    table.Replace(loaded);
    EXPECT_EQ(table.DeclareSlot("money", SaveValueType::Int64, ConflictPolicy::Latest), slot);
    EXPECT_TRUE(slot->present);
    EXPECT_EQ(std::get<std::int64_t>(slot->stored.value), 42);
    EXPECT_EQ(slot->writtenAtMs, 1234);
    EXPECT_FALSE(table.Exists("other"));
    EXPECT_FALSE(table.HasChanges());

    table.Clear();
    EXPECT_FALSE(slot->present);
    EXPECT_TRUE(table.Entries().empty());
    EXPECT_THROW(table.DeclareSlot("money", SaveValueType::Float, ConflictPolicy::Latest), GameError);
}

class SqliteSaveSlotTest : public ::testing::Test, protected test::DeviceFixture {};

TEST_F(SqliteSaveSlotTest, HandleWritesReachTheDatabaseWithTheNextSave) {
    {
        auto store = OpenStore();
        SaveValue<std::int64_t> money(*store, "money", ConflictPolicy::Latest, 0);
        SaveValue<DateTime> lastOnline(*store, "lastTimeOnline", ConflictPolicy::Latest, DateTime{});
        money.Set(5);
        lastOnline.Set(DateTime{1'700'000'000, 3600});
        store->SaveNow();
        store->DeleteAll();
        clock.Advance(2.0);
        money.Set(6);
        store->SaveNow();
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->Exists("lastTimeOnline"));
    const auto money = store->Read("money");
    ASSERT_TRUE(money.has_value());
    EXPECT_EQ(std::get<std::int64_t>(money->value), 6);
    SaveValue<std::int64_t> handle(*store, "money", ConflictPolicy::Latest, 0);
    EXPECT_EQ(handle.Get(), 6);
}

}  // namespace
}  // namespace bm
