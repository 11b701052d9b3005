/*
 * Exercises the in-memory save store, the typed SaveValue handles on it and the settings store. A
 * handle declares its key with a type, a policy and a default, then reads and writes through the
 * store, so handles on one key share one value. Written values stay pending until SaveNow makes
 * them durable. The settings store is looser: a key may change its type, and a read as another
 * type gives the default.
 */
#include "platform/memory_save_store.h"

#include "engine/clock.h"
#include "engine/game_error.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

TEST(SaveValueHandle, ReadsTheDefaultUntilWrittenAndDoesNotStoreIt) {
    MemorySaveStore store;
    SaveValue<std::int32_t> multiplier(store, "clickerMultiplier", ConflictPolicy::Highest, 1);
    EXPECT_EQ(multiplier.Get(), 1);
    EXPECT_FALSE(multiplier.Exists());
    // Asking the store directly shows that Get handed out the default without writing it.
    EXPECT_FALSE(store.Exists("clickerMultiplier"));

    multiplier.Set(4);
    EXPECT_EQ(multiplier.Get(), 4);
    EXPECT_TRUE(multiplier.Exists());
    const auto stored = store.Read("clickerMultiplier");
    ASSERT_TRUE(stored.has_value());
    // The type comes from the handle's template argument and the policy from its constructor; both
    // are stored with the value.
    EXPECT_EQ(stored->type, SaveValueType::Int32);
    EXPECT_EQ(stored->policy, ConflictPolicy::Highest);

    // A second handle on the same key sees the same value.
    SaveValue<std::int32_t> again(store, "clickerMultiplier", ConflictPolicy::Highest, 1);
    EXPECT_EQ(again.Get(), 4);
}

