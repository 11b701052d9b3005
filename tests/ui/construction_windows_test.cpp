// The real-estate window and the window of an upgrade in progress, on fakes.
#include "ui/building_window_templates.h"
#include "ui/real_estate_window_behavior.h"
#include "ui/right_to_left.h"
#include "ui/text_metrics.h"
#include "ui/upgrade_window_behavior.h"

#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace bm::ui {
namespace {

// Each test opens its windows through the manager, changes game.buildings afterwards and lets
// frames pass, so what it checks is how a window follows facts that change beneath it. A fixture
// frame lasts a tenth of a second, which all the frame counts below rely on.
struct ConstructionWindowsTest : ::testing::Test, test::UiFixture {
    ConstructionWindowsTest() {
        ui::BuildingWindowFacts flats{"Sunny Flats", "RealEstate", 120};
        flats.level = 2;
        flats.tenants = 3;
        flats.maxTenants = 10;
        game.buildings["plot7"] = flats;
        ui::BuildingWindowFacts tower{"Tall Tower", "RealEstate", 0};
        // The time left must not be zero: zero is the end of an upgrade, and the window would
        // close at its next count.
        tower.upgradeTimeRemaining = 125;
        game.buildings["plot3"] = tower;
        RegisterBuildingWindowTemplates(Manager());
    }
    // The returned reference belongs to the window, so tests that let the window slide away look
    // at the container afterwards. The check is an EXPECT because a fatal assertion can only stand
    // in a function returning void.
    UpgradeWindowBehavior& OpenUpgradeWindow(const std::string& plotId = "plot3") {
        Node* node = Manager().OpenUpgradeWindow(plotId);
        EXPECT_NE(node, nullptr);
        return *node->GetBehavior<UpgradeWindowBehavior>();
    }
};

TEST_F(ConstructionWindowsTest, TheRealEstateWindowShowsNameLevelTenantsAndBalance) {
    Node* node = Manager().OpenRealEstateWindow("plot7");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Name(), kRealEstateWindowName);
    Frame();
    auto& window = *node->GetBehavior<RealEstateWindowBehavior>();
    EXPECT_EQ(window.plotId, "plot7");
    EXPECT_EQ(window.textName->GetText(), "Sunny Flats");
    EXPECT_EQ(window.textLevel->GetText(), "2");
    EXPECT_EQ(window.textTenants->GetText(), "3/10");
    // A positive balance is written with its sign before the currency, so 120 becomes "+$120".
    EXPECT_EQ(window.textFinancialBalance->GetText(), "+$120");
    // Comparing the whole list also catches a second event or the same one sent twice.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"opened_realestate_window"}));
}

TEST_F(ConstructionWindowsTest, TheUpgradeWindowCountsDownAndClosesWhenTheUpgradeEnds) {
    UpgradeWindowBehavior& window = OpenUpgradeWindow();
    // Filled by its opener, before its first frame.
    EXPECT_EQ(window.textName->GetText(), "Tall Tower");
    EXPECT_EQ(window.textTimeCounter->GetText(), "125");
    Frame();
    EXPECT_TRUE(Manager().GetCameraLock().locked);
    // Only the game's record changes here; the text stays stale until the window's next count
    // reads it.
    game.buildings["plot3"].upgradeTimeRemaining = 60;
    // With the frame above this makes four frames, 0.4 s, just short of the half second. The two
    // frames after it bring the total to 0.6 s, past the first count.
    Frames(3);
    EXPECT_EQ(window.textTimeCounter->GetText(), "125") << "the counter runs every half second";
    Frames(2);
    EXPECT_EQ(window.textTimeCounter->GetText(), "60");
    // Zero closes the window by itself, without a click. Five frames are half a second and so
    // reach the next count.
    game.buildings["plot3"].upgradeTimeRemaining = 0;
    Frames(5);
    EXPECT_TRUE(window.IsClosing());
    // The camera is already free while the window still reports that it is closing; the lock does
    // not wait for the node to be removed.
    EXPECT_FALSE(Manager().GetCameraLock().locked);
    Frames(6);
    EXPECT_TRUE(container.Children().empty());
}

