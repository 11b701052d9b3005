// Upgrading and demolishing from a building's window: the confirmations, the money paths and
// what a second tap, a missing record or a closed window do.
#include "ui/building_window_behavior.h"
#include "ui/building_window_templates.h"
#include "ui/player_message.h"
#include "ui/real_estate_window_behavior.h"
#include "ui/two_choice_dialog_behavior.h"

#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace bm::ui {
namespace {

// One building on plot7 at level 2, with an upgrade price of 3000 and 5000 in hand. The fake game
// records charges, upgrades, demolitions and default windows opened, so the tests can check how
// often each happened and not just the end result.
struct PurchaseTest : ::testing::Test, test::UiFixture {
    PurchaseTest() {
        ui::BuildingWindowFacts flats{"Sunny Flats", "RealEstate", 120};
        flats.level = 2;
        flats.tenants = 3;
        flats.maxTenants = 10;
        game.buildings["plot7"] = flats;
        // At the highest level or not, whether the next level fits the plot, and the price.
        game.upgrades["plot7"] = {false, true, 3000};
        game.money = 5000;
        // The amount takes the place of <var>. Keys without an entry here come back in angle
        // brackets, which is why the tests expect texts such as "<Yes>".
        texts.translations["UpgradeBuildingMessage"] = "Upgrade for <var>?";
        texts.translations["NoMoneyDescription"] = "You need <var> more.";
        // The templates have to be registered before a test opens its first window.
        RegisterBuildingWindowTemplates(Manager());
        // The city view's default window of a real-estate building is its real-estate window.
        game.onOpenDefaultWindow = [this](const std::string& plotId, bool allow) {
            Manager().OpenRealEstateWindow(plotId, allow);
        };
    }

