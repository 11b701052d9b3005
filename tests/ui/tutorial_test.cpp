// The tutorial over a first launch: all eight steps with their markings, the first suburb's
// price, and the conditions that end the steps.
#include "cityview/plot_behavior.h"
#include "cli/play_script.h"
#include "economy/building_prefab_properties.h"
#include "ui/building_list_view_behavior.h"
#include "ui/text_placeholders.h"
#include "ui/tutorial_manager.h"
#include "ui/welcome_screens.h"

#include "first_launch_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace bm::ui {
namespace {

// Drives the tutorial through play scripts, as a player would, and reads the resulting state
// straight from the city's objects.
struct TutorialTest : ::testing::Test, test::FirstLaunchWorld {
    void Play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        cli::PlayScript play(
            City(),
            [this](double seconds) {
                // Long waits are cut into frames of at most 0.125 s, so checks that run on a timer
                // get their turns: 0.3 s becomes frames of 0.125, 0.125 and 0.05 s. The 1e-9 bound
                // keeps a rounding remainder from adding one more frame.
                for (; seconds > 1e-9; seconds -= 0.125) Frame(seconds < 0.125 ? seconds : 0.125);
            },
            out, err);
        // A failed assertion leaves only this helper, not the test that called it; the script's
        // own error text goes into the report.
        ASSERT_EQ(play.Run(in), 0) << err.str();
    }
    // A new player founds "Ash Creek" and the tutorial begins.
    void Found() {
        Start();
        Play("wait 1\nclick WelcomeScreen1/buttonContinue\nwait 1\ntype WelcomeScreen2/cityNameInput Ash Creek\n"
             "point WelcomeScreen2/worldMap 0.5 0.5\nclick WelcomeScreen2/buttonContinue\nwait 1\n");
    }
    // The lookup result is dereferenced unchecked, so the city must have been started first.
    TutorialManager& Tutorial() { return *TutorialManager::FindTutorialManager(City()); }
    std::optional<Step> StepNow() { return Tutorial().CurrentStep(); }
    PlotMarking Marking(const std::string& plot) { return Hub().GetPlotById(plot)->Marking(); }
    Color ButtonColor(std::string_view item) {
        return Interface().GetMenu()->GetNode().FindChild(item)->GetBehavior<Button>()->colors.normalColor;
    }
    std::string InstructionText() { return Driver().ReadText(kTutorialInstructionName, "textInstruction"); }
};

TEST_F(TutorialTest, ANewPlayerIsLedThroughAllEightSteps) {
    Found();
    ASSERT_TRUE(Tutorial().tutorialRunning);
    EXPECT_EQ(StepNow(), Step::openClickerBuilding);
    EXPECT_EQ(Marking("Clicker"), PlotMarking::Tutorial);
    EXPECT_TRUE(Interface().FindBuildingListView().disabled);
    // Taken before any step has marked a button; later comparisons with it show that a marking was
    // undone.
    const Color initial = ButtonColor("OpenBuildingList");

    Play("tap Clicker\nwait 1\n");
    EXPECT_EQ(StepNow(), Step::clickMakingMoney);
    EXPECT_EQ(Marking("Clicker"), PlotMarking::Normal);
    // The key holds no "<var>", so filling it changes nothing and the expected text is the key
    // itself.
    EXPECT_EQ(InstructionText(),
              FillPlaceholder("TutorialClickMakingMoney", Interface().Texts().FormatMoney(50, false), 0));
    // Fifty clicks must bring the balance to exactly 50, the amount formatted for the instruction
    // above and the price of the first suburb below.
    std::string taps;
    for (int i = 0; i < 50; ++i) taps += "click ClickerWindow/buttonTap\n";
    Play(taps + "wait 0.5\n");
    EXPECT_EQ(MoneyNow(), 50);
    EXPECT_EQ(StepNow(), Step::cityViewControls);
    Play("click ClickerWindow/buttonClose\nwait 1\nwait 5\n");
    EXPECT_EQ(StepNow(), Step::cityViewControls);  // only its button ends it

    Play("click TutorialInstruction/buttonContinue\nwait 0.5\n");
    EXPECT_EQ(StepNow(), Step::constructBuilding);
    // This flag goes with the reduced price: the suburb costs 50 while it is set and 1000 once the
    // building stands.
    EXPECT_TRUE(Tutorial().constructingFirstBuilding);
    EXPECT_EQ(ButtonColor("OpenBuildingList"), Tutorial().markerButton);
    const BuildingPrefabProperties& suburbs = Hub().GetBuildingPrefabProperties("ResidentialSuburbs");
    EXPECT_EQ(suburbs.GetEffectivePrice(City()), 50);

    Play("menu OpenBuildingList\nwait 0.5\nselect ResidentialSuburbs\ntap Plot (1)\nwait 1\n");
    ASSERT_NE(Persistence().FindBuildingProperties("Plot (1)"), nullptr);
    // The price actually paid is stored with the building, so the later rise to 1000 does not
    // reach back to it.
    EXPECT_EQ(Persistence().FindBuildingProperties("Plot (1)")->originalBuildingPrice, 50);
    EXPECT_EQ(StepNow(), Step::openSuburbBuilding);
    EXPECT_FALSE(Tutorial().constructingFirstBuilding);
    EXPECT_EQ(suburbs.GetEffectivePrice(City()), 1000);
    // Placing the building must both close the list and disable it again, so that the player
    // cannot build a second one during the next step.
    EXPECT_FALSE(Interface().FindBuildingListView().isOpen);
    EXPECT_TRUE(Interface().FindBuildingListView().disabled);
    EXPECT_EQ(Marking("Plot (1)"), PlotMarking::Tutorial);
    EXPECT_EQ(ButtonColor("OpenBuildingList"), initial);
    // The first upgrade of the tutorial's suburb costs what it did.
    EXPECT_EQ(Interface().Game().GetUpgradeFacts("Plot (1)").price, 50);

    Play("tap Plot (1)\nwait 1\n");
    EXPECT_EQ(StepNow(), Step::suburbBuildingWindow);
    EXPECT_EQ(Marking("Plot (1)"), PlotMarking::Normal);
    // Time alone must not end this step; closing the building's window does.
    Play("wait 5\n");
    EXPECT_EQ(StepNow(), Step::suburbBuildingWindow);
    Play("click RealEstateWindow/buttonClose\nwait 1\n");
    EXPECT_EQ(StepNow(), Step::presentQuickFinder);
    EXPECT_TRUE(Interface().GetMenu()->open);
    EXPECT_EQ(ButtonColor("OpenBuildingFinder"), Tutorial().markerButton);

    Play("click TutorialInstruction/buttonContinue\nwait 0.5\n");
    EXPECT_EQ(StepNow(), Step::finishTutorial);
    // The initial color was read from OpenBuildingList, so this line also relies on both menu
    // buttons having the same resting color.
    EXPECT_EQ(ButtonColor("OpenBuildingFinder"), initial);
    Play("click TutorialInstruction/buttonContinue\nwait 0.5\n");
    // The manager itself outlives the tutorial and can still be asked; it then reports no current
    // step.
    EXPECT_FALSE(Tutorial().tutorialRunning);
    EXPECT_EQ(StepNow(), std::nullopt);
    EXPECT_FALSE(Interface().FindBuildingListView().disabled);
    EXPECT_EQ(Driver().FindWindow(kTutorialInstructionName), nullptr);
}

