/*
 * Drives the window manager through opening, stacking and closing windows, and through its message
 * strips and dialogs. The fixture gives every kind in kWindowOperations the same plain building
 * window, so the tests exercise the manager rather than a real window's content. A window exists
 * as soon as its opener returns, but the dark pane, the removal of duplicates, the room for button
 * pictures and the mirroring come with the frames that follow. That is why tests step with Frame
 * or Frames between an action and its checks; the default step is 0.1 seconds.
 */
#include "ui/window_manager.h"
#include "ui/building_window_behavior.h"
#include "ui/player_message.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/layout.h"
#include "ui/right_to_left.h"
#include "ui/window_parts.h"

#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm::ui {
namespace {

struct WindowManagerTest : ::testing::Test, test::UiFixture {
    WindowManagerTest() {
        // A plain building window for every kind: a skeleton named after the kind.
        for (const WindowOperation& operation : kWindowOperations) {
            Manager().RegisterTemplate(
                operation.kind,
                [this, operation](Node& parent, const WindowEnvironment& env, const WindowOpening& opening) -> Node& {
                    // Copies the event list as it stands when the template runs. This is how a
                    // test can tell that an event was logged before its window was built and not
                    // merely during the same call.
                    eventsAtCreation.push_back(analytics.events);
                    openings.push_back(opening);
                    WindowSkeleton skeleton = BuildWindowSkeleton(parent, std::string(operation.operation));
                    skeleton.content.Ui().size.y = 300.0f;
                    skeleton.window.AddBehavior<BuildingWindowBehavior>(env);
                    return skeleton.window;
                });
        }
    }
    // Names come in child order and include the dark pane, so tests can check where the pane sits
    // among the windows.
    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (Node* child : manager->GetOpenWindows()) names.push_back(child->Name());
        return names;
    }
    Node& SecondWindowWithIcon() {
        WindowSkeleton skeleton = BuildWindowSkeleton(container, "IconWindow");
        skeleton.window.AddBehavior<BuildingWindowBehavior>(environment);
        AddTextButton(skeleton.content, "buttonUpgrade", {0, 0, 300, 90}, "Upgrade", "Images/Icons/Upgrade");
        Button& item =
            AddTextButton(skeleton.content, "HireCeoItem", {0, 100, 300, 90}, "Candidate", "Images/CeoFaces/ceo1");
        // This button has a picture like buttonUpgrade; the tag is what exempts its caption from
        // being moved.
        item.GetNode().AddTag("HireCeoItem");
        AddTextButton(skeleton.content, "buttonPlain", {0, 200, 300, 90}, "Plain");
        return skeleton.window;
    }

    std::vector<std::vector<std::string>> eventsAtCreation;
    std::vector<WindowOpening> openings;
};

TEST_F(WindowManagerTest, EveryOpeningLogsItsEventBeforeTheWindowIsCreated) {
    ASSERT_NE(Manager().OpenSettingsWindow(), nullptr);
    ASSERT_EQ(eventsAtCreation.size(), 1u);
    EXPECT_EQ(eventsAtCreation[0], (std::vector<std::string>{"opened_settings_window"}));
    Manager().OpenRatingWindow();
    Manager().Share();
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"opened_settings_window", "opened_rating_window", "opened_postcard"}));
}

