/*
 * Drives an InterfacePointer frame by frame over small widget trees and checks what the frames
 * did: clicks gathered by name, toggle and slider values, scroll positions, the opened editor and
 * the tooltip. The pointer remembers a press from one Update to the next, so the order of frames
 * inside a test matters. Two derived fixtures add a vertical list and a sideways strip of known
 * sizes, from which the expected scroll positions are worked out. InterfaceWalk is run as well, to
 * read the rectangles and the set of widgets that it hands out.
 */
#include "cityview/interface_pointer.h"
#include "cityview/interface_walk.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/line_graph.h"
#include "ui/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm {
namespace {

using ui::AddWidget;

// A 1000 × 1000 canvas. Rectangles are given y up (lower-left corner), as the model places
// them; the pointer speaks y down from the top, as the presenter does.
struct PointerFixture : test::EngineFixture, ::testing::Test {
    PointerFixture() { canvas.Ui().size = {1000.0f, 1000.0f}; }

    // The listener appends the button's name to clicks, so a test can tell which button fired and
    // how often. Callers may change the returned button, as the scroll list does with its anchors.
    ui::Button& AddButton(Node& parent, const std::string& name, Rect rect) {
        ui::Button& button = AddWidget<ui::Button>(parent, name, rect);
        button.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    // Press and release at one place in one frame each.
    void Tap(Vec2 at) {
        // The three flags stand for pressed in this frame, held down, and released in this frame.
        // A drag puts frames with only the middle flag set between these two.
        pointer.Update(canvas, {at, true, true, false});
        pointer.Update(canvas, {at, false, false, true});
    }
    // The result tells who owns the pointer: true when a widget takes it, false when it is left to
    // the city below.
    bool Hover(Vec2 at) { return pointer.Update(canvas, {at, false, false, false}); }

    Node& canvas = scene.CreateNode("Canvas");
    // Holds the press, drag and hover state between frames. Each test gets a new fixture, so no
    // press leaks from one test into the next.
    InterfacePointer pointer;
    std::vector<std::string> clicks;
};

TEST_F(PointerFixture, PressAndReleaseOnOneButtonClicksItOnce) {
    // Lower-left corner (100, 800) and size 200 × 100 span x 100..300 and y 800..900 from the
    // bottom, which is y 100..200 from the top. The pointer at (150, 150) is therefore inside.
    AddButton(canvas, "ok", {100, 800, 200, 100});
    EXPECT_TRUE(Hover({150, 150}));
    Tap({150, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
    EXPECT_FALSE(Hover({500, 500})) << "empty canvas is the city's";
}

TEST_F(PointerFixture, ReleaseAwayFromThePressedButtonClicksNothing) {
    AddButton(canvas, "a", {100, 800, 200, 100});
    AddButton(canvas, "b", {400, 800, 200, 100});
    // Pressed on a, dragged to b and released there: a click needs both ends on the same button,
    // so neither a nor b fires.
    pointer.Update(canvas, {{150, 150}, true, true, false});
    pointer.Update(canvas, {{450, 150}, false, true, false});
    pointer.Update(canvas, {{450, 150}, false, false, true});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerFixture, WhatCoversAButtonDecidesWhetherItIsReached) {
    struct Case {
        const char* name;
        ui::Color cover;
        bool blocks;
        bool clicked;
    };
    // A cover stops the tap only if it is both visible and blocking. The clear panel still has
    // blocksInput set, yet the button below it is clicked.
    const Case cases[] = {
        {"opaque panel on top", ui::Color::White(), true, false},
        {"clear panel on top", ui::Color::Clear(), true, true},
        {"panel that lets taps through", ui::Color::White(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& layer = canvas.CreateChild("layer");
        AddButton(layer, "under", {100, 800, 200, 100});
        ui::Panel& panel = AddWidget<ui::Panel>(layer, "cover", {0, 0, 1000, 1000}, c.cover);
        panel.blocksInput = c.blocks;
        clicks.clear();
        Tap({150, 150});
        EXPECT_EQ(!clicks.empty(), c.clicked);
        // The layer goes away and a frame runs before the next case, so that an old cover cannot
        // lie over or under the new button.
        layer.Destroy();
        scene.Frame(0.0);
    }
}

TEST_F(PointerFixture, CaptionsAndIconsBelongToTheirButton) {
    ui::Button& button = AddButton(canvas, "buy", {100, 800, 300, 100});
    AddWidget<ui::Text>(button.GetNode(), "Text", {0, 0, 300, 100}, "Buy");
    // Child rectangles count from the button's lower-left corner: the icon spans x 110..190 on the
    // canvas, and x = 300 meets the caption alone. Both taps must climb from the child to the
    // button that owns it.
    AddWidget<ui::Image>(button.GetNode(), "Icon", {10, 10, 80, 80});
    Tap({140, 150});  // on the icon
    Tap({300, 150});  // on the caption
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerFixture, AnUnusableButtonTakesThePointerButDoesNothing) {
    ui::Button& button = AddButton(canvas, "locked", {100, 800, 200, 100});
    button.interactable = false;
    // A disabled button still takes the pointer, so a tap on it does not fall through to the city
    // behind.
    EXPECT_TRUE(Hover({150, 150}));
    Tap({150, 150});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerFixture, TogglesFlipAndSlidersFollowThePointer) {
    ui::Toggle& toggle = AddWidget<ui::Toggle>(canvas, "music", {100, 800, 100, 50});
    ui::Slider& slider = AddWidget<ui::Slider>(canvas, "volume", {100, 500, 400, 50});
    slider.minValue = 0.0f;
    slider.maxValue = 10.0f;
    Tap({150, 175});
    EXPECT_TRUE(toggle.IsOn());
    // The track runs from x 100 to 500, so x = 200 is a quarter of the way: 0.25 × 10 = 2.5. The
    // slider reacts in the press frame already, without waiting for the release.
    pointer.Update(canvas, {{200, 475}, true, true, false});
    EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
    pointer.Update(canvas, {{900, 475}, false, true, false});
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f) << "dragging beyond the track keeps the end value";
}

TEST_F(PointerFixture, EditorsOpenOnlyWhenTheirPressEnds) {
    AddWidget<ui::InputField>(canvas, "name", {100, 800, 400, 80});
    pointer.Update(canvas, {{150, 150}, true, true, false});
    EXPECT_EQ(pointer.Opened(), nullptr);
    pointer.Update(canvas, {{150, 150}, false, false, true});
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(pointer.Opened(), nullptr);
    EXPECT_EQ(pointer.Opened()->Name(), "name");
    Hover({150, 150});
    EXPECT_EQ(pointer.Opened(), nullptr) << "an opening is reported in one frame only";
}

// A 300-unit viewport over 1000 units of rows, ten buttons of 100 each.
struct ScrollFixture : PointerFixture {
    // The content hangs from the top edge of the viewport and is stretched to its width, so its
    // own width of 0 adds nothing to the 400. It is 1000 high in a viewport of 300, which leaves
    // 700 units to scroll; position 1 is the top and 0 the bottom.
    ScrollFixture() {
        scroll = &AddWidget<ui::ScrollView>(canvas, "ScrollView", {0, 500, 400, 300});
        Node& content = scroll->GetNode().CreateChild("Content");
        auto& panel = content.AddBehavior<ui::Panel>();
        panel.anchorMin = {0.0f, 1.0f};
        panel.anchorMax = {1.0f, 1.0f};
        panel.pivot = {0.5f, 1.0f};
        content.Ui().size = {0.0f, 1000.0f};
        scroll->content = &content;
        for (int row = 0; row < 10; ++row) {
            ui::Button& button = AddButton(content, "row" + std::to_string(row), {0, 0, 400, 100});
            // Re-anchored to the content's top-left corner, with the pivot there too, so that row
            // n starts 100 × n below the content's top. The position set below replaces the one
            // from the rectangle.
            button.anchorMin = button.anchorMax = {0.0f, 1.0f};
            button.pivot = {0.0f, 1.0f};
            button.GetNode().Ui().position = {0.0f, -100.0f * static_cast<float>(row)};
        }
    }
    ui::ScrollView* scroll = nullptr;
};

TEST_F(ScrollFixture, RowsMoveWithTheScrollPositionAndOnlyVisibleOnesAreHit) {
    // The viewport spans y 200..500 from the top.
    Tap({50, 250});
    EXPECT_EQ(clicks, std::vector<std::string>{"row0"});
    Tap({50, 600});
    EXPECT_EQ(clicks.size(), 1u) << "row 4 lies below the viewport and is clipped";

    scroll->verticalNormalizedPosition = 0.0f;  // the bottom: content moved up by 700
    clicks.clear();
    // Row 9 starts 900 below the content's top: 200 + 900 - 700 = 400 from the canvas top, so it
    // spans y 400..500.
    Tap({50, 450});
    EXPECT_EQ(clicks, std::vector<std::string>{"row9"});

    InterfaceWalk walk;
    Rect last;
    walk.Visit(canvas, [&](const ui::WidgetFrame& frame) {
        if (frame.node.Name() == "row9") last = frame.rect;
    });
    // The walk reports rectangles with y down, so this is the row's top edge and not its lower
    // one.
    EXPECT_FLOAT_EQ(last.y, 400.0f);
}

TEST_F(ScrollFixture, TheWheelScrollsTheListUnderThePointer) {
    // A negative wheel value moves towards the end of the list, lowering the position by one step
    // out of the 700 scrollable units. The 50 steps back would overshoot and are clamped.
    pointer.Update(canvas, {{50, 300}, false, false, false, -1.0f});
    EXPECT_NEAR(scroll->verticalNormalizedPosition, 1.0f - InterfacePointer::kWheelStep / 700.0f, 1e-5f);
    pointer.Update(canvas, {{50, 300}, false, false, false, 50.0f});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1.0f) << "scrolling stops at the top";
}

TEST_F(ScrollFixture, ADragAlongTheListScrollsInsteadOfClicking) {
    pointer.Update(canvas, {{50, 450}, true, true, false});
    // The press hit row 2 (y 400..500), which follows the drag to y 250..350 and is still under
    // the pointer at the release. The click is dropped because the list scrolled, not because the
    // pointer left the button.
    pointer.Update(canvas, {{50, 300}, false, true, false});  // 150 up: content follows
    EXPECT_TRUE(pointer.Scrolling());
    pointer.Update(canvas, {{50, 300}, false, false, true});
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(scroll->verticalNormalizedPosition, 1.0f - 150.0f / 700.0f, 1e-5f);
}

// A strip of tiles, 300 wide in a 1200-wide viewport, 3000 units of tiles: it scrolls sideways.
struct StripFixture : PointerFixture {
    StripFixture() {
        strip = &AddWidget<ui::ScrollView>(canvas, "StripView", {0, 0, 1200, 300});
        strip->horizontal = true;
        strip->vertical = false;
        Node& content = strip->GetNode().CreateChild("Strip");
        auto& panel = content.AddBehavior<ui::Panel>();
        panel.anchorMin = panel.anchorMax = {0.0f, 1.0f};
        panel.pivot = {0.0f, 1.0f};
        // 3000 units of tiles in a 1200-wide viewport leave 1800 to scroll. Sideways, position 0
        // is the start, where the vertical list starts at 1.
        content.Ui().size = {3000.0f, 300.0f};
        strip->content = &content;
        for (int tile = 0; tile < 10; ++tile) {
            AddButton(content, "tile" + std::to_string(tile), {300.0f * static_cast<float>(tile), 0, 300, 300});
        }
    }
    ui::ScrollView* strip = nullptr;
};

TEST_F(StripFixture, ASidewaysDragAndTheWheelMoveTheStripAndTilesFollow) {
    pointer.Update(canvas, {{900, 850}, true, true, false});
    pointer.Update(canvas, {{300, 850}, false, true, false});  // 600 to the left
    pointer.Update(canvas, {{300, 850}, false, false, true});
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(strip->horizontalNormalizedPosition, 600.0f / 1800.0f, 1e-5f);

    // Tile 2 began at x = 600 and now covers 0..300.
    Tap({50, 850});  // the content moved left by 600: tile 2 is at the left edge
    EXPECT_EQ(clicks, std::vector<std::string>{"tile2"});

    pointer.Update(canvas, {{50, 850}, false, false, false, 1.0f});
    EXPECT_NEAR(strip->horizontalNormalizedPosition, (600.0f - InterfacePointer::kWheelStep) / 1800.0f, 1e-5f)
        << "turning the wheel away goes back towards the first tiles";
}

TEST_F(PointerFixture, WindowsWhollyUnderAnOpaqueWindowAreLeftOut) {
    Node& container = canvas.CreateChild("WindowContainer");
    container.Ui().size = {1000.0f, 1000.0f};
    struct Layer {
        const char* name;
        Rect rect;
        float alpha;
    };
    // In drawing order: a large window, a smaller one inside it, a see-through pane, the top.
    const Layer layers[] = {{"first", {100, 100, 800, 800}, 1.0f},
                            {"inside", {200, 200, 300, 300}, 1.0f},
                            {"pane", {0, 0, 1000, 1000}, 0.5f},
                            {"top", {100, 100, 800, 800}, 1.0f},
                            {"beside", {900, 0, 100, 100}, 1.0f}};
    for (const Layer& layer : layers) {
        AddWidget<ui::Panel>(container, layer.name, layer.rect, ui::Color::White().WithAlpha(layer.alpha));
    }
    AddWidget<ui::Text>(*container.FindChild("first"), "label", {0, 0, 100, 50}, "hidden");

    std::vector<const Node*> covered;
    CoveredChildren(container, covered);
    std::vector<std::string> names;
    for (const Node* node : covered) names.push_back(node->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"first", "inside"})) << "the pane and the windows beside stay";

    InterfaceWalk walk;
    // Once told which node holds the stacked windows, the walk skips covered ones with all their
    // children: "label" is missing from the list along with "first".
    walk.SetStack(&container);
    std::vector<std::string> drawn;
    walk.Visit(canvas, [&](const ui::WidgetFrame& frame) { drawn.push_back(frame.node.Name()); });
    EXPECT_EQ(drawn, (std::vector<std::string>{"pane", "top", "beside"}));
}

TEST_F(PointerFixture, ATextWithATooltipAndAGraphHearThePointerResting) {
    ui::Text& plain = AddWidget<ui::Text>(canvas, "plain", {100, 800, 200, 100});
    ui::Text& figure = AddWidget<ui::Text>(canvas, "figure", {400, 800, 200, 100});
    figure.tooltip = "Rent: ...";
    ui::LineGraph& graph = AddWidget<ui::LineGraph>(canvas, "graph", {100, 100, 800, 400});
    std::vector<std::optional<float>> heard;
    graph.AddHoverListener([&](std::optional<float> x) { heard.push_back(x); });

    EXPECT_FALSE(Hover({150, 150})) << "a plain text lets the pointer through";
    EXPECT_EQ(pointer.Tooltip(), nullptr);
    EXPECT_TRUE(Hover({450, 150}));
    EXPECT_EQ(pointer.Tooltip(), &figure);
    EXPECT_FLOAT_EQ(pointer.TooltipPosition().x, 450.0f);
    static_cast<void>(plain);

    // The graph spans x 100..900, and listeners hear the place as a fraction of the width: (300 -
    // 100) / 800 = 0.25. Leaving is heard once, as an empty value.
    EXPECT_TRUE(Hover({300, 700}));
    EXPECT_EQ(pointer.Tooltip(), nullptr);
    EXPECT_TRUE(Hover({300, 700})) << "the same place again: nothing new to hear";
    EXPECT_TRUE(Hover({700, 650}));
    EXPECT_FALSE(Hover({950, 950}));
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_FLOAT_EQ(*heard[0], 0.25f);
    EXPECT_FLOAT_EQ(*heard[1], 0.75f);
    EXPECT_FALSE(heard[2].has_value()) << "the pointer left the graph";
}

}  // namespace
}  // namespace bm
