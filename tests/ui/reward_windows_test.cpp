// The daily reward window with the prize wheel and the mayor's mansion, in a city that
// launches the way the game does (the default hooks open the real windows).
#include "economy/mansion_improvement.h"
#include "features/prize_wheel.h"
#include "saving/daily_check.h"
#include "saving/save_keys.h"
#include "support/launch_fixture.h"
#include "ui/city_interface.h"
#include "ui/daily_rewards_window_behavior.h"
#include "ui/mayor_mansion_window_behavior.h"
#include "ui/player_message.h"
#include "ui/window_parts.h"
#include "ui/ui_driver.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

using ui::kDailyRewardWindowName;
using ui::kMayorMansionWindowName;

// Gives each sector the same prize, so the outcome of a spin does not depend on where the wheel
// stops. The first line puts the pointer at 0, and sector i starts at i times the sector width in
// degrees.
std::string UniformTable(std::string_view prize) {
    std::string text = "pointer 0\n";
    for (int i = 0; i < kWheelSectorCount; ++i) {
        text += "sector " + std::to_string(static_cast<float>(i) * kWheelSectorDegrees) + " " + std::string(prize) + "\n";
    }
    return text;
}

// A launched city with its records prepared beforehand. The constructor stores the city and the
// three improvements, a test may add more records, and Start then loads them all, so anything the
// load should see has to be stored before Start is called.
struct RewardWorld : LaunchWorld {
    RewardWorld() {
        // An established city: no welcome pages over the windows under test.
        CityProperties city;
        city.name = "Wheelton";
        StoreRecord(kCityPropertiesKey, city);
        assets.SetOverride(std::string(kMansionImprovementDatabaseAsset),
                           "Fountain fountain 1000\nGarden garden 5000\nTower tower 20000\n");
    }
    // Stored tickets and money, then the real load with the game's own hooks.
    void Start(std::int32_t tickets, std::int64_t money, std::string_view prize = "Blank") {
        assets.SetOverride(std::string(kWheelTableAsset), UniformTable(prize));
        // Stored as it is given, without a lower limit, so a test can load a negative ticket
        // count.
        StoreValue(kWheelTicketsKey, SaveValueData{tickets});
        StoreMoney(money);
        CityScene& city = Create(PlotRow(1));
        city.Persistence().loadOnStart = true;
        city.StartPending();
        city.StartPending();
        Frame();
    }
    // An eighth of a second is exact in binary, so eight frames add up to one second without
    // rounding and the frame counts in the tests can be read as times.
    void Frame(double seconds = 0.125) { City().Frame(seconds); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    ui::CityInterface& Interface() { return Hub().Interface(); }
    ui::UiDriver Driver() { return ui::UiDriver(Interface().Canvas()); }
    // A window that is sliding out can still be found on the canvas, so finding it is not enough:
    // it counts as open only while its behavior is not closing. A missing window, or one without
    // the behavior, reads as not open.
    bool Open(std::string_view window) {
        Node* node = Driver().FindWindow(window);
        if (node == nullptr) return false;
        auto* base = node->GetBehavior<ui::BuildingWindowBehavior>();
        return base != nullptr && !base->IsClosing();
    }
    // The cast is unchecked, so the name has to belong to a button. The reference is good only
    // while that window exists.
    ui::Button& Button(std::string_view window, std::string_view name) {
        return static_cast<ui::Button&>(Driver().Get(window, name));
    }
};

TEST(DailyRewardWindowTest, ANewDayGrantsTicketsAndOpensTheWheel) {
    RewardWorld world;
    // Two full days, 172,800 s, put the last save on an earlier day whatever the time of day the
    // test runs at. The record must be there before Start, whose load compares it with the
    // present.
    world.StoreLastSaveSecondsAgo(2 * 86'400);
    world.Start(0, 10'000);
    EXPECT_EQ(world.Persistence().WheelTickets(), kDailyWheelTickets);
    EXPECT_FALSE(world.Open(kDailyRewardWindowName)) << "it opens 0.3 s after the load";
    // Start has already run one frame, 0.125 s, which is short of the 0.3 s delay. Four more bring
    // the time to 0.625 s.
    world.Frames(4);
    ASSERT_TRUE(world.Open(kDailyRewardWindowName));
    EXPECT_EQ(world.Driver().ReadText(kDailyRewardWindowName, "textTicketCounter"), "TicketCounter");
    EXPECT_TRUE(world.Button(kDailyRewardWindowName, "buttonTurn").interactable);
    EXPECT_FALSE(world.Driver().ReadText(kDailyRewardWindowName, "Sector0/text").empty());
}

// With one ticket and only blank prizes the spin takes the count to zero. Counted from the click,
// the prize is shown by frame 34 (4.25 s), the window is still open at frame 54 (6.75 s) and it
// has closed by frame 62 (7.75 s), which leaves room for the 3 s wait after the wheel stops.
TEST(DailyRewardWindowTest, TheTurnControlFollowsTheSpinAndTheLastTicketClosesTheWindow) {
    RewardWorld world;
    world.Start(1, 10'000);
    world.Interface().Windows().OpenDailyRewardWindow(true);
    world.Frame();
    ui::Button& turn = world.Button(kDailyRewardWindowName, "buttonTurn");
    ASSERT_TRUE(world.Driver().Click(kDailyRewardWindowName, "buttonTurn"));
    world.Frame();
    // The ticket is spent when the spin starts, not when the prize is given, so the count is
    // already zero while the wheel turns.
    EXPECT_EQ(world.Persistence().WheelTickets(), 0);
    EXPECT_FALSE(turn.interactable);
    EXPECT_FLOAT_EQ(turn.colors.normalColor.a, 0.5f);
    EXPECT_FALSE(world.Driver().Click(kDailyRewardWindowName, "buttonTurn")) << "no second spin while turning";
    world.Frames(33);
    EXPECT_EQ(world.Driver().ReadText(kDailyRewardWindowName, "textPrize"), "PrizeBlank");
    EXPECT_TRUE(world.Open(kDailyRewardWindowName)) << "the window waits 3 s";
    world.Frames(20);
    EXPECT_TRUE(world.Open(kDailyRewardWindowName));
    world.Frames(8);
    EXPECT_FALSE(world.Open(kDailyRewardWindowName));
}

// The last ticket is spent and two are won, 1 - 1 + 2 = 2, so the closing rule must look at the
// count after the prize has been added.
TEST(DailyRewardWindowTest, WinningTicketsWithTheLastOneKeepsTheWindowOpen) {
    RewardWorld world;
    world.Start(1, 10'000, "TwoTickets");
    world.Interface().Windows().OpenDailyRewardWindow(true);
    world.Frame();
    ASSERT_TRUE(world.Driver().Click(kDailyRewardWindowName, "buttonTurn"));
    // Together with the opening frames this is past the 62 frames after which a blank prize has
    // closed the window, so finding it open here is not just a matter of looking too early.
    world.Frames(34 + 40);
    EXPECT_TRUE(world.Open(kDailyRewardWindowName));
    EXPECT_EQ(world.Persistence().WheelTickets(), 2);
    ui::Button& turn = world.Button(kDailyRewardWindowName, "buttonTurn");
    EXPECT_TRUE(turn.interactable);
    EXPECT_FLOAT_EQ(turn.colors.normalColor.a, 1.0f);
}

// The wheel treats a negative count as zero for display and for spinning, but the stored value is
// left at -4: the limit applies to reading and does not rewrite the save.
TEST(DailyRewardWindowTest, NegativeStoredTicketsShowAsNoneAndSpinNothing) {
    RewardWorld world;
    world.Start(-4, 10'000);
    world.Interface().Windows().OpenDailyRewardWindow(true);
    world.Frame();
    auto* wheel = world.Driver().FindWindow(kDailyRewardWindowName)->GetBehavior<ui::FortuneWheelBehavior>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->Wheel().Tickets(), 0);
    EXPECT_FALSE(world.Driver().Click(kDailyRewardWindowName, "buttonTurn"));
    // Called directly, past the disabled button, to show that TurnWheel tests the tickets itself
    // and does not rely on the button being unusable.
    wheel->TurnWheel();
    EXPECT_FALSE(wheel->Wheel().Turning());
    EXPECT_EQ(world.Persistence().WheelTickets(), -4);
}

// The pages follow the order of the table: Fountain, Garden, Tower. Back from the first page lands
// on Tower, and two steps forward pass Fountain again and reach Garden.
TEST(MayorMansionWindowTest, PagesWrapAroundAndOwnedEntriesCannotBeBought) {
    RewardWorld world;
    // Ownership is one stored flag for each improvement, under a key that ends in its name. It is
    // written before Start so that the load marks the garden as owned.
    world.StoreValue("mansionImprovementGarden", SaveValueData{true}, ConflictPolicy::Highest);
    world.Start(0, 3'000);
    world.Interface().Windows().OpenMayorMansion("", false);
    world.Frame();
    auto driver = world.Driver();
    EXPECT_EQ(driver.ReadText(kMayorMansionWindowName, "improvementTitle"), "manimprv:Fountain");
    EXPECT_EQ(static_cast<ui::Image&>(driver.Get(kMayorMansionWindowName, "improvementImage")).picture,
              "Images/MansionImprovements/fountain");
    ASSERT_TRUE(driver.Click(kMayorMansionWindowName, "buttonBack"));
    EXPECT_EQ(driver.ReadText(kMayorMansionWindowName, "improvementTitle"), "manimprv:Tower");
    ASSERT_TRUE(driver.Click(kMayorMansionWindowName, "buttonNext"));
    ASSERT_TRUE(driver.Click(kMayorMansionWindowName, "buttonNext"));
    EXPECT_EQ(driver.ReadText(kMayorMansionWindowName, "improvementTitle"), "manimprv:Garden");
    EXPECT_EQ(driver.ReadText(kMayorMansionWindowName, "buyImprovement"), "OwnMansionImprovement");
    EXPECT_FALSE(driver.Click(kMayorMansionWindowName, "buyImprovement"));
    world.Frame();
    EXPECT_EQ(world.Driver().FindWindow(ui::kTwoChoiceDialogName), nullptr) << "no purchase question for an owned entry";
    // The owned garden counts toward the total wealth: 3,000 + 5,000 + 100 × (1 + 1)².
    EXPECT_EQ(world.Hub().GetTotalWealth(), 3'000 + 5'000 + 400);
}

// The price is compared with the money only when the player answers Yes, so the question also
// appears for an entry that is too dear. A refused purchase must leave both the money and the
// ownership as they were.
TEST(MayorMansionWindowTest, BuyingAsksFirstAndTestsTheMoneyAtConfirmation) {
    RewardWorld world;
    world.Start(0, 3'000);
    world.Interface().Windows().OpenMayorMansion("", false);
    world.Frame();
    auto driver = world.Driver();
    // The garden costs 5,000: the question comes anyway, the no-money message at "Yes".
    ASSERT_TRUE(driver.Click(kMayorMansionWindowName, "buttonNext"));
    ASSERT_TRUE(driver.Click(kMayorMansionWindowName, "buyImprovement"));
    world.Frame();
    EXPECT_EQ(driver.ReadText("TwoChoiceDialog", "textQuestion"), "BuyMansionImprovementMessage");
    ASSERT_TRUE(driver.Click("TwoChoiceDialog", "buttonYes"));
    world.Frames(3);
    EXPECT_EQ(world.Money().Money(), 3'000);
    // Index 1 is the garden, since the items keep the order of the table.
    EXPECT_FALSE(world.Persistence().mansionImprovementItems[1].GetOwn());
    EXPECT_EQ(driver.ReadText(std::string(ui::kPlayerMessageWithButtonName), "textTitle"), "NoMoneyTitle");

    // The fountain (1,000) is bought once; a second tap on the sliding-out "Yes" pays nothing.
    ASSERT_TRUE(driver.Click(kMayorMansionWindowName, "buttonBack"));
    ASSERT_TRUE(driver.Click(kMayorMansionWindowName, "buyImprovement"));
    world.Frame();
    ASSERT_TRUE(driver.Click("TwoChoiceDialog", "buttonYes"));
    // The result of this click is left unchecked on purpose, because the button may or may not
    // still take it. What counts is the money: one payment leaves 3,000 - 1,000 = 2,000, a second
    // would leave 1,000.
    driver.Click("TwoChoiceDialog", "buttonYes");
    EXPECT_EQ(world.Money().Money(), 2'000);
    EXPECT_TRUE(world.Persistence().mansionImprovementItems[0].GetOwn());
    // No frame runs between the purchase and this check, so the flag has to reach the save store
    // as part of buying. Reading it as a bool throws if another type was stored.
    EXPECT_EQ(std::get<bool>(world.saveStore.Read("mansionImprovementFountain")->value), true);
    EXPECT_EQ(driver.ReadText(kMayorMansionWindowName, "buyImprovement"), "OwnMansionImprovement");
    EXPECT_FALSE(world.Button(kMayorMansionWindowName, "buyImprovement").interactable);
    // Buying turns money into owned value, so the total is the same 3,400 as before: 3,000 + 400
    // then, 2,000 + 1,000 + 400 now.
    EXPECT_EQ(world.Hub().GetTotalWealth(), 2'000 + 1'000 + 400);
}

}  // namespace
}  // namespace bm::test
