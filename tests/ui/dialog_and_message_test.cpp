/*
 * Checks the two-choice dialog, the message strips at the bottom of the screen and the critical
 * error panel, all opened through the window manager of the shared fixture. A dialog is built per
 * call, locks the camera and stays until something closes it, whereas a strip is one lasting
 * object that moves into view and out again. Sizes, positions and times change as frames pass, a
 * tenth of a second each, so the number of frames between two checks is part of what is tested.
 * The lowest quality level replaces the slides with jumps.
 */
#include "ui/critical_error_behavior.h"
#include "ui/player_message.h"
#include "ui/text_metrics.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/window_parts.h"

#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm::ui {
namespace {

struct DialogTest : ::testing::Test, test::UiFixture {
    // The actions only record which of them ran and in what order. An empty second text turns the
    // dialog into one with a single button.
    TwoChoiceDialogBehavior& Open(const std::string& no = "No") {
        return Manager().OpenTwoChoiceDialogWindow(
            "Upgrade?", "Upgrade this building for $500?", "Yes", no, [this] { answers.push_back("yes"); },
            [this] { answers.push_back("no"); });
    }
    std::vector<std::string> answers;
};

TEST_F(DialogTest, TwoButtonsRunTheirOwnActionsAndNeverCloseTheDialog) {
    TwoChoiceDialogBehavior& dialog = Open();
    Frame();
    EXPECT_EQ(dialog.textTitle->GetText(), "Upgrade?");
    EXPECT_EQ(dialog.buttonYes->Caption()->GetText(), "Yes");
    EXPECT_EQ(dialog.buttonNo->Caption()->GetText(), "No");
    EXPECT_FALSE(dialog.buttonUniversal->GetNode().IsActiveSelf());
    dialog.buttonYes->Click();
    dialog.buttonNo->Click();
    EXPECT_EQ(answers, (std::vector<std::string>{"yes", "no"}));
    // Half a second is longer than a closing slide takes, so a dialog that had begun to close
    // would be gone. Closing is up to the actions the opener passes in.
    Frames(5);
    EXPECT_FALSE(dialog.GetNode().IsDestroyed());
}

TEST_F(DialogTest, AnEmptySecondTextGivesOneButtonWithTheFirstTextAndAction) {
    TwoChoiceDialogBehavior& dialog = Open("");
    Frame();
    EXPECT_FALSE(dialog.buttonYes->GetNode().IsActiveSelf());
    EXPECT_FALSE(dialog.buttonNo->GetNode().IsActiveSelf());
    ASSERT_TRUE(dialog.buttonUniversal->GetNode().IsActiveSelf());
    EXPECT_EQ(dialog.buttonUniversal->Caption()->GetText(), "Yes");
    dialog.buttonUniversal->Click();
    EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));
}

TEST_F(DialogTest, SetOnClickButtonReplacesEveryEarlierAction) {
    TwoChoiceDialogBehavior& dialog = Open();
    // The action given by Open is dropped, not run beforehand; otherwise "yes" would stand in
    // front of "replaced".
    TwoChoiceDialogBehavior::SetOnClickButton(*dialog.buttonYes, [this] { answers.push_back("replaced"); });
    dialog.buttonYes->Click();
    EXPECT_EQ(answers, (std::vector<std::string>{"replaced"}));
}

TEST_F(DialogTest, ANotCancelableDialogIgnoresEveryClose) {
    TwoChoiceDialogBehavior& dialog = Open("");
    TwoChoiceDialogBehavior::SetOnClickButton(*dialog.buttonUniversal, [&dialog] { dialog.CloseWindow(); });
    // Blocks both ways tried below, the button wired to CloseWindow and the direct call. Since the
    // dialog stays, it also keeps the camera locked.
    dialog.SetNotCancelable();
    Frames(5);
    dialog.buttonUniversal->Click();
    dialog.CloseWindow();
    Frames(5);
    EXPECT_FALSE(dialog.GetNode().IsDestroyed());
    EXPECT_TRUE(Manager().GetCameraLock().locked);
}

