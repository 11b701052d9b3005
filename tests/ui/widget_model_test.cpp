/*
 * Checks how anchors, pivots and sizes become rectangles, how interactive widgets accept or refuse
 * input and notify listeners, what the draw-order visit reports, and how texts share a fitted
 * size. Each test works under a fresh canvas of 1000 by 1600 units, and the expected numbers
 * follow from that size. Local rectangles count y upwards from the parent's bottom edge, while the
 * visit counts y downwards from the canvas's top, so the two kinds of numbers must not be mixed.
 */
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/text_fit.h"
#include "ui/widget.h"
#include "ui/widget_visit.h"
#include "ui/window_parts.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm::ui {
namespace {

struct WidgetModelTest : ::testing::Test, test::EngineFixture {
    WidgetModelTest() { canvas.Ui().size = {1000.0f, 1600.0f}; }
    Node& canvas = scene.CreateNode("Canvas");
};

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST_F(WidgetModelTest, AnchorsAndPivotResolveLikeTheirParentsRectangle) {
    Panel& window = AddWidget<Panel>(canvas, "Window", {});
    Stretch(window.GetNode(), {10.0f, 10.0f}, {10.0f, 10.0f});
    ExpectRect(LocalRect(window.GetNode()), {10.0f, 10.0f, 980.0f, 1580.0f});

    // A bar stuck to the top edge, 65 high, whatever the window's height.
    Panel& bar = AddWidget<Panel>(window.GetNode(), "Bar", {});
    bar.anchorMin = {0.0f, 1.0f};
    bar.anchorMax = {1.0f, 1.0f};
    bar.pivot = {0.5f, 1.0f};
    // Size is added to the span between the anchors. Across, that is 980 + 0 = 980; upwards the
    // anchors coincide, so 65 is the whole height. The pivot on the top edge puts the bottom at
    // 1580 - 65 = 1515.
    bar.GetNode().Ui().size = {0.0f, 65.0f};
    ExpectRect(LocalRect(bar.GetNode()), {0.0f, 1515.0f, 980.0f, 65.0f});

    SetSizeWithCurrentAnchors(window.GetNode(), Axis::Vertical, 800.0f);
    ExpectRect(LocalRect(bar.GetNode()), {0.0f, 735.0f, 980.0f, 65.0f});
}

TEST_F(WidgetModelTest, ResizingKeepsThePivotInPlace) {
    Panel& window = AddWidget<Panel>(canvas, "Window", {});
    window.pivot = {0.5f, 1.0f};
    Stretch(window.GetNode(), {10.0f, 10.0f}, {10.0f, 10.0f});
    const Vec2 top = PivotPosition(window.GetNode());
    EXPECT_EQ(top, (Vec2{500.0f, 1590.0f}));
    // The pivot lies on the top edge, so only the bottom may move: 1590 - 400 = 1190. The upper
    // right corner stays at (990, 1590), 10 short of the canvas corner both ways, hence the offset
    // of -10.
    SetSizeWithCurrentAnchors(window.GetNode(), Axis::Vertical, 400.0f);
    EXPECT_EQ(PivotPosition(window.GetNode()), top);
    ExpectRect(LocalRect(window.GetNode()), {10.0f, 1190.0f, 980.0f, 400.0f});
    EXPECT_EQ(OffsetMax(window.GetNode()), (Vec2{-10.0f, -10.0f}));
}

TEST_F(WidgetModelTest, SetLocalRectRoundTripsForEveryAnchorAndPivot) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot;
    };
    // The anchors range from a single point to the whole parent. In the last case they span 0.5 *
    // 1000 = 500 by 0.8 * 1600 = 1280, more than the wanted 260 by 90, so the size relative to
    // them has to go negative: -240 by -1190.
    const std::vector<Case> cases = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}},
        {{0.2f, 0.1f}, {0.7f, 0.9f}, {0.3f, 0.6f}},
    };
    for (const Case& c : cases) {
        Panel& panel = AddWidget<Panel>(canvas, "Panel", {});
        panel.anchorMin = c.anchorMin;
        panel.anchorMax = c.anchorMax;
        panel.pivot = c.pivot;
        const Rect wanted{120.0f, 340.0f, 260.0f, 90.0f};
        SetLocalRect(panel.GetNode(), wanted);
        ExpectRect(LocalRect(panel.GetNode()), wanted);
        panel.GetNode().Destroy();
    }
}