TEST_F(WindowManagerTest, GuardedWindowsOpenOnlyOverAnEmptyContainerUnlessAllowed) {
    struct Case {
        const char* name;
        std::function<Node*(WindowManager&)> open;
        bool guarded;
    };
    const std::vector<Case> cases = {
        {"settings", [](WindowManager& m) { return m.OpenSettingsWindow(); }, true},
        {"real estate", [](WindowManager& m) { return m.OpenRealEstateWindow("plot1"); }, true},
        {"mayor", [](WindowManager& m) { return m.OpenMayorMansion("plot1"); }, true},
        {"hire ceo", [](WindowManager& m) { return m.OpenHireCeoWindow(); }, true},
        {"start company", [](WindowManager& m) { return m.OpenStartCompanyWindow("plot1", true); }, false},
        {"select company", [](WindowManager& m) { return m.OpenSelectCompanyWindow("plot1"); }, false},
        {"stock detail", [](WindowManager& m) { return m.OpenStockExchangeDetailWindow(); }, false},
        {"rating", [](WindowManager& m) { return m.OpenRatingWindow(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A dialog counts as an open window.
        TwoChoiceDialogBehavior& dialog = Manager().OpenTwoChoiceDialogWindow("T", "Q", "Okay", "", {}, {});
        // Counted once the dialog is open, so the difference belongs to the tried opener alone: a
        // refused one must log nothing, an allowed one exactly one event.
        const auto eventsBefore = analytics.events.size();
        Node* opened = c.open(*manager);
        EXPECT_EQ(opened == nullptr, c.guarded);
        EXPECT_EQ(analytics.events.size(), eventsBefore + (c.guarded ? 0u : 1u));
        for (Node* child : manager->GetOpenWindows()) child->Destroy();
        (void)dialog;
        // A frame of zero length lets the destroyed windows be dealt with before the next case
        // without adding any time.
        Frame(0.0);
    }
    Manager().OpenTwoChoiceDialogWindow("T", "Q", "Okay", "", {}, {});
    EXPECT_NE(Manager().OpenSettingsWindow(true), nullptr);
}

TEST_F(WindowManagerTest, ATemplatelessKindLogsItsEventAndOpensNothing) {
    // A second fixture of the base kind skips the template registration above, so the opener has
    // nothing to build from; its event is expected all the same.
    test::UiFixture bare;
    ui::WindowManager& fresh = bare.Manager();
    EXPECT_EQ(fresh.OpenCityWindow(), nullptr);
    EXPECT_EQ(bare.analytics.events, (std::vector<std::string>{"opened_city_window"}));
    EXPECT_FALSE(fresh.WindowOpened());
}

TEST_F(WindowManagerTest, OpenersHandThePlotAndTheirExtrasToTheWindow) {
    Node* window = Manager().OpenRealEstateWindow("plot42");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetBehavior<BuildingWindowBehavior>()->plotId, "plot42");
    Node* company = window;
    Manager().OpenEditProductWindow("plot43", 7, company, true);
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_EQ(openings[1].productId, 7);
    EXPECT_EQ(openings[1].callingWindow, company);
    Node* mansion = Manager().OpenMayorMansion("plot44", true);
    EXPECT_EQ(mansion->GetBehavior<BuildingWindowBehavior>()->plotId, "");
    EXPECT_TRUE(Manager().WindowOfTypeOpen<BuildingWindowBehavior>());
    // Three windows of this type are open by now, and the oldest must be returned. With no match
    // the call throws instead of returning null.
    EXPECT_EQ(&Manager().GetFirstWindowOfType<BuildingWindowBehavior>("BuildingWindowBehavior").GetNode(), window);
    EXPECT_THROW(Manager().GetFirstWindowOfType<PlayerMessage>("PlayerMessage"), GameError);
}

TEST_F(WindowManagerTest, TwoOpenWindowsGetOneDarkPaneAsSecondChild) {
    Manager().OpenSettingsWindow();
    Frames(3);
    EXPECT_EQ(Manager().DarkPaneInScene(), nullptr);
    Manager().OpenTwoChoiceDialogWindow("T", "Q", "Yes", "No", {}, {});
    Frame();
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"OpenSettingsWindow", "DarkPane", "TwoChoiceDialog"}));
    // The pane sits in the same list as the windows, so further frames must neither count it as
    // one nor add another pane. A third window later goes to the end while the pane keeps second
    // place.
    Frames(3);
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"OpenSettingsWindow", "DarkPane", "TwoChoiceDialog"}));

    Manager().OpenCityWindow(true);
    Frame();
    EXPECT_EQ(ChildNames(),
              (std::vector<std::string>{"OpenSettingsWindow", "DarkPane", "TwoChoiceDialog", "OpenCityWindow"}));
}

