/*
 * Checks how time spent away from the game is credited to a city's buildings. One group of tests
 * calls CatchUpTimeOffline directly on a launched city whose plots are ticked by a recording
 * behavior, so the exact span, the level and the result counts can be read. The other group writes
 * records and a last save time into the store, launches, and reads the credit off a long upgrade
 * countdown. Both run on the fixture's own clock, so spans come out exact to the second.
 */
#include "cityview/plot_behavior.h"
#include "economy/building_behavior.h"
#include "saving/offline_catch_up.h"
#include "saving/save_keys.h"
#include "saving/save_load_manager.h"

#include "support/launch_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace bm {
namespace {

// Records the spans its ticks are given (and the level they ran at); may fail on demand.
class SpanProbe final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;
    // One tick as it arrived. The level is copied at that moment, so a test can tell whether an
    // upgrade was applied before the tick or after it.
    struct Call {
        std::int64_t time;
        std::int32_t level;
        bool catchUp;
    };
    std::vector<Call> calls;
    bool fail = false;

protected:
    // The call is recorded before the throw, so a failing probe still shows that its tick was
    // reached.
    void BackgroundProcess(BuildingProperties& record, std::int64_t time) override {
        calls.push_back({time, record.level, catchUpTimeOfflineRunning});
        if (fail) throw GameError("probe failure");
    }
};

// The city is launched before a test places its probes, so the launch itself ticks none of them
// and the recorded calls come from the test's own CatchUpTimeOffline.
class HubCatchUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddSimpleCatalogue();
        world.Create(test::PlotRow(3));
        world.Launch();
    }

    // A record on the plot whose building is ticked by a probe.
    SpanProbe& Probe(const std::string& plotId, std::int64_t upgradeTimeRemaining = 0) {
        // The record must exist first: the probe's tick receives it, and its countdown decides how
        // much of the span is left for the building itself.
        BuildingProperties& record = world.PlaceBuilding(plotId, "Suburbs", BuildingType::RealEstate);
        record.upgradeTimeRemaining = upgradeTimeRemaining;
        PlotBehavior& plot = *world.Hub().GetPlotById(plotId);
        SpanProbe& probe = world.City().CreateNode("Probe " + plotId).AddBehavior<SpanProbe>(world.City());
        // The link is needed in both directions: the plot has to lead to the probe for it to be
        // ticked, and the probe has to know its plot. The assignment also replaces a behavior the
        // plot may already have.
        probe.plot = &plot;
        plot.buildingBehavior = &probe;
        return probe;
    }

    std::int64_t Now() const { return world.clock.UnixSeconds(); }

    test::LaunchWorld world;
};

// The cap is 36,000 s, inclusive: 36,001 s away credits 36,000, and so do two days (172,800 s). A
// span of 0 still ticks the building once, with time 0, unlike a negative span.
TEST_F(HubCatchUpTest, CreditsTheTimeAwayUpToTenHours) {
    const struct {
        std::int64_t away;
        std::int64_t credited;
    } cases[] = {
        {0, 0}, {1, 1}, {3 * 3600, 10'800}, {36'000, 36'000}, {36'001, 36'000}, {2 * 86'400, 36'000},
    };
    for (const auto& c : cases) {
        SpanProbe& probe = Probe("Plot (1)");
        const OfflineCatchUpResult result = CatchUpTimeOffline(world.City(), Now() - c.away);
        ASSERT_EQ(probe.calls.size(), 1u) << c.away;
        EXPECT_EQ(probe.calls[0].time, c.credited) << c.away;
        EXPECT_TRUE(probe.calls[0].catchUp);
        // The result keeps the uncapped span, so after two days it reports 172,800 although the
        // tick got 36,000.
        EXPECT_EQ(result.elapsedSeconds, c.away);
        EXPECT_TRUE(world.Logged("Time passed since last opening: " + std::to_string(c.away)));
        // The plot is cleared so that the next case can place a new record and a new probe there;
        // the size check of 1 relies on that fresh probe.
        world.Persistence().RemoveBuildingProperties("Plot (1)");
    }
}

// A last save 7,200 s in the future gives a span of -7,200. It is reported and logged with its
// sign, but the credit is held at 0 and the building is not ticked at all.
TEST_F(HubCatchUpTest, AClockSetBackCreditsNothing) {
    SpanProbe& probe = Probe("Plot (1)", 500);
    const OfflineCatchUpResult result = CatchUpTimeOffline(world.City(), Now() + 7200);
    EXPECT_EQ(result.elapsedSeconds, -7200);
    EXPECT_EQ(result.creditedSeconds, 0);
    EXPECT_TRUE(world.Logged("Time passed since last opening: -7200"));
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "no offline time is credited"));
    // The stored upgrade neither grows nor runs down.
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").upgradeTimeRemaining, 500);
    EXPECT_TRUE(probe.calls.empty());
}