TEST_F(WidgetModelTest, ButtonsIgnoreThePlayerWhenHiddenDisabledOrNotInteractable) {
    Button& button = AddWidget<Button>(canvas, "Button", {0, 0, 100, 50});
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    EXPECT_TRUE(button.Click());

    button.interactable = false;
    EXPECT_FALSE(button.Click());
    button.interactable = true;
    button.enabled = false;
    EXPECT_FALSE(button.Click());
    button.enabled = true;
    // Hides the parent while the button's own flags stay on, so the click has to look up the tree.
    canvas.SetActive(false);
    EXPECT_FALSE(button.Click());
    canvas.SetActive(true);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetModelTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
    Button& button = AddWidget<Button>(canvas, "buttonBroken", {0, 0, 100, 50});
    bool secondRan = false;
    // The throwing listener comes first: the second can only run if the exception is caught around
    // each call and not around the whole round.
    button.AddListener([] { throw GameError("broken listener"); });
    button.AddListener([&] { secondRan = true; });
    EXPECT_TRUE(button.Click());
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(logCapture.Contains(LogLevel::Error, "broken listener"));
}

TEST_F(WidgetModelTest, AListenerMayRebindItsOwnButton) {
    Button& button = AddWidget<Button>(canvas, "Button", {0, 0, 100, 50});
    std::vector<int> ran;
    button.AddListener([&] {
        ran.push_back(1);
        // This removes the listener that is still running and that goes on to use its captured
        // references, so the button has to keep the running callable alive until it returns. The
        // listener added next must wait for the second click.
        button.RemoveAllListeners();
        button.AddListener([&] { ran.push_back(2); });
    });
    button.Click();
    button.Click();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(WidgetModelTest, ValueWidgetsKeepTheirValuesInRange) {
    Slider& slider = AddWidget<Slider>(canvas, "Slider", {});
    slider.minValue = 0.0f;
    slider.maxValue = 100.0f;
    slider.wholeNumbers = true;
    std::vector<float> heard;
    slider.AddListener([&](float value) { heard.push_back(value); });
    // 49.6 rounds to 50, 250 is clamped to 100, and setting 100 again changes nothing, so two
    // values are heard, not three.
    slider.SetValue(49.6f);
    slider.SetValue(250.0f);
    slider.SetValue(100.0f);
    EXPECT_EQ(heard, (std::vector<float>{50.0f, 100.0f}));

    Dropdown& dropdown = AddWidget<Dropdown>(canvas, "Dropdown", {});
    dropdown.options = {"Low", "Medium", "High"};
    dropdown.SetValue(7);
    EXPECT_EQ(dropdown.Value(), 2);
    dropdown.SetValue(-3);
    EXPECT_EQ(dropdown.Value(), 0);

    Toggle& toggle = AddWidget<Toggle>(canvas, "Toggle", {});
    bool state = false;
    toggle.AddListener([&](bool on) { state = on; });
    EXPECT_TRUE(toggle.Click());
    EXPECT_TRUE(state);
    // The second argument silences the listeners: the toggle goes off while state keeps the true
    // it heard from the click.
    toggle.SetIsOn(false, false);
    EXPECT_TRUE(state);
}

TEST_F(WidgetModelTest, InputFieldsCutTypedTextAtTheLimitInCharacters) {
    InputField& input = AddWidget<InputField>(canvas, "Input", {});
    input.characterLimit = 3;
    std::string heard;
    input.AddValueChangedListener([&](const std::string& text) { heard = text; });
    // In UTF-8 the ü takes two bytes, so the three characters kept are four bytes long. A limit
    // counted in bytes would cut the ü in half.
    EXPECT_TRUE(input.Type("Grüße"));
    EXPECT_EQ(input.GetText(), "Grü");
    EXPECT_EQ(heard, "Grü");
    input.interactable = false;
    EXPECT_FALSE(input.Type("other"));
    EXPECT_EQ(input.GetText(), "Grü");
}

TEST_F(WidgetModelTest, TextRevisionGrowsOnlyWhenTheTextChanges) {
    Text& text = AddWidget<Text>(canvas, "Text", {}, "one");
    const auto start = text.Revision();
    text.SetText("one");
    EXPECT_EQ(text.Revision(), start);
    text.SetText("two");
    EXPECT_EQ(text.Revision(), start + 1);
}

TEST_F(WidgetModelTest, VisitGivesDrawOrderAbsoluteTopLeftRectsAndSkipsHiddenParts) {
    Panel& window = AddWidget<Panel>(canvas, "Window", {100.0f, 200.0f, 400.0f, 300.0f});
    AddWidget<Text>(window.GetNode(), "First", {10.0f, 20.0f, 50.0f, 30.0f}, "a");
    Panel& hidden = AddWidget<Panel>(window.GetNode(), "Hidden", {0, 0, 10, 10});
    AddWidget<Text>(hidden.GetNode(), "UnderHidden", {0, 0, 10, 10});
    hidden.GetNode().SetActive(false);
    Image& disabled = AddWidget<Image>(window.GetNode(), "Disabled", {0, 0, 10, 10});
    // Unlike an inactive node, which takes its subtree with it, a disabled widget drops out alone
    // and its children are still visited.
    disabled.enabled = false;
    AddWidget<Text>(disabled.GetNode(), "UnderDisabled", {1, 1, 5, 5});
    Panel& second = AddWidget<Panel>(canvas, "Second", {0, 0, 1000, 1600});
    second.GetNode().Ui().scale = {0.5f, 0.5f};
    AddWidget<Text>(second.GetNode(), "Scaled", {100.0f, 100.0f, 200.0f, 100.0f});

    std::vector<std::string> names;
    std::vector<Rect> rects;
    VisitWidgets(canvas, [&](const WidgetFrame& frame) {
        names.push_back(frame.node.Name());
        rects.push_back(frame.rect);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Window", "First", "UnderDisabled", "Second", "Scaled"}));
    // The visit's y is the canvas height minus the height of the rectangle's top edge. Window: 200
    // + 300 = 500. First: 200 + 20 + 30 = 250. UnderDisabled: 200 + 0 + 1 + 5 = 206. Scaled: (100
    // + 100) * 0.5 = 100.
    ExpectRect(rects[0], {100.0f, 1600.0f - 500.0f, 400.0f, 300.0f});
    ExpectRect(rects[1], {110.0f, 1600.0f - 250.0f, 50.0f, 30.0f});
    ExpectRect(rects[2], {101.0f, 1600.0f - 206.0f, 5.0f, 5.0f});
    ExpectRect(rects[3], {0.0f, 800.0f, 500.0f, 800.0f});
    ExpectRect(rects[4], {50.0f, 1600.0f - 100.0f, 100.0f, 50.0f});
}

TEST_F(WidgetModelTest, ScrollViewsClipTheirContent) {
    ScrollView& scroll = AddWidget<ScrollView>(canvas, "Scroll", {100.0f, 100.0f, 300.0f, 200.0f});
    Node& content = scroll.GetNode().CreateChild("Content");
    content.AddBehavior<Panel>();
    content.Ui().size = {300.0f, 900.0f};
    scroll.content = &content;
    AddWidget<Text>(content, "Row", {0.0f, 0.0f, 300.0f, 50.0f});
    EXPECT_FLOAT_EQ(scroll.ContentHeight(), 900.0f);

    Rect rowClip{};
    Rect canvasClip{};
    VisitWidgets(canvas, [&](const WidgetFrame& frame) {
        if (frame.node.Name() == "Row") rowClip = frame.clip;
        if (frame.node.Name() == "Scroll") canvasClip = frame.clip;
    });
    // The scroll view itself is clipped by the canvas only; its rectangle limits what lies under
    // it. Its top edge is 100 + 200 = 300 above the canvas bottom, so the row's clip starts at
    // 1600 - 300 = 1300.
    ExpectRect(canvasClip, {0.0f, 0.0f, 1000.0f, 1600.0f});
    ExpectRect(rowClip, {100.0f, 1300.0f, 300.0f, 200.0f});
}

// The texts of one role in one window share the smallest size any of them needs; other roles,
// other windows and texts sized alone keep their own.
TEST_F(WidgetModelTest, TextsOfOneRoleInAWindowShareOneSize) {
    // Both windows hang under this one child of the canvas, so only the window tag keeps their
    // texts apart.
    Node& container = canvas.CreateChild("Windows");
    const auto window = [&](const std::string& name) -> Node& {
        Node& node = AddWidget<Panel>(container, name, {}).GetNode();
        node.AddTag(kWindowTag);
        return node;
    };
    const auto text = [](Node& parent, const std::string& name, TextRole role) -> Text& {
        Text& added = AddWidget<Text>(parent, name, {}, name);
        added.role = role;
        return added;
    };
    Node& upgrade = window("UpgradeWindow");
    Node& row = upgrade.CreateChild("Content");
    Text& time = text(row, "time", TextRole::RowValue);
    Text& level = text(row, "level", TextRole::RowValue);
    Text& label = text(row, "label", TextRole::RowLabel);
    Text& title = text(upgrade, "title", TextRole::Own);
    Node& other = window("Other");
    Text& otherValue = text(other, "value", TextRole::RowValue);
    // The menu is no window: its texts group under the element below the canvas.
    Node& menu = AddWidget<Panel>(canvas, "Menu", {}).GetNode();
    Text& first = text(menu.CreateChild("Button"), "first", TextRole::ButtonCaption);
    Text& second = text(menu, "second", TextRole::ButtonCaption);

    std::vector<TextFit> fits{{&time, 0.7f}, {&level, 1.0f},      {&label, 0.9f}, {&title, 0.6f},
                              {&otherValue, 1.0f}, {&first, 0.8f}, {&second, 1.0f}};
    ShareFits(fits);
    // time and level meet at the smaller of 0.7 and 1.0. title has the smallest fit in its window,
    // but its role Own keeps it from pulling the others down. first and second share 0.8 although
    // they sit at different depths of the menu.
    const std::vector<float> shared{0.7f, 0.7f, 0.9f, 0.6f, 1.0f, 0.8f, 0.8f};
    for (std::size_t i = 0; i < fits.size(); ++i) EXPECT_FLOAT_EQ(fits[i].fit, shared[i]) << fits[i].text->GetText();
}

}  // namespace
}  // namespace bm::ui