TEST_F(WindowManagerTest, ClosingOneOfTwoWindowsRemovesThePaneInTheSameFrame) {
    Frame();
    Node* settings = Manager().OpenSettingsWindow();
    Node* city = Manager().OpenCityWindow(true);
    Frames(5);
    ASSERT_NE(Manager().DarkPaneInScene(), nullptr);
    city->GetBehavior<BuildingWindowBehavior>()->CloseWindow();
    // A single frame has to be enough for the pane to go. The window names are checked one frame
    // later and then hold the settings window alone.
    Frame();
    EXPECT_EQ(Manager().DarkPaneInScene(), nullptr);
    Frame();
    EXPECT_EQ(Manager().OpenWindowNames(), (std::vector<std::string>{settings->Name()}));
}

TEST_F(WindowManagerTest, TheNewerOfTwoWindowsWithOneNameIsDestroyed) {
    Node* first = Manager().OpenSettingsWindow();
    Frames(2);
    Node* second = Manager().OpenSettingsWindow(true);
    // Both openings use one kind and so produce the same name; this frame settles the clash in
    // favour of the older window. second is still read afterwards, so a destroyed node has to stay
    // readable past the end of the frame.
    Frame();
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(first->IsDestroyed());
    Frames(2);
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"OpenSettingsWindow"}));
    EXPECT_EQ(Manager().DarkPaneInScene(), nullptr);
}

TEST_F(WindowManagerTest, TheTimeSinceTheLastWindowClosedRestartsWhenTheLastOneGoes) {
    Frames(10);
    // Ten steps of 0.1 add up to 1 only roughly in floating point, hence the tolerance.
    EXPECT_NEAR(Manager().TimeSinceLastWindowClosed(), 1.0f, 1e-4f);
    SetQuality(0);
    Node* window = Manager().OpenSettingsWindow();
    Frames(3);
    EXPECT_TRUE(Manager().WindowsWereOpened());
    window->GetBehavior<BuildingWindowBehavior>()->CloseWindow();
    Frame();  // no window any more: the clock restarts
    EXPECT_FALSE(Manager().WindowsWereOpened());
    // The clock went back to zero and then counted this frame's 0.1 seconds. Without the restart
    // it would show at least the 1.0 reached before the window opened.
    EXPECT_NEAR(Manager().TimeSinceLastWindowClosed(), 0.1f, 1e-5f);
}

TEST_F(WindowManagerTest, ButtonsWithCaptionAndPictureGetRoomForThePicture) {
    Frame();
    Node& window = SecondWindowWithIcon();
    Frame();
    const auto captionOf = [&](std::string_view name) -> Node& {
        return *window.FindDescendant(name)->FindChild("Text");
    };
    // The picture moves the caption's left edge from the usual 10 to 55 and leaves the right
    // margin of 10 alone. The tagged item keeps 10 despite its picture, as does the button without
    // one.
    EXPECT_EQ(OffsetMin(captionOf("buttonUpgrade")), (Vec2{55.0f, 0.0f}));
    EXPECT_EQ(OffsetMax(captionOf("buttonUpgrade")), (Vec2{-10.0f, 0.0f}));
    EXPECT_EQ(OffsetMin(captionOf("HireCeoItem")), (Vec2{10.0f, 0.0f}));
    EXPECT_EQ(OffsetMin(captionOf("buttonPlain")), (Vec2{10.0f, 0.0f}));
}

