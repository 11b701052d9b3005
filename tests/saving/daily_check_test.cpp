/*
 * Checks what a launch offers the player, first as a pure decision and then in a running city.
 * DecideDailyCheck takes a set of facts and picks the daily reward, the rating prompt or nothing.
 * The DailyLaunchTest cases store a last save time, launch, and run the clock forward, since
 * tickets are given during the load but the window opens a little later.
 */
#include "saving/daily_check.h"
#include "saving/save_keys.h"
#include "saving/save_load_manager.h"

#include "support/launch_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// 2023-11-14 22:13:20 UTC.
constexpr std::int64_t kNow = 1'700'000'000;
// kNow lies 80,000 seconds after this, which is 22:13:20 into the day.
constexpr std::int64_t kMidnightUtc = 1'699'920'000;  // 2023-11-14 00:00:00 UTC

TEST(DailyCheckTest, DecidesByTheLocalCalendarDay) {
    // Each DateTime holds UTC seconds and an offset in seconds, and the day is taken after adding
    // the offset. In the western case 22:13 UTC becomes 17:13 and the save 16:13, the same day. A
    // last save in the future, as after a clock was set back, gives nothing.
    const struct {
        const char* name;
        DateTime now;
        DateTime lastTimeOnline;
        DailyCheckOutcome expected;
    } cases[] = {
        {"same day, earlier", {kNow, 0}, {kNow - 3600, 0}, DailyCheckOutcome::Nothing},
        {"exactly local midnight", {kNow, 0}, {kMidnightUtc, 0}, DailyCheckOutcome::Nothing},
        {"one second before midnight", {kNow, 0}, {kMidnightUtc - 1, 0}, DailyCheckOutcome::DailyReward},
        {"two days ago", {kNow, 0}, {kNow - 2 * 86'400, 0}, DailyCheckOutcome::DailyReward},
        // 22:13 UTC is 00:13 the next day at UTC+2: a save at 23:00 local yesterday counts.
        {"east of UTC crosses midnight", {kNow, 7200}, {kNow - 3600, 7200}, DailyCheckOutcome::DailyReward},
        {"west of UTC stays on the day", {kNow, -18'000}, {kNow - 3600, -18'000}, DailyCheckOutcome::Nothing},
        {"last save in the future", {kNow, 0}, {kNow + 86'400, 0}, DailyCheckOutcome::Nothing},
    };
    for (const auto& c : cases) {
        DailyCheckFacts facts;
        facts.now = c.now;
        facts.lastTimeOnline = c.lastTimeOnline;
        EXPECT_EQ(DecideDailyCheck(facts), c.expected) << c.name;
    }
}

TEST(DailyCheckTest, RatingPromptNeedsEveryCondition) {
    DailyCheckFacts facts;
    facts.now = {kNow, 0};
    // The last visit is a minute ago on the same day, so the daily reward does not apply and the
    // rating prompt can be chosen.
    facts.lastTimeOnline = {kNow - 60, 0};
    facts.cityFoundingDate = kNow - 3 * 86'400;
    facts.eligibleForReviewPrompt = true;
    facts.rateAppActivated = true;
    EXPECT_EQ(DecideDailyCheck(facts), DailyCheckOutcome::RatingPrompt);

    // Each copy below spoils a single condition of the set that just passed, so a Nothing result
    // points to that one condition.
    DailyCheckFacts welcome = facts;
    welcome.welcomeScreenRunning = true;
    DailyCheckFacts noCity = facts;
    noCity.cityFoundingDate.reset();
    DailyCheckFacts foundedToday = facts;
    // Founded at 00:00:10, which is 79,990 seconds before now but still the same calendar day, so
    // no prompt is due.
    foundedToday.cityFoundingDate = kMidnightUtc + 10;
    DailyCheckFacts notEligible = facts;
    notEligible.eligibleForReviewPrompt = false;
    DailyCheckFacts switchedOff = facts;
    switchedOff.rateAppActivated = false;
    for (const DailyCheckFacts& missing : {welcome, noCity, foundedToday, notEligible, switchedOff}) {
        EXPECT_EQ(DecideDailyCheck(missing), DailyCheckOutcome::Nothing);
    }
}

class DailyLaunchTest : public ::testing::Test {
protected:
    test::LaunchWorld world;
};

TEST_F(DailyLaunchTest, ALaterDayGivesExactlyThreeTicketsAndTheWindowAfterAPause) {
    world.StoreValue(kWheelTicketsKey, SaveValueData{std::int32_t{2}});
    world.StoreLastSaveSecondsAgo(86'400);
    world.Launch(test::PlotRow(1));
    // The 2 stored tickets plus 3 for the new day. They are there straight after the launch,
    // before the window has opened.
    EXPECT_EQ(world.Persistence().WheelTickets(), 5);
    EXPECT_EQ(world.hooks.dailyRewardWindows, 0);
    // The window is still closed after 0.2 seconds and open by 0.4. The 5 seconds that follow show
    // that it opens only once.
    world.Run(0.2);
    EXPECT_EQ(world.hooks.dailyRewardWindows, 0);
    world.Run(0.2);
    EXPECT_EQ(world.hooks.dailyRewardWindows, 1);
    world.Run(5.0);
    EXPECT_EQ(world.hooks.dailyRewardWindows, 1);

    // Resuming never gives tickets, however long the pause.
    world.LoseFocus();
    // Three days pass while the city stays loaded. The daily check belongs to the launch, so
    // resuming must leave both counts alone.
    world.clock.Advance(3 * 86'400);
    world.Resume();
    world.Run(1.0);
    EXPECT_EQ(world.Persistence().WheelTickets(), 5);
    EXPECT_EQ(world.hooks.dailyRewardWindows, 1);
}

TEST_F(DailyLaunchTest, TheSameDayGivesNone) {
    // Fixes the time at 22:13:20 UTC, so that an hour earlier is surely the same UTC day. Near
    // midnight the same gap would count as a new day.
    world.clock.Set(static_cast<double>(kNow));
    world.StoreLastSaveSecondsAgo(3600);
    world.Launch(test::PlotRow(1));
    world.Run(1.0);
    EXPECT_EQ(world.Persistence().WheelTickets(), 0);
    EXPECT_EQ(world.hooks.dailyRewardWindows, 0);
    EXPECT_EQ(world.hooks.ratingWindows, 0);
}

TEST_F(DailyLaunchTest, AnEstablishedCityIsAskedForARatingOnlyWithTheSwitchOn) {
    world.clock.Set(static_cast<double>(kNow));
    // A save one minute ago keeps the daily reward out of the way, leaving the ten-day-old city to
    // qualify for the rating prompt.
    world.StoreLastSaveSecondsAgo(60);
    CityProperties city;
    city.name = "Oldtown";
    city.foundingDate = kNow - 10 * 86'400;
    world.StoreRecord(kCityPropertiesKey, city);
    world.hooks.reviewEligible = true;
    world.hooks.rateAppActivated = true;
    world.Launch(test::PlotRow(1));
    world.Run(0.5);
    EXPECT_EQ(world.hooks.ratingWindows, 1);
    EXPECT_EQ(world.hooks.dailyRewardWindows, 0);
}

TEST_F(DailyLaunchTest, AFailingDailyWindowIsLoggedAndTheLoadStands) {
    world.hooks.failWindows = true;
    world.StoreLastSaveSecondsAgo(2 * 86'400);
    world.Launch(test::PlotRow(1));
    world.Run(0.5);
    // The hook counts the attempt even though it fails, which shows that the window was really
    // asked for. The 3 tickets were given before that and must not be taken back.
    EXPECT_EQ(world.hooks.dailyRewardWindows, 1);
    EXPECT_TRUE(world.Logged("Could not open the daily reward window"));
    EXPECT_FALSE(world.Persistence().LoadFailed());
    EXPECT_EQ(world.Persistence().WheelTickets(), 3);
}

}  // namespace
}  // namespace bm
