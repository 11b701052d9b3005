// The clicker window over a launched city: taps, purchases and their confirmations, the booster
// running down, the tap-rhythm watch, the tabs, and the stored values it reads.
#include "economy/clicker.h"
#include "platform/audio.h"
#include "ui/clicker_window.h"
#include "ui/first_launch.h"
#include "ui/text_placeholders.h"
#include "ui/player_message.h"
#include "ui/two_choice_dialog_behavior.h"

#include "first_launch_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace bm::ui {
namespace {

// Tests start the city through Open, or store values and call Start themselves and then use
// OpenAgain. What a city should load has to be stored before Start.
struct ClickerWindowTest : ::testing::Test, test::FirstLaunchWorld {
    // A founded city (no welcome pages) with this much money, the clicker window open.
    ClickerBehavior& Open(std::int64_t money = 0) {
        StoreCity();
        StoreMoney(money);
        Start();
        return OpenAgain();
    }
    ClickerBehavior& OpenAgain() {
        Hub().OpenClickerWindow("Clicker", false);
        Frames(2);
        Node* window = Driver().FindWindow(kClickerWindowName);
        // ASSERT_NE cannot be used in a function that returns a value, so a missing window is
        // reported here and then dereferenced below.
        EXPECT_NE(window, nullptr);
        auto* page = window->GetBehaviorInDescendants<ClickerBehavior>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Looks whether the window is shown before clicking, so loops may go on tapping after it has
    // closed and simply get false.
    bool Tap() { return Shown(kClickerWindowName) && Driver().Click(kClickerWindowName, "buttonTap"); }
    std::string Read(std::string_view widget) { return Driver().ReadText(kClickerWindowName, widget); }
    TwoChoiceDialogBehavior* Dialog() {
        for (Node* node : Driver().OpenWindows()) {
            if (auto* dialog = node->GetBehavior<TwoChoiceDialogBehavior>()) return dialog;
        }
        return nullptr;
    }
    const ui::TextSource& Texts() { return Interface().Texts(); }
    // The title is compared with its text key, which is what these tests get to see as text.
    bool NoMoneyShown() {
        const Text* title = Interface().Windows().GetPlayerMessageWithButton().textTitle;
        return title != nullptr && title->GetText() == "NoMoneyTitle";
    }
};

// A tap pays the multiplier, times three while booster time is left: 1, then 1 × 3 for a total of
// 4, then 7 × 3 = 21 for a total of 25. No frame runs in between, so the booster does not tick
// down and the counters must follow the tap itself.
TEST_F(ClickerWindowTest, TapPaysTheMultiplierThreeTimesWithTheBoosterAndCountsTheTap) {
    ClickerBehavior& page = Open();
    ASSERT_TRUE(Tap());
    EXPECT_EQ(MoneyNow(), 1);
    Persistence().SetBoosterTimeLeft(5);
    Tap();
    EXPECT_EQ(MoneyNow(), 4);
    Persistence().SetMultiplier(7);
    Tap();
    EXPECT_EQ(MoneyNow(), 4 + 21);
    EXPECT_EQ(Persistence().TimesClicked(), 3);
    EXPECT_EQ(page.clicks, 3);
    EXPECT_EQ(Read("moneyCounter"), Texts().FormatMoney(25, false));
    EXPECT_EQ(Money().Counter().ShownMoney(), 25);
}

// Each booster costs 600 and adds 60 seconds to what is left. The frames that run during the two
// purchases already use up about a second, hence a range from 118 to 120 instead of an exact
// value.
TEST_F(ClickerWindowTest, TwoBoostersAddTwoMinutesThatRunDownOnlyWhileThePageIsShown) {
    Open(10'000);
    const std::int64_t price = Clicker::PriceBooster(1);
    ASSERT_EQ(price, 600);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Driver().Click(kClickerWindowName, "buttonBuyBooster"));
        Frame();
        ASSERT_NE(Dialog(), nullptr);
        Driver().Click("TwoChoiceDialog", "buttonYes");
        Frames(5);
    }
    EXPECT_EQ(MoneyNow(), 10'000 - 2 * price);
    const std::int32_t left = Persistence().BoosterTimeLeft();
    EXPECT_LE(left, 120);
    EXPECT_GE(left, 118);
    EXPECT_EQ(Read("boosterCounter"),
              FillPlaceholder("BoosterTimeRemaining", Texts().ConvertSecondsToTime(left, true, 4), 0));
    Frames(30);  // three seconds
    EXPECT_EQ(Persistence().BoosterTimeLeft(), left - 3);
    Driver().Click(kClickerWindowName, "buttonClose");
    // Five seconds pass here, but with the window closed the booster time stands still.
    Frames(50);
    EXPECT_EQ(Persistence().BoosterTimeLeft(), left - 3);
}

TEST_F(ClickerWindowTest, AtTheHighestMultiplierTheButtonIsOffAndSaysSo) {
    StoreValue(kClickerMultiplierKey, SaveValueData{Clicker::kMaxMultiplier}, ConflictPolicy::Highest);
    // More than enough money, so that a lack of it cannot be why the button is off.
    Open(std::numeric_limits<std::int64_t>::max() / 2);
    auto* button = dynamic_cast<Button*>(Driver().Find(kClickerWindowName, "buttonIncreaseMultiplier"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->Caption()->GetText(), FillPlaceholder("IncreaseMultiplier", "MultiplierMax", 0));
    // Switches the button back on by force to show that the purchase itself also stops at the
    // maximum, not just the button's state.
    button->interactable = true;
    button->Click();
    Frame();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Persistence().Multiplier(), Clicker::kMaxMultiplier);
}

// The price is 100 × (multiplier + 1)²: 400 at 1 and 900 at 2. Of the 1,000 units 600 remain after
// the first purchase, too little for the second.
TEST_F(ClickerWindowTest, MultiplierPurchaseAsksOnceAndChargesTheSquaredPrice) {
    ClickerBehavior& page = Open(1'000);
    EXPECT_EQ(page.PriceIncreaseMultiplier(), 400);
    Driver().Click(kClickerWindowName, "buttonIncreaseMultiplier");
    Frame();
    TwoChoiceDialogBehavior* first = Dialog();
    ASSERT_NE(first, nullptr);
    // A second tap while the question is up opens nothing more.
    Driver().Click(kClickerWindowName, "buttonIncreaseMultiplier");
    Driver().Click(kClickerWindowName, "buttonBuyBooster");
    Frame();
    int dialogs = 0;
    for (Node* node : Driver().OpenWindows()) dialogs += node->GetBehavior<TwoChoiceDialogBehavior>() != nullptr;
    EXPECT_EQ(dialogs, 1);
    Driver().Click("TwoChoiceDialog", "buttonYes");
    Frames(5);
    EXPECT_EQ(MoneyNow(), 600);
    EXPECT_EQ(Persistence().Multiplier(), 2);
    EXPECT_EQ(page.PriceIncreaseMultiplier(), 900);
    EXPECT_EQ(Read("multiplierCounter"), FillPlaceholder("MultiplierCounter", "x2", 0));
    // Short of money: the no-money message and no question.
    Driver().Click(kClickerWindowName, "buttonIncreaseMultiplier");
    Frame();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(NoMoneyShown());
}

// A clicker window that comes up while an earlier question is still waiting (its window went,
// the question stayed) asks nothing more until that question is answered.
TEST_F(ClickerWindowTest, PurchaseTapsAreIgnoredWhileAnyQuestionIsUp) {
    ClickerBehavior& page = Open(10'000);
    // Opened past the page, so the page has no dialog of its own and must notice the foreign one.
    // The money would cover both purchases.
    Interface().Windows().OpenTwoChoiceDialogWindow("IncreaseMultiplierTitle", "", "Yes", "No", {}, {});
    Frame();
    page.IncreaseMultiplier();
    page.BuyBooster();
    Frame();
    EXPECT_FALSE(page.confirmationDialog);
    int dialogs = 0;
    for (Node* node : Driver().OpenWindows()) dialogs += node->GetBehavior<TwoChoiceDialogBehavior>() != nullptr;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(MoneyNow(), 10'000);
}

// The money is looked at again when the player says yes: wages paid in between must not buy
// the purchase on credit.
TEST_F(ClickerWindowTest, ConfirmationWithTooLittleMoneyLeftChargesNothing) {
    for (const bool booster : {false, true}) {
        SCOPED_TRACE(booster ? "booster" : "multiplier");
        // Ends the city of the previous round before Open stores and starts a new one.
        scene.reset();
        // Enough for the one asked for (booster 600, multiplier 400), until 200 go.
        const std::int64_t money = booster ? 700 : 450;
        Open(money);
        Driver().Click(kClickerWindowName, booster ? "buttonBuyBooster" : "buttonIncreaseMultiplier");
        Frame();
        ASSERT_NE(Dialog(), nullptr);
        // Leaves 500 of the 600 a booster costs, or 250 of the 400 for the multiplier, while the
        // question is still open.
        Money().SubtractMoney(200, true);
        Driver().Click("TwoChoiceDialog", "buttonYes");
        Frames(5);
        EXPECT_EQ(MoneyNow(), money - 200);
        EXPECT_EQ(Persistence().Multiplier(), 1);
        EXPECT_EQ(Persistence().BoosterTimeLeft(), 0);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_TRUE(NoMoneyShown());
    }
}

// Taps are counted in spans of 10 seconds and compared after three of them. At 29 seconds the
// window is still there; the next 20 frames pass the 30 second mark, where the counts 100, 100,
// 100 are equal and close it.
TEST_F(ClickerWindowTest, SteadyTappingClosesTheWindowAfterThreeEqualSpans) {
    Open();
    // One tap every frame: 100 taps in each 10-second span.
    for (int frame = 0; frame < 290; ++frame) {
        Tap();
        Frame();
    }
    EXPECT_TRUE(Shown(kClickerWindowName));
    for (int frame = 0; frame < 20; ++frame) {
        Tap();
        Frame();
    }
    // Gives the closing window time to leave the screen.
    Frames(10);
    EXPECT_FALSE(Shown(kClickerWindowName));
}

// Unequal counts pass the first look, but the watch starts over after a pause. Three spans without
// a tap count as equal too (0, 0, 0), so a window left alone closes at the second look.
TEST_F(ClickerWindowTest, UnevenTappingKeepsTheWindowOpenUntilTheNextLook) {
    Open();
    for (int frame = 0; frame < 100; ++frame) {
        Tap();
        Frame();
    }
    Frames(250);  // the first look (100, 0, 0) at 30 s and half the pause
    EXPECT_TRUE(Shown(kClickerWindowName));
    Frames(460);  // the rest of the pause and three untouched spans
    EXPECT_FALSE(Shown(kClickerWindowName));
}

// Switching tabs removes the old page instead of hiding it, while the window node stays the same,
// so its pointer can be kept but a page reference cannot. Coming back builds a page that takes
// taps again.
TEST_F(ClickerWindowTest, TabsSwapThePagesAndTheOpportunitiesPageIsAnEmptyFrame) {
    Open();
    Node* window = Driver().FindWindow(kClickerWindowName);
    ASSERT_TRUE(Driver().Click(kClickerWindowName, "buttonOpportunities"));
    Frames(2);
    EXPECT_NE(window->FindDescendant(kOpportunitiesPageName), nullptr);
    EXPECT_EQ(window->FindDescendant(kClickingPageName), nullptr);
    EXPECT_FALSE(Logged(LogLevel::Error, "Opportunit"));
    EXPECT_FALSE(Logged(LogLevel::Error, "Clicker"));
    ASSERT_TRUE(Driver().Click(kClickerWindowName, "buttonClicking"));
    Frames(2);
    ASSERT_NE(window->FindDescendant(kClickingPageName), nullptr);
    EXPECT_TRUE(Tap());
    EXPECT_EQ(MoneyNow(), 1);
}

TEST_F(ClickerWindowTest, TheSpaceKeyTapsTheClickerOnlyWhenItIsOnTop) {
    // Enough for a booster, so that the button below brings up the question and not the no-money
    // message.
    Open(5'000);
    EXPECT_TRUE(TapClicker(Interface()));
    EXPECT_EQ(MoneyNow(), 5'001);
    Driver().Click(kClickerWindowName, "buttonBuyBooster");
    Frame();
    EXPECT_FALSE(TapClicker(Interface()));
    EXPECT_EQ(MoneyNow(), 5'001);
}

TEST_F(ClickerWindowTest, TheTapPlaysTheTapSound) {
    struct Recorder final : SoundEffects {
        void Play(const std::string& path) override { played.push_back(path); }
        std::vector<std::string> played;
    } sounds;
    StoreCity();
    Start();
    // The city exists only after Start, and the recorder has to be registered before the tap it
    // should hear.
    City().GetServices().Register<SoundEffects>(&sounds);
    OpenAgain();
    Tap();
    EXPECT_EQ(sounds.played, std::vector<std::string>{std::string(kTapSoundPath)});
    // The recorder is a local that dies before the fixture's city, so the city must not keep a
    // pointer to it.
    City().GetServices().Unregister<SoundEffects>(&sounds);
}

// Exactly 10,000,000 taps are still accepted and one more is not. Lowering the count to 5 before
// setting the flag shows that the flag is enough alone.
TEST_F(ClickerWindowTest, CheaterByFlagOrByMoreThanTenMillionTaps) {
    StoreCity();
    StoreValue(kTimesClickedKey, SaveValueData{std::int32_t{10'000'000}}, ConflictPolicy::Highest);
    Start();
    EXPECT_FALSE(Persistence().IsCheater());
    OpenAgain();
    Tap();
    EXPECT_EQ(Persistence().TimesClicked(), 10'000'001);
    EXPECT_TRUE(Persistence().IsCheater());
    Persistence().SetTimesClicked(5);
    Persistence().SetCaughtCheating(true);
    EXPECT_TRUE(Persistence().IsCheater());
}

// A multiplier outside 1 to 1,000,000 falls back to 1 rather than to the nearest limit, so
// 1,000,001 also becomes 1. A negative tap count becomes 0, but one above ten million is kept. Bad
// values cause warnings and do not make the load fail.
TEST_F(ClickerWindowTest, StoredValuesOutOfRangeAreReadAsTheirDefaults) {
    struct Case {
        std::int32_t multiplier;
        std::int32_t timesClicked;
        std::int32_t expectedMultiplier;
        std::int32_t expectedTimes;
    };
    for (const Case& c : {Case{-4, 12, 1, 12}, Case{0, -1, 1, 0}, Case{1'000'001, 3, 1, 3},
                          Case{1'000'000, 10'000'001, 1'000'000, 10'000'001}}) {
        SCOPED_TRACE(c.multiplier);
        scene.reset();
        // Removes what the previous case stored, so each round loads its own values alone.
        saveStore.DeleteAll();
        StoreCity();
        StoreValue(kClickerMultiplierKey, SaveValueData{c.multiplier}, ConflictPolicy::Highest);
        StoreValue(kTimesClickedKey, SaveValueData{c.timesClicked}, ConflictPolicy::Highest);
        Start();
        EXPECT_FALSE(Persistence().LoadFailed());
        EXPECT_EQ(Persistence().Multiplier(), c.expectedMultiplier);
        EXPECT_EQ(Persistence().TimesClicked(), c.expectedTimes);
    }
    EXPECT_TRUE(Logged(LogLevel::Warning, "Stored clickerMultiplier -4 is out of range"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "Stored timesClicked -1 is negative"));
}

// At a multiplier of 1,000,000 the price is 100 × 1,000,001², far beyond 32 bits. The successor of
// the largest 32-bit multiplier must likewise come out as a 64-bit value instead of overflowing.
TEST(ClickerRule, PricesGrowWithTheMultiplier) {
    EXPECT_EQ(Clicker::PriceIncreaseMultiplier(1), 400);
    EXPECT_EQ(Clicker::PriceIncreaseMultiplier(2), 900);
    EXPECT_EQ(Clicker::PriceIncreaseMultiplier(9), 10'000);
    EXPECT_EQ(Clicker::PriceIncreaseMultiplier(1'000'000), 100'000'200'000'100);
    EXPECT_EQ(Clicker::PriceBooster(3), 1'800);
    EXPECT_EQ(Clicker::NewMultiplier(std::numeric_limits<std::int32_t>::max()), 2'147'483'648LL);
}

}  // namespace
}  // namespace bm::ui