TEST_F(HubCatchUpTest, NoLastSaveTimeCreditsNothingButLogsTheStep) {
    SpanProbe& probe = Probe("Plot (1)");
    // Zero and negative moments both mean that no last save is known. That differs from a span of
    // 0: the process reports that it did not run, and no elapsed time is logged.
    for (const std::int64_t time : {std::int64_t{0}, std::int64_t{-5}}) {
        const OfflineCatchUpResult result = CatchUpTimeOffline(world.City(), time);
        EXPECT_FALSE(result.ran);
    }
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_FALSE(world.Logged("Time passed since last opening"));
    EXPECT_TRUE(world.Logged("Loading: Catch Up Time Offline Process"));
}

// The span is split at the end of the upgrade: of 3,600 s, the first 600 finish it, the record
// moves to level 2, and the remaining 3,000 s go to a single tick. The probe seeing level 2 proves
// that the upgrade comes before the tick.
TEST_F(HubCatchUpTest, AnUpgradeThatEndsWhileAwayCompletesAndTheRestRunsAtTheNewLevel) {
    SpanProbe& probe = Probe("Plot (1)", 600);
    CatchUpTimeOffline(world.City(), Now() - 3600);
    ASSERT_EQ(probe.calls.size(), 1u);
    EXPECT_EQ(probe.calls[0].time, 3000);
    EXPECT_EQ(probe.calls[0].level, 2);
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").level, 2);
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").upgradeTimeRemaining, 0);
}

TEST_F(HubCatchUpTest, AFailingBuildingIsSkippedAndTheOthersAreCredited) {
    SpanProbe& first = Probe("Plot (1)");
    SpanProbe& failing = Probe("Plot (2)");
    // This probe sits behind the failing one, so its recorded call shows that the loop went on
    // after the exception.
    SpanProbe& last = Probe("Plot (3)");
    failing.fail = true;
    const OfflineCatchUpResult result = CatchUpTimeOffline(world.City(), Now() - 100);
    EXPECT_EQ(result.buildingsCaughtUp, 2);
    EXPECT_EQ(result.buildingsFailed, 1);
    ASSERT_EQ(first.calls.size(), 1u);
    ASSERT_EQ(last.calls.size(), 1u);
    EXPECT_EQ(last.calls[0].time, 100);
    EXPECT_TRUE(world.Logged(LogLevel::Error, "Catch-up of the building on Plot (2) failed"));
}

// The same rules through a real launch: the stored upgrade countdown shows what was credited.
class LaunchCatchUpTest : public ::testing::Test {
protected:
    void SetUp() override { world.AddSimpleCatalogue(); }