TEST_F(DialogTest, ClosingSlidesOutThenRemovesTheDialogAndReleasesTheCamera) {
    TwoChoiceDialogBehavior& dialog = Open();
    Frames(5);
    EXPECT_TRUE(Manager().GetCameraLock().locked);
    Node& node = dialog.GetNode();
    dialog.CloseWindow();
    // Unlike at the lowest quality, closing only starts the slide here, and the camera stays
    // locked until the dialog has left.
    EXPECT_TRUE(Manager().GetCameraLock().locked);
    Frames(4);
    // The node may already be gone or may just have reached its place below the screen. The order
    // matters: the position is read only while the node still exists.
    EXPECT_TRUE(node.IsDestroyed() || PivotPosition(node).y == -1000.0f);
    Frame();
    // Looked up by name in the container, because the node itself may no longer be there to ask.
    EXPECT_EQ(container.FindChild(kTwoChoiceDialogName), nullptr);
    EXPECT_FALSE(Manager().GetCameraLock().locked);
}

TEST_F(DialogTest, AtTheLowestQualityTheDialogGoesAtOnceAndReleasesTheCamera) {
    SetQuality(0);
    TwoChoiceDialogBehavior& dialog = Open();
    Frame();
    // One frame is enough to stand at the target, as there is no slide in at this quality.
    EXPECT_FLOAT_EQ(PivotPosition(dialog.GetNode()).y, dialog.targetPos.y);
    EXPECT_GT(dialog.targetPos.y, 0.0f);
    dialog.CloseWindow();
    EXPECT_TRUE(dialog.GetNode().IsDestroyed());
    EXPECT_FALSE(Manager().GetCameraLock().locked);
}

TEST_F(DialogTest, TheDialogFitsItsQuestionOnceOnItsFirstFrame) {
    texts.translations.clear();
    TwoChoiceDialogBehavior& dialog = Open();
    Node& content = *dialog.GetNode().GetBehaviorInDescendants<ScrollView>()->content;
    // Measured before the first frame, because the fit happens in that frame and adds to this
    // height.
    const float base = Height(content);
    const float question = PreferredHeight(*dialog.textQuestion, nullptr);
    ASSERT_GT(question, 0.0f);
    Frame();
    EXPECT_TRUE(dialog.adaptedSize);
    EXPECT_FLOAT_EQ(Height(content), base + question);
    // The window is the content plus 65 units: a base of 40 and a question of 60 would give a
    // content of 100 and a window of 165.
    EXPECT_FLOAT_EQ(Height(dialog.GetNode()), base + question + 65.0f);
    Frames(3);
    // adaptedSize stops a second fit, which would add the question's height again.
    EXPECT_FLOAT_EQ(Height(content), base + question);
}

TEST_F(DialogTest, AManuallySizedDialogWaitsForItsOpener) {
    // The last argument leaves the fit to the opener, so frames alone change nothing until
    // AdaptWindowSize is called.
    TwoChoiceDialogBehavior& dialog = Manager().OpenTwoChoiceDialogWindow("T", "Q", "Okay", "", {}, {}, true);
    const float before = Height(dialog.GetNode());
    Frames(3);
    EXPECT_FALSE(dialog.adaptedSize);
    EXPECT_FLOAT_EQ(Height(dialog.GetNode()), before);
    dialog.AdaptWindowSize();
    EXPECT_TRUE(dialog.adaptedSize);
    EXPECT_LT(Height(dialog.GetNode()), before);
}

TEST_F(DialogTest, AFailedFitIsLoggedAndNotRetried) {
    Panel& bare = AddWidget<Panel>(container, "BareDialog", {0, 0, 500, 500});
    // The panel has no scroll view and so no content to measure, which makes the fit fail. The
    // flag is set all the same, and three frames give one log entry instead of three.
    auto& dialog = bare.GetNode().AddBehavior<TwoChoiceDialogBehavior>(environment);
    Frames(3);
    EXPECT_TRUE(dialog.adaptedSize);
    EXPECT_EQ(logCapture.Count("Could not find content rect"), 1u);
}

struct PlayerMessageTest : ::testing::Test, test::UiFixture {
    PlayerMessageTest() { Manager(); }
    // The strip's height tells its state: -300 is hidden below the screen, 160 is shown.
    float StripY(const PlayerMessage& strip) { return PivotPosition(strip.GetNode()).y; }
};

