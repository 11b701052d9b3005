/*
 * Steps building windows through a headless scene and checks how they slide, fill themselves from
 * the game, fit their height to their content and rename their building. OpenWindow builds the
 * widgets and attaches the behaviour, after which tests advance the scene by hand and read
 * positions, texts, button states and log lines. The first frame does much of the work: the record
 * is read, the size fitted and the scroll position set, so checks on these come after it. Windows
 * are looked up by name, so loops destroy one before opening the next.
 */
#include "ui/building_window_behavior.h"
#include "ui/window_parts.h"

#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace bm::ui {
namespace {

// The record for plot7 is in place before a window opens, because the window reads it on its first
// frame.
struct BuildingWindowTest : ::testing::Test, test::UiFixture {
    BuildingWindowTest() { game.buildings["plot7"] = {"Sunny Flats", "RealEstate", 120}; }

    // A window like the building windows: title bar, scroll view, and the optional base
    // elements in its content (400 units of rows).
    BuildingWindowBehavior& OpenWindow(const std::string& plotId = "plot7", float contentHeight = 400.0f) {
        WindowSkeleton skeleton = BuildWindowSkeleton(container, "RealEstateWindow");
        Node& content = skeleton.content;
        content.Ui().size.y = contentHeight;
        AddText(content, "textName", {20, 300, 400, 50}, "");
        AddText(content, "textBuildingType", {20, 250, 400, 50}, "");
        AddText(content, "textFinancialBalance", {20, 200, 400, 50}, "");
        AddTextButton(content, "buttonEditName", {500, 300, 100, 50}, "Edit");
        AddWidget<InputField>(content, "changeName", {20, 300, 400, 50}).GetNode().SetActive(false);
        AddTextButton(content, "buttonConfirmNameEdit", {500, 300, 100, 50}, "OK").GetNode().SetActive(false);
        AddTextButton(content, "buttonUpgrade", {20, 20, 300, 90}, "Upgrade");
        // Starts away from 1.0 so that a test can see the window itself move the view there.
        skeleton.scroll.verticalNormalizedPosition = 0.25f;
        auto& window = skeleton.window.AddBehavior<BuildingWindowBehavior>(environment);
        // Must be set before the first frame, which is when the window looks up its building.
        window.plotId = plotId;
        return window;
    }
    // Dereferences the lookup, so the window must still exist; after a close, ask
    // container.FindChild instead.
    Node& Window() { return *container.FindChild("RealEstateWindow"); }
    float WindowY() { return PivotPosition(Window()).y; }
};

// The slide covers 2590 units in 0.25 s. The first frame only puts the window at its start; the
// next 0.1 s bring it 0.1 / 0.25 = 0.4 of the way, to y = 36, and two more frames pass the end,
// where it stops exactly at 1590.
TEST_F(BuildingWindowTest, SlidesInFromBelowInAQuarterSecondAndLocksTheCamera) {
    BuildingWindowBehavior& window = OpenWindow();
    scene.Frame(0.1);
    EXPECT_TRUE(cameraLock.locked);
    // Positions are those of the pivot at the top centre: with a margin of 10 that is x = 10 + 490
    // and y = 10 + 1580.
    EXPECT_EQ(window.targetPos, (Vec2{500.0f, 1590.0f}));
    EXPECT_EQ(window.originalPos, (Vec2{500.0f, -1000.0f}));
    EXPECT_FLOAT_EQ(WindowY(), -1000.0f);
    scene.Frame(0.1);
    EXPECT_NEAR(WindowY(), -1000.0f + 2590.0f * 0.4f, 0.01f);
    scene.Frame(0.1);
    scene.Frame(0.1);
    EXPECT_FLOAT_EQ(WindowY(), 1590.0f);
    scene.Frame(0.1);
    EXPECT_FLOAT_EQ(window.animationTimePassed, 0.0f);
    EXPECT_FALSE(Window().IsDestroyed());
}

// The camera is released as soon as closing starts, not when the window is gone. Four frames bring
// the window back to -1000 and the fifth removes it, so arrival and destruction fall in different
// frames.
TEST_F(BuildingWindowTest, ClosingSlidesOutReleasesTheCameraAndDestroysTheWindow) {
    BuildingWindowBehavior& window = OpenWindow();
    Frames(5);
    EXPECT_FALSE(window.IsClosing());
    window.CloseWindow();
    EXPECT_FALSE(cameraLock.locked);
    EXPECT_TRUE(window.IsClosing());
    EXPECT_EQ(window.targetPos, (Vec2{500.0f, -1000.0f}));
    Frames(4);
    EXPECT_FLOAT_EQ(WindowY(), -1000.0f);
    scene.Frame(0.1);
    EXPECT_EQ(container.FindChild("RealEstateWindow"), nullptr);
}

TEST_F(BuildingWindowTest, AtTheLowestQualityWindowsAppearAndVanishAtOnce) {
    SetQuality(0);
    BuildingWindowBehavior& window = OpenWindow();
    scene.Frame(0.1);
    EXPECT_FLOAT_EQ(WindowY(), 1590.0f);
    EXPECT_TRUE(cameraLock.locked);
    // Taken before closing, because afterwards the lookup by name may no longer find the node.
    Node& node = Window();
    window.CloseWindow();
    EXPECT_TRUE(node.IsDestroyed());
    EXPECT_FALSE(cameraLock.locked);
}

TEST_F(BuildingWindowTest, FillsTheBaseFieldsFromTheBuildingRecord) {
    OpenWindow();
    scene.Frame(0.1);
    EXPECT_EQ(Window().FindDescendant("textFinancialBalance")->GetBehavior<Text>()->GetText(), "+$120");
    EXPECT_EQ(Window().FindDescendant("textBuildingType")->GetBehavior<Text>()->GetText(), "<RealEstate>");
    const Button* upgrade = Window().FindDescendant("buttonUpgrade")->GetBehavior<Button>();
    EXPECT_TRUE(upgrade->interactable);
    EXPECT_EQ(upgrade->colors.normalColor, WhiteLook::Accent());
    EXPECT_EQ(Window().GetBehaviorInDescendants<ScrollView>()->verticalNormalizedPosition, 1.0f);
}

// The two facts act independently: the maximum level makes the button unclickable, and a next
// level that does not fit turns it grey by giving it the disabled colour as its normal one. A
// button that is grey for lack of space therefore still takes clicks.
TEST_F(BuildingWindowTest, TheUpgradeButtonShowsMaximumLevelAndMissingSpaceDifferently) {
    struct Case {
        const char* name;
        bool atMaximumLevel;
        bool nextLevelFits;
        bool interactable;
        bool greyed;
    };
    const Case cases[] = {
        {"room to grow", false, true, true, false},
        {"maximum level", true, true, false, false},
        {"next level does not fit", false, false, true, true},
        {"both", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.upgrades["plot7"] = {c.atMaximumLevel, c.nextLevelFits};
        OpenWindow();
        scene.Frame(0.1);
        const Button* upgrade = Window().FindDescendant("buttonUpgrade")->GetBehavior<Button>();
        EXPECT_EQ(upgrade->interactable, c.interactable);
        EXPECT_EQ(upgrade->colors.normalColor == upgrade->colors.disabledColor, c.greyed);
        Window().Destroy();
        // A frame of zero length lets the destroyed window go without moving any animation, so the
        // next round finds its own window under the same name.
        scene.Frame(0.0);
    }
}

TEST_F(BuildingWindowTest, AWindowWithoutItsBuildingStaysOpenAndSilent) {
    OpenWindow("");
    scene.Frame(0.1);
    // Renamed so that Window() keeps finding the first window, the one with the empty plot id.
    OpenWindow("plotGone", 400.0f).GetNode().SetName("Other");
    scene.Frame(0.1);
    EXPECT_FALSE(logCapture.Contains(LogLevel::Error, "BuildingProperties"));
    EXPECT_EQ(Window().FindDescendant("textFinancialBalance")->GetBehavior<Text>()->GetText(), "");
    EXPECT_FALSE(Window().IsDestroyed());
}

// Counterpart of the missing building: here the failure text reaches the log, but the window
// survives in both cases.
TEST_F(BuildingWindowTest, OtherFillingFailuresAreLoggedAndTheWindowStaysOpen) {
    game.failWith = "Save store unavailable";
    OpenWindow();
    scene.Frame(0.1);
    EXPECT_TRUE(logCapture.Contains(LogLevel::Error, "Save store unavailable"));
    EXPECT_FALSE(Window().IsDestroyed());
}

// The height is the smaller of content + 65 and 1580: 300 gives 365, 1515 reaches the limit
// exactly, and 2400 would need 2465 but stays at 1580.
TEST_F(BuildingWindowTest, WindowsShrinkToTheirContentPlus65AndNeverGrow) {
    struct Case {
        float contentHeight;
        float expectedHeight;
    };
    // The window is 1580 high in a 1600 canvas.
    const Case cases[] = {{300.0f, 365.0f}, {1514.0f, 1579.0f}, {1515.0f, 1580.0f}, {2400.0f, 1580.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentHeight);
        OpenWindow("plot7", c.contentHeight);
        scene.Frame(0.1);
        EXPECT_FLOAT_EQ(Height(Window()), c.expectedHeight);
        Window().Destroy();
        scene.Frame(0.0);
    }
}

TEST_F(BuildingWindowTest, SizeFittingWithoutContentIsLoggedAndKeepsTheSize) {
    Panel& bare = AddWidget<Panel>(container, "BareWindow", {});
    Stretch(bare.GetNode(), {10, 10}, {10, 10});
    auto& window = bare.GetNode().AddBehavior<BuildingWindowBehavior>(environment);
    scene.Frame(0.1);
    EXPECT_TRUE(logCapture.Contains(
        LogLevel::Error,
        "Could not find content rect, neither alone nor as child of scrollRect. Disable adaptWindowSize!"));
    EXPECT_FLOAT_EQ(Height(bare.GetNode()), 1580.0f);

    // The error from the first frame must go first, since the check below wants no log line at
    // all.
    logCapture.Clear();
    window.adaptWindowSize = false;
    window.AdaptWindowSize();
    EXPECT_TRUE(logCapture.Lines().empty());
}

TEST_F(BuildingWindowTest, ResetToTheDefaultFrameFillsTheContainerWithAMarginOf10) {
    BuildingWindowBehavior& window = OpenWindow();
    Frames(5);
    // By now the window has shrunk to 400 + 65 = 465, so the reset has something to undo.
    EXPECT_LT(Height(Window()), 1580.0f);
    window.ResetToDefaultFrame();
    const Rect rect = LocalRect(Window());
    EXPECT_EQ(rect, (Rect{10.0f, 10.0f, 980.0f, 1580.0f}));
    EXPECT_EQ(window.DefaultFrame().pivot, (Vec2{0.5f, 1.0f}));
}

// Editing swaps the name label for the input field, and an accepted name swaps them back. A
// refused name leaves the field open and marked, with the stored name untouched. A name of 70
// characters is not refused but cut to 64.
TEST_F(BuildingWindowTest, RenamingKeepsEmptyNamesButRefusesNamesThatWouldBreakTheSavedList) {
    struct Case {
        const char* name;
        std::string typed;
        bool accepted;
        std::string stored;
    };
    const std::string seventy(70, 'x');
    const Case cases[] = {
        {"ordinary", "Villa Sunshine", true, "Villa Sunshine"},
        {"empty", "", true, ""},
        {"separator", "my breakJson house", false, "Sunny Flats"},
        {"too long", seventy, true, std::string(64, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rounds may have renamed the building, and the field is expected to open with
        // this name.
        game.buildings["plot7"].name = "Sunny Flats";
        BuildingWindowBehavior& window = OpenWindow();
        scene.Frame(0.1);
        ASSERT_TRUE(window.buttonEditName->Click());
        EXPECT_EQ(window.changeName->GetText(), "Sunny Flats");
        EXPECT_FALSE(window.textName->GetNode().IsActiveSelf());
        // Typed text is cut at the limit; a name set some other way is cut on confirming.
        window.changeName->SetText(c.typed);
        window.buttonConfirmNameEdit->Click();
        EXPECT_EQ(game.buildings["plot7"].name, c.stored);
        EXPECT_EQ(window.changeName->invalid, !c.accepted);
        EXPECT_EQ(window.changeName->GetNode().IsActiveSelf(), !c.accepted);
        EXPECT_EQ(window.textName->GetNode().IsActiveSelf(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(window.textName->GetText(), c.stored);
        }
        Window().Destroy();
        scene.Frame(0.0);
    }
}

// Typing replaces the whole text: had "Tower" been appended, the name would still contain the
// refused word. The list of renames also shows that the refused attempt did not reach the game.
TEST_F(BuildingWindowTest, TypingAgainClearsTheInvalidMark) {
    BuildingWindowBehavior& window = OpenWindow();
    scene.Frame(0.1);
    window.EditName();
    window.changeName->Type("breakJson");
    EXPECT_FALSE(window.ConfirmNameEdit());
    EXPECT_TRUE(window.changeName->invalid);
    window.changeName->Type("Tower");
    EXPECT_FALSE(window.changeName->invalid);
    EXPECT_TRUE(window.ConfirmNameEdit());
    EXPECT_EQ(game.renames, (std::vector<std::string>{"Tower"}));
}

TEST_F(BuildingWindowTest, TheCloseButtonClosesTheWindow) {
    BuildingWindowBehavior& window = OpenWindow();
    Frames(5);
    ASSERT_NE(Window().FindDescendant("buttonClose"), nullptr);
    Window().FindDescendant("buttonClose")->GetBehavior<Button>()->Click();
    EXPECT_TRUE(window.IsClosing());
}

class HookedWindow final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;
    void Update(double deltaSeconds) override {
        ++updates;
        BuildingWindowBehavior::Update(deltaSeconds);
    }
    int updates = 0;
    // Starts at -1 to tell a hook that did not run from one that ran before the first update,
    // which would leave 0.
    int updatesBeforeHook = -1;
    int hooks = 0;

protected:
    void OnFirstFrame() override {
        ++hooks;
        updatesBeforeHook = updates;
    }
};

// Update counts before it calls the base, so 1 means the hook ran once the first update had begun
// and before the second.
TEST_F(BuildingWindowTest, TheFirstFrameHookRunsOnceAfterTheFirstFramesUpdates) {
    WindowSkeleton skeleton = BuildWindowSkeleton(container, "HookedWindow");
    auto& window = skeleton.window.AddBehavior<HookedWindow>(environment);
    Frames(3);
    EXPECT_EQ(window.hooks, 1);
    EXPECT_EQ(window.updatesBeforeHook, 1);
}

}  // namespace
}  // namespace bm::ui