TEST_F(TutorialTest, APlayerWhoHasFiftyAlreadyPassesTheMoneyStepAtTheFirstCheck) {
    Found();
    // 80 is above the 50 that the step asks for, so its condition already holds when it is first
    // checked.
    Money().SetMoney(80);
    Hub().OpenClickerWindow("Clicker", false);
    // The clicker step sees the window at its next check (within 0.5 s).
    for (int i = 0; i < 6 && StepNow() != Step::clickMakingMoney; ++i) Frame();
    // The loop above gives up after six frames, so a step that does not come fails here instead of
    // hanging the test.
    ASSERT_EQ(StepNow(), Step::clickMakingMoney);
    // Its first check comes 0.5 s after the instruction was made.
    Frames(4);
    // Four frames fall short of the first check and the fifth reaches it. This pins down that the
    // money step is shown for a while even when its condition is met from the start.
    EXPECT_EQ(StepNow(), Step::clickMakingMoney);
    Frame();
    EXPECT_EQ(StepNow(), Step::cityViewControls);
}

TEST_F(TutorialTest, PointTapsAtAPlaceAndRefusesAnythingButTwoFractions) {
    Start();
    Play("wait 1\nclick WelcomeScreen1/buttonContinue\nwait 1\npoint WelcomeScreen2/worldMap 0.25 0.75\n");
    auto* map = dynamic_cast<Button*>(Driver().Find(kWelcomeScreen2Name, "worldMap"));
    ASSERT_NE(map, nullptr);
    // The script counts y from the top and the button's press point counts it from the bottom:
    // 0.75 arrives as 1 - 0.75 = 0.25, while x stays 0.25.
    EXPECT_NEAR(map->pressPoint.x, 0.25f, 1e-6f);
    EXPECT_NEAR(map->pressPoint.y, 0.25f, 1e-6f);
    // In order: a fraction above 1, a missing number, one number too many, something that is not a
    // number, and a widget that cannot be tapped at a point.
    for (const char* line : {"point WelcomeScreen2/worldMap 1.5 0.5", "point WelcomeScreen2/worldMap 0.5",
                             "point WelcomeScreen2/worldMap 0.5 0.5 1", "point WelcomeScreen2/worldMap x 0.5",
                             "point WelcomeScreen2/cityNameInput 0.5 0.5"}) {
        SCOPED_TRACE(line);
        std::istringstream in(line);
        std::ostringstream out;
        std::ostringstream err;
        cli::PlayScript play(City(), [this](double seconds) { Frame(seconds); }, out, err);
        EXPECT_EQ(play.Run(in), cli::kPlayScriptFailed);
        EXPECT_NE(err.str().find("line 1: "), std::string::npos);
    }
}

TEST_F(TutorialTest, WhileTheInstructionShowsTheBuildingPanelOpensAboveIt) {
    Found();
    // Jumps straight to the step under test instead of playing the earlier ones; the two frames
    // after it let the instruction appear before its height is read.
    Tutorial().StartConstructBuilding();
    Frames(2);
    BuildingListViewBehavior& panel = Interface().FindBuildingListView();
    const float height = Tutorial().CurrentInstructionHeight();
    EXPECT_GT(height, 100.0f);
    // This member is a callback that can be unset, hence the check before the call. Through it the
    // building panel learns the current height.
    ASSERT_TRUE(Interface().Construction().tutorialInstructionHeight);
    EXPECT_EQ(Interface().Construction().tutorialInstructionHeight(), height);
    panel.Open();
    // The panel's target rises by the instruction's height plus a gap of 35: an instruction 200
    // high would lift it by 235.
    EXPECT_NEAR(panel.targetPos.y, panel.openedPosition.y + height + 35.0f, 0.01f);
}

}  // namespace
}  // namespace bm::ui