    RealEstateWindowBehavior& OpenWindow() {
        Node* node = Manager().OpenRealEstateWindow("plot7");
        EXPECT_NE(node, nullptr);
        // The window fills during its first frame, so callers get it ready to read. The reference
        // is good only while the window exists.
        Frame();
        return *node->GetBehavior<RealEstateWindowBehavior>();
    }
    // The dialogs in the container that have not begun to close, in order.
    std::vector<TwoChoiceDialogBehavior*> ShownDialogs() const {
        std::vector<TwoChoiceDialogBehavior*> dialogs;
        for (const auto& child : container.Children()) {
            auto* dialog = child->GetBehavior<TwoChoiceDialogBehavior>();
            // A closing dialog is still a child of the container while it slides out, so it has to
            // be filtered out for the tests to count what the player can still answer.
            if (dialog != nullptr && !child->IsDestroyed() && !dialog->IsClosing()) dialogs.push_back(dialog);
        }
        return dialogs;
    }
    // Filters in the same way as ShownDialogs, so a window on its way out and its reopened
    // successor are not counted as two.
    std::vector<RealEstateWindowBehavior*> ShownWindows() const {
        std::vector<RealEstateWindowBehavior*> windows;
        for (const auto& child : container.Children()) {
            auto* window = child->GetBehavior<RealEstateWindowBehavior>();
            if (window != nullptr && !child->IsDestroyed() && !window->IsClosing()) windows.push_back(window);
        }
        return windows;
    }
};

TEST_F(PurchaseTest, AnUpgradeIsChargedOnceAndTheWindowComesBackOnceTheOldOneIsGone) {
    RealEstateWindowBehavior& window = OpenWindow();
    ASSERT_TRUE(window.buttonUpgrade->Click());
    ASSERT_EQ(ShownDialogs().size(), 1u);
    TwoChoiceDialogBehavior& dialog = *ShownDialogs().front();
    EXPECT_EQ(dialog.textTitle->GetText(), "<UpgradeBuildingTitle>");
    EXPECT_EQ(dialog.textQuestion->GetText(), "Upgrade for $3000?");
    EXPECT_EQ(dialog.buttonYes->Caption()->GetText(), "<Yes>");
    EXPECT_EQ(dialog.buttonNo->Caption()->GetText(), "<No>");
    Frame();

    dialog.buttonYes->Click();
    // The dialog is still on screen while it slides out: a second tap must not pay again.
    dialog.buttonYes->Click();
    // A third attempt, past the button and straight at the operation. The guard has to be in the
    // window itself and not just in the dialog.
    window.UpgradeConfirmed();
    EXPECT_EQ(game.charges, (std::vector<std::int64_t>{3000}));
    // 5000 less one charge of 3000.
    EXPECT_EQ(game.money, 2000);
    EXPECT_EQ(game.upgraded, (std::vector<std::string>{"plot7"}));
    EXPECT_EQ(game.buildings["plot7"].level, 3);
    EXPECT_TRUE(window.IsClosing());
    EXPECT_TRUE(dialog.IsClosing());
    EXPECT_TRUE(game.defaultWindows.empty()) << "reopened while the old window still counts as open";

    // Enough frames for the old window to go. The default window is requested once, with false as
    // its flag, and the new window reads level 3 from the record.
    Frames(5);
    ASSERT_EQ(game.defaultWindows, (std::vector<std::pair<std::string, bool>>{{"plot7", false}}));
    ASSERT_EQ(ShownWindows().size(), 1u);
    Frame();
    EXPECT_EQ(ShownWindows().front()->textLevel->GetText(), "3");
    EXPECT_EQ(game.charges.size(), 1u);
}

// The price is 3000 and there is 1000, so the message has to name 2000. The dialog and the window
// stay open, which lets the player confirm again once the money is there.
TEST_F(PurchaseTest, ShortOfMoneyTheMessageNamesTheMissingAmountAndNothingIsCharged) {
    game.money = 1000;
    RealEstateWindowBehavior& window = OpenWindow();
    window.buttonUpgrade->Click();
    TwoChoiceDialogBehavior& dialog = *ShownDialogs().at(0);
    dialog.buttonYes->Click();
    EXPECT_TRUE(game.charges.empty());
    EXPECT_TRUE(game.upgraded.empty());
    PlayerMessageWithButton& message = Manager().GetPlayerMessageWithButton();
    EXPECT_EQ(message.textTitle->GetText(), "<NoMoneyTitle>");
    EXPECT_EQ(message.textDescription->GetText(), "You need $2000 more.");
    // The desktop has no rewarded video: the message's button stays unusable.
    EXPECT_FALSE(message.button->interactable);
    EXPECT_FALSE(dialog.IsClosing());
    EXPECT_FALSE(window.IsClosing());

    // With the money the same dialog goes through.
    game.money = 3000;
    // Exactly the price is enough, and the balance ends at 0.
    dialog.buttonYes->Click();
    EXPECT_EQ(game.charges, (std::vector<std::int64_t>{3000}));
    EXPECT_EQ(game.money, 0);
}

// Lack of space is reported in a dialog of its own with a single button, before any question about
// money.
TEST_F(PurchaseTest, NoConfirmationNorChargeWhenTheNextLevelDoesNotFit) {
    game.upgrades["plot7"].nextLevelFitsPlot = false;
    RealEstateWindowBehavior& window = OpenWindow();
    // Still tappable, drawn as disabled.
    EXPECT_TRUE(window.buttonUpgrade->interactable);
    EXPECT_EQ(window.buttonUpgrade->colors.normalColor, window.buttonUpgrade->colors.disabledColor);
    window.buttonUpgrade->Click();
    // The second tap must not put another dialog on top of the first.
    window.buttonUpgrade->Click();
    ASSERT_EQ(ShownDialogs().size(), 1u);
    TwoChoiceDialogBehavior& noSpace = *ShownDialogs().front();
    EXPECT_EQ(noSpace.textTitle->GetText(), "<UpgradeBuildingNoSpaceTitle>");
    EXPECT_FALSE(noSpace.buttonYes->GetNode().IsActiveSelf());
    EXPECT_EQ(noSpace.buttonUniversal->Caption()->GetText(), "<UpgradeBuildingNoSpaceButton>");

    // Closing everything leaves the no-space dialog; its own button still closes it after the
    // window is gone.
    window.CloseAllWindows();
    EXPECT_FALSE(noSpace.IsClosing());
    // The dialog outlives the window that opened it, so its button must work without that window.
    Frames(6);
    EXPECT_TRUE(ShownWindows().empty());
    noSpace.buttonUniversal->Click();
    EXPECT_TRUE(noSpace.IsClosing());
    Frames(6);
    EXPECT_TRUE(container.Children().empty());
    EXPECT_TRUE(game.charges.empty());
}

TEST_F(PurchaseTest, AtTheHighestLevelNothingIsOfferedOrSold) {
    game.upgrades["plot7"] = {true, true, 0};
    RealEstateWindowBehavior& window = OpenWindow();
    EXPECT_FALSE(window.buttonUpgrade->interactable);
    // Click returns false because the button is not interactable.
    EXPECT_FALSE(window.buttonUpgrade->Click());
    // Other views call the operations directly.
    window.Upgrade();
    EXPECT_TRUE(ShownDialogs().empty());
    // Skips the dialog altogether: the confirmation has to check the highest level itself, since a
    // price of 0 would not stop it for lack of money.
    window.UpgradeConfirmed();
    EXPECT_TRUE(game.upgraded.empty());
    EXPECT_TRUE(game.charges.empty());
}

// Goes through the question twice, first answered with No, which closes the dialog alone, then
// with Yes tapped twice.
TEST_F(PurchaseTest, DemolitionAsksFirstAndRemovesTheBuildingOnce) {
    RealEstateWindowBehavior& window = OpenWindow();
    ASSERT_TRUE(window.buttonDemolish->Click());
    TwoChoiceDialogBehavior& refused = *ShownDialogs().at(0);
    EXPECT_EQ(refused.textTitle->GetText(), "<DemolishBuildingTitle>");
    EXPECT_EQ(refused.textQuestion->GetText(), "<DemolishBuildingMessage>");
    refused.buttonNo->Click();
    EXPECT_TRUE(refused.IsClosing());
    EXPECT_FALSE(window.IsClosing());
    // Lets the refused dialog slide out before the question is asked again.
    Frames(6);

    window.buttonDemolish->Click();
    TwoChoiceDialogBehavior& confirmed = *ShownDialogs().at(0);
    confirmed.buttonYes->Click();
    confirmed.buttonYes->Click();
    EXPECT_EQ(game.demolished, (std::vector<std::string>{"plot7"}));
    // Demolition neither costs nor returns money.
    EXPECT_EQ(game.money, 5000);
    EXPECT_TRUE(window.IsClosing());
    EXPECT_TRUE(confirmed.IsClosing());
    Frames(6);
    EXPECT_TRUE(container.Children().empty());
    // Unlike an upgrade, a demolition must not bring the window back, as there is no building left
    // to show.
    EXPECT_TRUE(game.defaultWindows.empty());
}

// Takes the record away under an open window. Upgrading then offers no dialog, while demolishing
// still asks, and Yes closes the window without a charge.
TEST_F(PurchaseTest, AWindowWhoseRecordIsGoneOffersNothingAndCrashesNothing) {
    RealEstateWindowBehavior& window = OpenWindow();
    game.buildings.erase("plot7");
    window.buttonUpgrade->Click();
    EXPECT_TRUE(ShownDialogs().empty());
    window.buttonDemolish->Click();
    ShownDialogs().at(0)->buttonYes->Click();
    EXPECT_TRUE(window.IsClosing());
    EXPECT_TRUE(game.charges.empty());

    // Opened for a plot without a record: the window shows, without building facts.
    Frames(6);
    Node* again = Manager().OpenRealEstateWindow("plot7");
    ASSERT_NE(again, nullptr);
    // Leaves just the lines of the coming frame, in which the new window would look for the
    // missing record.
    logCapture.Clear();
    Frame();
    EXPECT_EQ(again->GetBehavior<RealEstateWindowBehavior>()->textTenants->GetText(), "");
    EXPECT_FALSE(logCapture.Contains(LogLevel::Error, "BuildingProperties"));
}

// A dialog can outlast its window in two ways, and both are tried: the window is still sliding
// out, or it is gone completely. In either case Yes closes the dialog and has no effect on the
// building or the money.
TEST_F(PurchaseTest, TheDialogsOfAWindowClosedMeanwhileOnlyClose) {
    RealEstateWindowBehavior& window = OpenWindow();
    window.buttonUpgrade->Click();
    TwoChoiceDialogBehavior& sliding = *ShownDialogs().at(0);
    // The player closes the window itself (its own button) and the dialog stays.
    window.CloseWindow();
    sliding.buttonYes->Click();
    EXPECT_TRUE(sliding.IsClosing());
    Frames(6);
    ASSERT_TRUE(ShownWindows().empty());

    // The same once the window is gone altogether.
    Node* again = Manager().OpenRealEstateWindow("plot7");
    ASSERT_NE(again, nullptr);
    Frame();
    // Called directly, as another view might do, to get the question without a tap on the button.
    again->GetBehavior<RealEstateWindowBehavior>()->DemolishBuilding();
    TwoChoiceDialogBehavior& left = *ShownDialogs().at(0);
    again->GetBehavior<RealEstateWindowBehavior>()->CloseWindow();
    Frames(6);
    // The window was removed during the frames above, so the answer must not reach for it.
    left.buttonYes->Click();
    EXPECT_TRUE(left.IsClosing());
    EXPECT_TRUE(game.charges.empty());
    EXPECT_TRUE(game.demolished.empty());
}

// At quality 0 there is no slide, so the old window is destroyed and the new one opened within the
// tap itself. No frame is run before the checks, which proves that the reopening does not wait for
// one.
TEST_F(PurchaseTest, AtTheLowestQualityTheUpgradedWindowReopensAtOnce) {
    SetQuality(0);
    RealEstateWindowBehavior& window = OpenWindow();
    window.buttonUpgrade->Click();
    ShownDialogs().at(0)->buttonYes->Click();
    EXPECT_TRUE(window.GetNode().IsDestroyed());
    EXPECT_EQ(game.defaultWindows, (std::vector<std::pair<std::string, bool>>{{"plot7", false}}));
    EXPECT_EQ(ShownWindows().size(), 1u);
    EXPECT_FALSE(Manager().GetCameraLock().locked) << "the reopened window locks the camera on its first frame";
    // The first frame of the reopened window is what takes the camera lock again.
    Frame();
    EXPECT_TRUE(Manager().GetCameraLock().locked);
}

}  // namespace
}  // namespace bm::ui