// A longer time takes the room it needs in its row, at the row's text size, rather than
// shrinking into the width the first time had.
TEST_F(ConstructionWindowsTest, TheUpgradeTimeWidensItsValueAsItGrows) {
    UpgradeWindowBehavior& window = OpenUpgradeWindow();
    Frame();
    game.buildings["plot3"].upgradeTimeRemaining = 99'999'999;
    // Six frames, 0.6 s, are sure to contain a count whatever part of the half second has already
    // passed.
    Frames(6);
    // Fatal, because the widths below prove nothing while the short first text is still shown.
    ASSERT_EQ(window.textTimeCounter->GetText(), "99999999");
    const float wanted = PreferredWidth(*window.textTimeCounter, nullptr);
    EXPECT_FLOAT_EQ(Width(window.textTimeCounter->GetNode()), wanted);
    const Node& row = *window.textTimeCounter->GetNode().Parent();
    // The label gives up the value's width plus a fixed 20 units: a value wanting 90 units would
    // put the label's right offset at -110.
    EXPECT_FLOAT_EQ(OffsetMax(row).x, -20.0f - wanted) << "the label makes room";
}

// The bar fills with the share of the upgrade's time that has passed; mirrored, from the right.
TEST_F(ConstructionWindowsTest, TheUpgradeBarFillsWithThePassedShareOfItsTime) {
    // Set before opening, because the opener fills the bar and the first checks run without any
    // frame.
    game.buildings["plot3"].upgradeProgress = 0.25;
    UpgradeWindowBehavior& window = OpenUpgradeWindow();
    ASSERT_NE(window.upgradeProgressFill, nullptr);
    EXPECT_FLOAT_EQ(window.upgradeProgressFill->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(window.upgradeProgressFill->anchorMax.x, 0.25f);
    // Mirroring swaps the anchors about the middle: a fill from 0 to 0.25 becomes one from 0.75 to
    // 1.
    AdaptForRightToLeft(window.GetNode());
    EXPECT_FLOAT_EQ(window.upgradeProgressFill->anchorMin.x, 0.75f);
    Frame();
    // A count after mirroring has to move the left anchor and leave the right one at 1. Writing
    // the unmirrored 0 to 0.5 would let the bar jump to the other side.
    game.buildings["plot3"].upgradeProgress = 0.5;
    Frames(6);
    EXPECT_FLOAT_EQ(window.upgradeProgressFill->anchorMin.x, 0.5f);
    EXPECT_FLOAT_EQ(window.upgradeProgressFill->anchorMax.x, 1.0f);
}

// Mirrored, the value keeps standing on the label's left when a longer time widens it.
TEST_F(ConstructionWindowsTest, AMirroredUpgradeTimeWidensToTheLeft) {
    UpgradeWindowBehavior& window = OpenUpgradeWindow();
    // Mirrored while the short time is still shown, so the later widening has to respect the new
    // direction by itself.
    AdaptForRightToLeft(window.GetNode());
    Frame();
    game.buildings["plot3"].upgradeTimeRemaining = 99'999'999;
    Frames(6);
    const float wanted = PreferredWidth(*window.textTimeCounter, nullptr);
    const Node& row = *window.textTimeCounter->GetNode().Parent();
    EXPECT_FLOAT_EQ(OffsetMin(row).x, 20.0f + wanted) << "the label makes room on its left";
    EXPECT_FLOAT_EQ(OffsetMax(row).x, -20.0f);
    // The rectangle is relative to the label, so a negative right edge lies outside it on the
    // left. With the label's offset at 20 + wanted and a gap of 10, the value begins 10 units from
    // where that offset is measured.
    const Rect value = LocalRect(window.textTimeCounter->GetNode());
    EXPECT_FLOAT_EQ(value.x + value.width, -10.0f) << "the value ends 10 units left of the label";
}

TEST_F(ConstructionWindowsTest, WithoutARewardedVideoTheSkipButtonIsOff) {
    UpgradeWindowBehavior& window = OpenUpgradeWindow();
    Frame();
    EXPECT_FALSE(window.skipWaitingTimeButton->interactable);
    // A button that is not interactable reports the click as refused and runs no action, so no
    // video starts.
    EXPECT_FALSE(window.skipWaitingTimeButton->Click());
    EXPECT_EQ(advertising.shown, 0);
}

TEST_F(ConstructionWindowsTest, AWatchedVideoFinishesTheUpgradeOnceAndOpensTheBuildingsWindow) {
    advertising.available = true;
    UpgradeWindowBehavior& window = OpenUpgradeWindow();
    Frame();
    // The click only starts the video. The upgrade hangs on the reward callback, which may come
    // much later or not at all.
    ASSERT_TRUE(window.skipWaitingTimeButton->Click());
    EXPECT_EQ(advertising.shown, 1);
    EXPECT_TRUE(game.upgraded.empty()) << "nothing before the reward";
    advertising.GrantReward();
    EXPECT_EQ(game.upgraded, (std::vector<std::string>{"plot3"}));
    EXPECT_TRUE(window.GetNode().IsDestroyed()) << "removed without sliding";
    EXPECT_FALSE(Manager().GetCameraLock().locked);
    EXPECT_EQ(game.defaultWindows, (std::vector<std::pair<std::string, bool>>{{"plot3", true}}));
    // A reward granted twice gives no second level.
    advertising.GrantReward();
    // The callback can still be called after its window was destroyed, so the upgrade must be tied
    // to the first grant and not to the number of calls.
    EXPECT_EQ(game.upgraded.size(), 1u);
}

TEST_F(ConstructionWindowsTest, AVideoRewardAfterTheUpgradeEndedByItselfGivesNoSecondLevel) {
    advertising.available = true;
    UpgradeWindowBehavior& window = OpenUpgradeWindow();
    Frame();
    window.skipWaitingTimeButton->Click();
    game.buildings["plot3"].upgradeTimeRemaining = 0;
    // One second covers the wait for the next count, at most half a second, and the quarter second
    // of the slide.
    Frames(10);
    ASSERT_TRUE(container.Children().empty());
    advertising.GrantReward();
    EXPECT_TRUE(game.upgraded.empty());
    // One entry in all: the upgrade's own end and the late reward together open the building's
    // window once.
    EXPECT_EQ(game.defaultWindows, (std::vector<std::pair<std::string, bool>>{{"plot3", true}}));
}

TEST_F(ConstructionWindowsTest, BuildingsNamedAfterTheirKindHideTheNameInTheUpgradeWindow) {
    // The kind is what sets this building apart from plot3, whose name can be edited. It still
    // needs time left, or the window would close instead of showing anything.
    ui::BuildingWindowFacts headquarters{"Company headquarters", "CompanyHQ", 0};
    headquarters.upgradeTimeRemaining = 50;
    game.buildings["plot9"] = headquarters;
    UpgradeWindowBehavior& window = OpenUpgradeWindow("plot9");
    Frame();
    EXPECT_FALSE(window.textName->GetNode().IsActiveSelf());
    EXPECT_FALSE(window.buttonEditName->GetNode().IsActiveSelf());
}

TEST_F(ConstructionWindowsTest, AnUpgradeWindowWhoseRecordIsGoneClosesWithoutAnError) {
    OpenUpgradeWindow();
    Frame();
    game.buildings.erase("plot3");
    // The next count (after half a second) closes it; the slide takes a quarter.
    Frames(10);
    EXPECT_TRUE(container.Children().empty());
    // A missing record counts as an ordinary reason to close, so the failed lookup must not be
    // logged as an error.
    EXPECT_FALSE(logCapture.Contains(LogLevel::Error, "BuildingProperties"));
    // Opened for a plot that has none: it goes on its first frame.
    OpenUpgradeWindow("nowhere");
    Frame();
    EXPECT_TRUE(container.Children().empty());
}

TEST_F(ConstructionWindowsTest, RenamingInTheUpgradeWindowRefusesNamesThatWouldBreakTheSave) {
    UpgradeWindowBehavior& window = OpenUpgradeWindow();
    Frame();
    window.buttonEditName->Click();
    EXPECT_TRUE(window.changeName->GetNode().IsActiveSelf());
    EXPECT_EQ(window.changeName->GetText(), "Tall Tower");
    window.changeName->Type("TowerbreakJsonX");
    // A refusal has three signs: the call returns false, the field is marked invalid, and no
    // rename reaches the game.
    EXPECT_FALSE(window.ConfirmNameEdit());
    EXPECT_TRUE(window.changeName->invalid);
    EXPECT_TRUE(game.renames.empty());
    // A name that is too long is shortened, not refused: 80 letters arrive as 64, in the game and
    // in the window's title alike.
    window.changeName->Type(std::string(80, 'a'));
    window.buttonConfirmNameEdit->Click();
    EXPECT_EQ(game.renames, (std::vector<std::string>{std::string(64, 'a')}));
    EXPECT_EQ(window.textName->GetText(), std::string(64, 'a'));
}

}  // namespace
}  // namespace bm::ui