// A window opened under a right-to-left language is mirrored: what sat on its left edge sits on
// its right edge, texts read right to left with mirrored alignment, sideways arrows turn.
TEST_F(WindowManagerTest, RightToLeftLanguagesMirrorNewWindows) {
    texts.rightToLeft = true;
    Frame();
    Node* window = Manager().OpenSettingsWindow();
    Node& content = *window->FindDescendant("Content");
    struct Case {
        TextAlignment before;
        TextAlignment after;
    };
    const Case cases[] = {
        {TextAlignment::TopLeft, TextAlignment::TopRight},
        {TextAlignment::BottomLeft, TextAlignment::BottomRight},
        {TextAlignment::BaselineLeft, TextAlignment::BaselineRight},
        {TextAlignment::MiddleLeft, TextAlignment::MiddleRight},
        {TextAlignment::MiddleRight, TextAlignment::MiddleLeft},
        {TextAlignment::TopCenter, TextAlignment::TopCenter},
    };
    std::vector<Text*> labels;
    // The labels go in after the window is opened but before the next frame, which does the
    // mirroring. Each covers x from 10 to 110, so its mirror image starts at width - 110. Their
    // order follows cases, which lets the loop below pair them by index.
    for (const Case& c : cases) labels.push_back(&AddText(content, "Label", {10.0f, 0.0f, 100.0f, 40.0f}, "x", 28.0f, c.before));
    Image& back = AddWidget<Image>(content, "Back", {0.0f, 0.0f, 40.0f, 40.0f}, "Images/Construction/Back");
    Image& icon = AddWidget<Image>(content, "Icon", {0.0f, 0.0f, 40.0f, 40.0f}, "Images/Icons/Upgrade");
    const float width = Width(content);
    Frame();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->alignment, cases[i].after);
        EXPECT_TRUE(labels[i]->rightToLeft);
        const Rect rect = LocalRect(labels[i]->GetNode());
        EXPECT_FLOAT_EQ(rect.x, width - 110.0f) << "a label 10 units from the left edge is 10 from the right";
    }
    EXPECT_TRUE(back.mirrored);
    EXPECT_FALSE(icon.mirrored);
    // A second change of the window list turns nothing back.
    Manager().OpenTwoChoiceDialogWindow("t", "q", "Yes", "No", {}, {});
    Frame();
    // This label began as MiddleLeft at x = 10. Mirroring it a second time would bring both back,
    // so a window must be mirrored only once however often the list changes.
    EXPECT_EQ(labels[3]->alignment, TextAlignment::MiddleRight);
    EXPECT_FLOAT_EQ(LocalRect(labels[3]->GetNode()).x, width - 110.0f);
}

TEST_F(WindowManagerTest, TheNoMoneyMessageNamesTheMissingAmount) {
    texts.translations = {{"NoMoneyTitle", "Not enough money"},
                          {"NoMoneyDescription", "You need <var> more."},
                          {"NoMoneyButtonText", "Watch video"}};
    struct Case {
        std::int64_t money;
        std::int64_t price;
        const char* description;
    };
    // The missing amount is price minus money: 1500 - 1000 = 500, and a debt adds to it, 300 + 200
    // = 500. In the last case the difference is 18 * 10^18, beyond the largest signed 64-bit
    // value, so the amount has to stop at that value instead of overflowing.
    const Case cases[] = {
        {1000, 1500, "You need $500 more."},
        {-200, 300, "You need $500 more."},
        {0, 0, "You need $0 more."},
        {-9'000'000'000'000'000'000, 9'000'000'000'000'000'000, "You need $9223372036854775807 more."},
    };
    // Each opening rewrites this one strip, so the reference fetched here serves all the cases.
    PlayerMessageWithButton& strip = Manager().GetPlayerMessageWithButton();
    for (const Case& c : cases) {
        game.money = c.money;
        Manager().OpenNoMoneyDialog(c.price);
        EXPECT_EQ(strip.textTitle->GetText(), "Not enough money");
        EXPECT_EQ(strip.textDescription->GetText(), c.description);
        EXPECT_EQ(strip.button->Caption()->GetText(), "Watch video");
        EXPECT_FLOAT_EQ(strip.secondsInForeground, 4.0f);
    }
}