    // Everything must be stored before Launch, which is what reads it. The default countdown of
    // 100,000 s is longer than the 36,000 s cap, so the upgrade can't finish while away and the
    // drop in the countdown equals the credited seconds. A negative away value puts the last save
    // in the future.
    std::int64_t RemainingAfterLaunchAway(std::int64_t away, std::int64_t remaining = 100'000) {
        BuildingProperties record = test::LaunchWorld::Suburbs("Plot (1)");
        record.upgradeTimeRemaining = remaining;
        world.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{record});
        world.StoreLastSaveSecondsAgo(away);
        world.Launch(test::PlotRow(1));
        return world.Persistence().GetBuildingProperties("Plot (1)").upgradeTimeRemaining;
    }

    test::LaunchWorld world;
};

TEST_F(LaunchCatchUpTest, ThreeHoursAwayCredits10800Seconds) { EXPECT_EQ(RemainingAfterLaunchAway(3 * 3600), 100'000 - 10'800); }

TEST_F(LaunchCatchUpTest, TwoDaysAwayCredits36000Seconds) { EXPECT_EQ(RemainingAfterLaunchAway(2 * 86'400), 100'000 - 36'000); }

TEST_F(LaunchCatchUpTest, AClockBehindTheLastSaveCreditsNothing) { EXPECT_EQ(RemainingAfterLaunchAway(-3600), 100'000); }

TEST_F(LaunchCatchUpTest, AStoredMomentOutsideTheYearsTheGameKeepsCountsAsAbsent) {
    // The first two moments sit at the ends of the 64-bit range with offsets that would push them
    // beyond it; the third is one second before 1970. Each must be refused with a warning, without
    // failing the load.
    for (const DateTime stored : {DateTime{std::numeric_limits<std::int64_t>::max(), 3600},
                                  DateTime{std::numeric_limits<std::int64_t>::min(), -3600}, DateTime{-1, 0}}) {
        test::LaunchWorld launch;
        launch.AddSimpleCatalogue();
        BuildingProperties record = test::LaunchWorld::Suburbs("Plot (1)");
        record.upgradeTimeRemaining = 100'000;
        launch.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{record});
        launch.StoreValue(kLastTimeOnlineKey, SaveValueData{stored});
        launch.Launch(test::PlotRow(1));
        EXPECT_FALSE(launch.Persistence().LoadFailed()) << stored.unixSeconds;
        EXPECT_EQ(launch.Persistence().GetBuildingProperties("Plot (1)").upgradeTimeRemaining, 100'000) << stored.unixSeconds;
        // With the stored moment dropped, the launch moment takes its place, which is why the
        // countdown above stays at 100,000.
        EXPECT_EQ(launch.Persistence().LastTimeOnline(), launch.clock.Now());
        EXPECT_TRUE(launch.Logged(LogLevel::Warning, "is outside the years 1970 to 9999 and counts as absent"));
    }
}

TEST_F(HubCatchUpTest, AnyLastSaveMomentGivesASaturatedSpan) {
    Probe("Plot (1)");
    // 1 is the smallest moment that still counts as a save, since 0 and below mean none. It gives
    // a span of decades that must be cut to the maximum, while the largest moment gives a negative
    // span that must end at 0.
    for (const std::int64_t lastSave : {std::int64_t{1}, std::numeric_limits<std::int64_t>::max()}) {
        const OfflineCatchUpResult result = CatchUpTimeOffline(world.City(), lastSave);
        EXPECT_GE(result.creditedSeconds, 0);
        EXPECT_LE(result.creditedSeconds, kMaximumSecondsOffline);
    }
}

TEST_F(LaunchCatchUpTest, ATimeZoneChangeShiftsTheStoredLocalTime) {
    // Saved in UTC+0 and launched an hour later in UTC+2: the stored local time is read with
    // today's offset, so the time away counts as 1 h + 2 h.
    world.clock.SetUtcOffset(7200);
    // Taken as UTC+2, the stored local time lies 7,200 s earlier than the moment it was saved, so
    // the span is 3,600 + 7,200 = 10,800 s.
    world.StoreValue(kLastTimeOnlineKey, SaveValueData{DateTime{world.clock.UnixSeconds() - 3600, 0}});
    BuildingProperties record = test::LaunchWorld::Suburbs("Plot (1)");
    record.upgradeTimeRemaining = 100'000;
    world.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{record});
    world.Launch(test::PlotRow(1));
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").upgradeTimeRemaining, 100'000 - 10'800);
}

TEST_F(LaunchCatchUpTest, AResumeCreditsTheTimeSinceTheFocusLossThatPrecededIt) {
    EXPECT_EQ(RemainingAfterLaunchAway(0), 100'000);
    // Losing focus saves the current moment, and the resume measures from it. The 1,200 s are
    // therefore credited on top of a launch that credited nothing.
    world.LoseFocus();
    world.clock.Advance(1200);
    world.Resume();
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").upgradeTimeRemaining, 100'000 - 1200);
    EXPECT_TRUE(world.Logged("Catch Up Time (ms): "));
    // Resuming again without a save in between credits the same time again.
    world.Resume();
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").upgradeTimeRemaining, 100'000 - 2400);
}

// The length of a running upgrade is kept beside the records: a bar of its progress survives a
// relaunch, and an ended upgrade lends its length to no later one.
TEST_F(LaunchCatchUpTest, TheUpgradesLengthIsKeptAcrossLaunchesAndClearedWhenItEnds) {
    const std::string key = std::string(kUpgradeTimeTotalKeyPrefix) + "Plot (1)";
    // Gives -1 when the key is absent, which keeps a length that was never written apart from one
    // that was set back to 0.
    const auto stored = [&] {
        const auto value = world.saveStore.Read(key);
        return value ? std::get<std::int64_t>(value->value) : -1;
    };
    // First seen with 100000 s left and an hour away: it has lasted at least since that save.
    EXPECT_EQ(RemainingAfterLaunchAway(3600), 100'000 - 3600);
    BuildingProperties& record = world.Persistence().GetBuildingProperties("Plot (1)");
    // The length is the 96,400 s left plus the 3,600 s just credited, so the progress is 3,600 /
    // 100,000 = 0.036.
    EXPECT_EQ(record.GetUpgradeTimeTotal(), 100'000);
    EXPECT_DOUBLE_EQ(record.GetUpgradeProgress(), 0.036);
    world.LoseFocus();
    EXPECT_EQ(stored(), 100'000);

    // A later launch reads the stored length, not the shorter time now left.
    test::LaunchWorld next;
    next.AddSimpleCatalogue();
    BuildingProperties later = test::LaunchWorld::Suburbs("Plot (1)");
    later.upgradeTimeRemaining = 50'000;
    next.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{later});
    next.StoreValue(key, SaveValueData{std::int64_t{100'000}});
    next.StoreLastSaveSecondsAgo(0);
    next.Launch(test::PlotRow(1));
    // Half of the stored 100,000 s is left, hence 0.5. A length taken from the 50,000 s left would
    // show an upgrade that had only just begun.
    EXPECT_DOUBLE_EQ(next.Persistence().GetBuildingProperties("Plot (1)").GetUpgradeProgress(), 0.5);

    // Ended: the bar is full, the stored length goes back to 0.
    record.UpgradeBuilding(world.City());
    EXPECT_DOUBLE_EQ(record.GetUpgradeProgress(), 1.0);
    world.LoseFocus();
    EXPECT_EQ(stored(), 0);
}

// A city without upgrades writes no lengths at all.
TEST_F(LaunchCatchUpTest, NoUpgradeWritesNoLength) {
    RemainingAfterLaunchAway(0, 0);
    world.LoseFocus();
    // The key must be missing altogether, not hold 0 as it does after an upgrade has ended.
    EXPECT_FALSE(world.saveStore.Exists(std::string(kUpgradeTimeTotalKeyPrefix) + "Plot (1)"));
}

}  // namespace
}  // namespace bm