TEST_F(PlayerMessageTest, TheStripWaitsBelowTheScreenShowsAtOnceAndLeavesAfterItsTime) {
    PlayerMessage& strip = Manager().GetPlayerMessage();
    Frame();
    EXPECT_FLOAT_EQ(StripY(strip), -300.0f);
    EXPECT_EQ(strip.foregroundPosition, (Vec2{500.0f, 160.0f}));

    Manager().ShowPlayerMessage("Saved", "Your city is safe", 1.0f);
    // No frame has run since the call, so the strip jumps into view; only leaving is a slide.
    EXPECT_FLOAT_EQ(StripY(strip), 160.0f);
    EXPECT_EQ(strip.textTitle->GetText(), "Saved");
    Frames(9);
    EXPECT_FLOAT_EQ(StripY(strip), 160.0f);
    Frame();  // 1 s: the strip starts leaving
    EXPECT_FLOAT_EQ(strip.targetPos.y, -300.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(StripY(strip), -300.0f);
    // The strip is kept for the next message and not removed as a dialog is.
    EXPECT_FALSE(strip.GetNode().IsDestroyed());
}

TEST_F(PlayerMessageTest, ASecondMessageReplacesTheFirstAndRestartsItsTime) {
    PlayerMessage& strip = Manager().GetPlayerMessage();
    Frame();
    Manager().ShowPlayerMessage("First", "one", 1.0f);
    Frames(8);
    Manager().ShowPlayerMessage("Second", "two", 1.0f);
    // Sixteen frames in all, 1.6 s, are past the first message's end but only 0.8 s into the
    // second, so the strip would have left if its time had not been restarted.
    Frames(8);
    EXPECT_EQ(strip.textTitle->GetText(), "Second");
    EXPECT_EQ(strip.textDescription->GetText(), "two");
    EXPECT_FLOAT_EQ(StripY(strip), 160.0f);
}

TEST_F(PlayerMessageTest, WithAButtonOnlyTheLatestActionRunsAndItsUsabilityFollowsTheCaller) {
    PlayerMessageWithButton& strip = Manager().GetPlayerMessageWithButton();
    Frame();
    std::vector<int> ran;
    Manager().ShowPlayerMessage(
        "A", "a", "Go", [&] { ran.push_back(1); }, 3.0f, true);
    Manager().ShowPlayerMessage(
        "B", "b", "Watch", [&] { ran.push_back(2); }, 3.0f, false);
    EXPECT_EQ(strip.button->Caption()->GetText(), "Watch");
    // The second message passes false and its button refuses the click. The third leaves that
    // argument out, which makes the button usable, and its action has replaced both earlier ones.
    EXPECT_FALSE(strip.button->Click());
    Manager().ShowPlayerMessage(
        "C", "c", "Watch", [&] { ran.push_back(3); }, 3.0f);
    EXPECT_TRUE(strip.button->Click());
    EXPECT_EQ(ran, (std::vector<int>{3}));
    // The plain strip was not used.
    EXPECT_FLOAT_EQ(StripY(Manager().GetPlayerMessage()), -300.0f);
}

TEST_F(PlayerMessageTest, AtTheLowestQualityTheStripJumpsAway) {
    SetQuality(0);
    PlayerMessage& strip = Manager().GetPlayerMessage();
    Frame();
    Manager().ShowPlayerMessage("Saved", "", 0.5f);
    // Five frames are exactly the half second the message lasts. The strip is already hidden in
    // the last of them, where a slide would need further frames.
    Frames(5);
    EXPECT_FLOAT_EQ(StripY(strip), -300.0f);
}

TEST_F(PlayerMessageTest, TextsAreRebuiltOnceASecond) {
    PlayerMessage& strip = Manager().GetPlayerMessage();
    Frame();
    const auto start = strip.textTitle->Revision();
    Frames(25);
    // 25 frames are 2.5 s and contain two full seconds, hence two rebuilds and not one per frame.
    EXPECT_EQ(strip.textTitle->Revision(), start + 2);
}

TEST_F(PlayerMessageTest, TheErrorPanelShowsMessageAndStackTrace) {
    CriticalErrorBehavior& panel = Manager().OpenCriticalError(GameError("LoadException: records broken"));
    Frame();
    ASSERT_NE(panel.exceptionText, nullptr);
    const std::string shown = panel.exceptionText->GetText();
    // A match at position 0 means the text begins with the message; the stack trace follows on the
    // next line.
    EXPECT_EQ(shown.rfind("LoadException: records broken\n", 0), 0u);
    EXPECT_EQ(shown, "LoadException: records broken\n" + panel.exception.stackTrace);
    // The panel hangs directly on the canvas and not in the container that holds the dialogs.
    EXPECT_EQ(panel.GetNode().Parent(), &canvas);
}

}  // namespace
}  // namespace bm::ui