TEST_F(WindowManagerTest, TheNoMoneyVideoButtonWorksOnlyWhileAVideoIsReady) {
    PlayerMessageWithButton& strip = Manager().GetPlayerMessageWithButton();
    Frame();
    Manager().OpenNoMoneyDialog(100);
    // No video is ready yet, so the button is switched off and refuses the click. Opening the
    // dialog again further down, with a video available, has to switch it back on.
    EXPECT_FALSE(strip.button->interactable);
    EXPECT_FALSE(strip.button->Click());

    NoAdvertising none;
    EXPECT_FALSE(none.IsRewardedVideoAvailable());

    texts.translations = {{"MoneyEarnedTitle", "You earned <var>"}, {"MoneyEarnedDescription", "Thanks"}};
    advertising.available = true;
    game.money = 10;
    game.reward = 2500;
    Manager().OpenNoMoneyDialog(100);
    ASSERT_TRUE(strip.button->Click());
    EXPECT_EQ(advertising.shown, 1);
    EXPECT_FLOAT_EQ(strip.targetPos.y, -300.0f);
    // Starting the video pays nothing. The money comes only with the granted reward, 10 + 2500 =
    // 2510, and the thanks appear in the plain message, not in the strip that was clicked.
    EXPECT_EQ(game.money, 10);
    advertising.GrantReward();
    EXPECT_EQ(game.money, 2510);
    PlayerMessage& plain = Manager().GetPlayerMessage();
    EXPECT_EQ(plain.textTitle->GetText(), "You earned $2500");
    EXPECT_EQ(plain.textDescription->GetText(), "Thanks");
}

TEST_F(WindowManagerTest, TheOpportunityRewardDialogFitsItselfAfterATenthOfASecond) {
    texts.translations = {{"OpportunityCompletedMessage", "You got <var>!"}};
    TwoChoiceDialogBehavior& dialog = Manager().OpenOpportunityRewardDialog(1200);
    EXPECT_EQ(dialog.textQuestion->GetText(), "You got $1200!");
    EXPECT_TRUE(dialog.adaptSizeManually);
    // 0.05 seconds falls short of the tenth; the next 0.06 makes 0.11 and passes it.
    Frame(0.05);
    EXPECT_FALSE(dialog.adaptedSize);
    Frame(0.06);
    EXPECT_TRUE(dialog.adaptedSize);
    Frames(5);
    dialog.buttonUniversal->Click();
    EXPECT_FLOAT_EQ(dialog.targetPos.y, -1000.0f);
}

TEST_F(WindowManagerTest, TheSettingsWindowReopensHalfASecondLater) {
    Manager().ReopenSettingsWindow();
    // Four frames make 0.4 seconds and two more make 0.6, so the half second falls between the two
    // checks.
    Frames(4);
    EXPECT_FALSE(Manager().WindowOpened());
    Frames(2);
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"OpenSettingsWindow"}));
}

TEST_F(WindowManagerTest, TheCameraLockIsOneSharedFlag) {
    // Compares addresses: the scene's services must hand out the very object the manager uses, or
    // code that looks the lock up there would see a different flag.
    EXPECT_EQ(scene.GetServices().Find<CameraLock>(), &Manager().GetCameraLock());
    Node* first = Manager().OpenSettingsWindow();
    Manager().OpenCityWindow(true);
    Frames(5);
    EXPECT_TRUE(Manager().GetCameraLock().locked);
    first->GetBehavior<BuildingWindowBehavior>()->CloseWindow();
    // No frame runs in between, so closing has to unlock at once, and it does so although the city
    // window is still open. The lock is a plain flag, not a count of open windows.
    EXPECT_FALSE(Manager().GetCameraLock().locked);
}

}  // namespace
}  // namespace bm::ui