TEST(SaveValueHandle, EveryTypeKeepsItsValue) {
    MemorySaveStore store;
    SaveValue<std::string> text(store, "cityProperties", ConflictPolicy::Latest, "");
    SaveValue<std::int64_t> money(store, "money", ConflictPolicy::Latest, 0);
    SaveValue<float> earnings(store, "earningsMultiplier", ConflictPolicy::Latest, 1.0f);
    SaveValue<bool> cheating(store, "caughtCheating", ConflictPolicy::Highest, false);
    SaveValue<DateTime> lastOnline(store, "lastTimeOnline", ConflictPolicy::Latest, DateTime{5, 0});
    text.Set("abc");
    // Far outside the 32-bit range, so any narrowing on the way would show. 2.5f below is exact in
    // binary, which makes the plain comparison valid.
    money.Set(-9'000'000'000'000LL);
    earnings.Set(2.5f);
    cheating.Set(true);
    lastOnline.Set(DateTime{1'700'000'000, 3600});
    EXPECT_EQ(text.Get(), "abc");
    EXPECT_EQ(money.Get(), -9'000'000'000'000LL);
    EXPECT_EQ(earnings.Get(), 2.5f);
    EXPECT_TRUE(cheating.Get());
    EXPECT_EQ(lastOnline.Get(), (DateTime{1'700'000'000, 3600}));
}

TEST(SaveValueHandle, AKeyKeepsItsType) {
    MemorySaveStore store;
    SaveValue<std::int32_t> tickets(store, "wheelTickets", ConflictPolicy::Latest, 0);
    // Declaring `tickets` is enough to fix the type: nothing has been written under the key yet,
    // and both a second handle and a direct write of another type are refused.
    EXPECT_THROW(SaveValue<std::int64_t>(store, "wheelTickets", ConflictPolicy::Latest, 0), GameError);
    EXPECT_THROW(store.Write("wheelTickets", ConflictPolicy::Latest, SaveValueData{std::string("3")}), GameError);

    // An undeclared stored value also keeps its type.
    store.Write("loose", ConflictPolicy::Latest, SaveValueData{true});
    EXPECT_THROW(store.Write("loose", ConflictPolicy::Latest, SaveValueData{1.0f}), GameError);
    try {
        SaveValue<float> wrong(store, "loose", ConflictPolicy::Latest, 0.0f);
        // Reached only if the constructor didn't throw. EXPECT_THROW would check the exception's
        // type but not its message.
        ADD_FAILURE();
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("\"loose\" is stored as bool but declared as float"),
                  std::string::npos)
            << error.what();
    }
}

TEST(SaveValueHandle, UnboundHandleReadsItsDefault) {
    SaveValue<std::int32_t> unbound;
    EXPECT_EQ(unbound.Get(), 0);
    EXPECT_FALSE(unbound.Exists());
    unbound.Set(3);  // goes nowhere, must not crash
    EXPECT_FALSE(unbound.Bound());
}

TEST(MemorySaveStore, SaveNowKeepsChangesWhenItFails) {
    // The clock counts seconds while the store stamps milliseconds, so 100.0 appears as 100'000 in
    // `writtenAtMs` below.
    ManualClock clock(100.0);
    MemorySaveStore store(&clock);
    SaveValue<std::int64_t> money(store, "money", ConflictPolicy::Latest, 0);
    money.Set(10);
    store.SetSaveFails(true);
    EXPECT_THROW(store.SaveNow(), GameError);
    EXPECT_TRUE(store.Durable().empty());
    // A failed save must leave the key pending; otherwise the SaveNow that works later would have
    // nothing to store and the 10 would be lost.
    EXPECT_EQ(store.PendingKeys(), std::vector<std::string>{"money"});

    store.SetSaveFails(false);
    store.SaveNow();
    ASSERT_EQ(store.Durable().size(), 1u);
    EXPECT_EQ(store.Durable()[0].writtenAtMs, 100'000);
    EXPECT_TRUE(store.PendingKeys().empty());
}

TEST(MemorySaveStore, InitialiseCallsExactlyOneCallback) {
    for (const bool fails : {false, true}) {
        MemorySaveStore store;
        store.SetSignInFails(fails);
        int loaded = 0;
        int failed = 0;
        store.Initialise([&] { ++loaded; }, [&] { ++failed; });
        // Checked right after Initialise returns, so this store has to make its callback before
        // returning.
        EXPECT_EQ(loaded, fails ? 0 : 1);
        EXPECT_EQ(failed, fails ? 1 : 0);
    }
}

TEST(MemorySaveStore, DeleteAllForgetsValuesButNotDeclarations) {
    MemorySaveStore store;
    SaveValue<std::int32_t> clicks(store, "timesClicked", ConflictPolicy::Highest, 0);
    clicks.Set(5);
    store.SaveNow();
    store.DeleteAll();
    EXPECT_EQ(clicks.Get(), 0);
    EXPECT_TRUE(store.Durable().empty());
    // No value is left under the key, yet the Int32 declaration still stands and an Int64 is
    // refused.
    EXPECT_THROW(store.Write("timesClicked", ConflictPolicy::Highest, SaveValueData{std::int64_t{1}}), GameError);
}

TEST(MemorySettingsStore, ReadsDefaultsForMissingKeysAndOtherTypes) {
    MemorySettingsStore settings;
    EXPECT_EQ(settings.GetInt("theme", 2), 2);
    settings.SetString("theme", "dark");
    // The key now holds a string, so the integer read returns the 2 passed in, and does not throw
    // or convert.
    EXPECT_EQ(settings.GetInt("theme", 2), 2);
    EXPECT_EQ(settings.GetString("theme"), "dark");
    // Replaces the string along with its type, which the save store would refuse.
    settings.SetInt("theme", 1);
    EXPECT_EQ(settings.GetInt("theme"), 1);
    EXPECT_EQ(settings.GetString("theme", "none"), "none");
    settings.SetFloat("cameraOrthographicSize", 12.5f);
    EXPECT_EQ(settings.GetFloat("cameraOrthographicSize"), 12.5f);
    EXPECT_TRUE(settings.HasKey("theme"));
    settings.DeleteKey("theme");
    EXPECT_FALSE(settings.HasKey("theme"));
    settings.Flush();
    // "theme" was deleted before the flush, so only "cameraOrthographicSize" became durable.
    EXPECT_EQ(settings.Durable().size(), 1u);
    settings.DeleteAll();
    EXPECT_TRUE(settings.All().empty());
    // DeleteAll clears the durable copy as well, without another Flush.
    EXPECT_TRUE(settings.Durable().empty());
}

}  // namespace
}  // namespace bm
