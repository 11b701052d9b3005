/*
 * Checks lookups among a node's children, rewriting of text fields, and the layout of labels that
 * make room for their value. The tests build small trees under one shared canvas node, call the
 * helpers directly and read the nodes afterwards. No city is started and no frame is run, so the
 * helpers must have done their work by the time they return. A lookup that finds nothing reports
 * it with an exception.
 */
#include "ui/component_utils.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/text_metrics.h"
#include "ui/ui_utils.h"
#include "ui/window_parts.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

namespace bm::ui {
namespace {

struct ComponentUtilsTest : ::testing::Test, test::EngineFixture {
    // The canvas node is created by its member initializer before this body runs, so its size can
    // be set here. The scene owns the node and the fixture just refers to it.
    ComponentUtilsTest() { canvas.Ui().size = {1000.0f, 1600.0f}; }
    Node& canvas = scene.CreateNode("Canvas");
};

TEST_F(ComponentUtilsTest, ChildLookupsLookOnlyAtDirectChildrenInOrder) {
    Panel& row = AddWidget<Panel>(canvas, "Row", {});
    // Inner stands before the row's own texts and contains one itself. A search that went deeper
    // than direct children would meet "Deep" first, and the checks below would fail.
    Panel& inner = AddWidget<Panel>(row.GetNode(), "Inner", {});
    AddWidget<Text>(inner.GetNode(), "Deep", {}, "deep");
    Text& first = AddWidget<Text>(row.GetNode(), "First", {}, "first");
    AddWidget<Text>(row.GetNode(), "Second", {}, "second");

    EXPECT_EQ(&ComponentUtils::GetComponentOnlyInChildren<Text>(row.GetNode()), &first);
    const auto texts = ComponentUtils::GetComponentsOnlyInChildren<Text>(row.GetNode());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->GetText(), "second");
    EXPECT_EQ(ComponentUtils::GetAllChildren(row.GetNode()).size(), 3u);

    try {
        ComponentUtils::GetComponentOnlyInChildren<Button>(row.GetNode());
        FAIL() << "no button expected";
    } catch (const GameError& error) {
        // The message names both the component type and the node that was searched, so a missing
        // child can be traced from the log alone.
        EXPECT_STREQ(error.what(), "Component Button not found in children of Row.");
    }
}

TEST_F(ComponentUtilsTest, ExistsInChildrenSkipsHiddenChildrenAndImagesThatDoNotShow) {
    struct Case {
        const char* name;
        bool childShown;
        bool imageEnabled;
        bool excludeDisabled;
        bool textFound;
        bool imageFound;
    };
    // The flag decides whether a text on a hidden child counts, but an image on a hidden child is
    // not found either way. A disabled image is not found even on a visible child, while the text
    // beside it still is.
    const Case cases[] = {
        {"shown", true, true, true, true, true},
        {"hidden child, hidden ones excluded", false, true, true, false, false},
        {"hidden child, hidden ones counted", false, true, false, true, false},
        {"image component disabled", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button& button = AddWidget<Button>(canvas, "Button", {});
        Text& text = AddWidget<Text>(button.GetNode(), "Text", {});
        Image& image = AddWidget<Image>(button.GetNode(), "Icon", {});
        text.GetNode().SetActive(c.childShown);
        image.GetNode().SetActive(c.childShown);
        image.enabled = c.imageEnabled;
        EXPECT_EQ(ComponentUtils::ComponentExistsInChildren<Text>(button.GetNode(), c.excludeDisabled), c.textFound);
        EXPECT_EQ(ComponentUtils::ComponentExistsInChildren<Image>(button.GetNode(), c.excludeDisabled), c.imageFound);
        button.GetNode().Destroy();
    }
}

TEST_F(ComponentUtilsTest, EqualAltComparesLengthAndNamesAtEachPosition) {
    Node& a = canvas.CreateChild("A");
    Node& b = canvas.CreateChild("B");
    // A different node with the same name as the first. The comparison goes by name and position,
    // so the two are interchangeable, while swapping A and B is not.
    Node& otherA = canvas.CreateChild("A");
    EXPECT_TRUE(ComponentUtils::EqualAlt({&a, &b}, {&otherA, &b}));
    EXPECT_FALSE(ComponentUtils::EqualAlt({&a, &b}, {&b, &a}));
    EXPECT_FALSE(ComponentUtils::EqualAlt({&a}, {&a, &b}));
    EXPECT_TRUE(ComponentUtils::EqualAlt({}, {}));
}

TEST_F(ComponentUtilsTest, TextFieldFormsRewriteTheFieldInPlace) {
    Text& text = AddWidget<Text>(canvas, "Text", {}, "Pay <var1> of <var2><br>now");
    // The number picks the placeholder: 1 replaces <var1> and leaves <var2> for a later call.
    ComponentUtils::FillPlaceholder(text, "$5", 1);
    ComponentUtils::MakePageBreak(text);
    EXPECT_EQ(text.GetText(), "Pay $5 of <var2>\nnow");
    text.color = {0.2f, 0.4f, 0.6f, 0.8f};
    ComponentUtils::MakeTextTransparent(text);
    // Transparent here means half of the current alpha, 0.8 to 0.4, with the colour itself
    // untouched. A second call would fade the text further.
    EXPECT_FLOAT_EQ(text.color.a, 0.4f);
    EXPECT_FLOAT_EQ(text.color.r, 0.2f);
}

TEST_F(ComponentUtilsTest, AutoSizeLabelsMakeRoomForTheirValueAndLiftTheirPictures) {
    Panel& list = AddWidget<Panel>(canvas, "List", {0.0f, 0.0f, 600.0f, 400.0f});
    Text& label = AddAutoSizeLabel(list.GetNode(), "labelIncome", 0.0f, 50.0f, "Income", "$1234");
    Image& icon = AddWidget<Image>(label.GetNode(), "Icon", {5.0f, 5.0f, 40.0f, 40.0f});
    const Rect labelBefore = LocalRect(label.GetNode());

    UIUtils::AdaptAutoSizeElements({&label}, log, nullptr);

    const EstimatingTextMeasurer estimate;
    const float w = estimate.PreferredWidth("$1234", 28.0f, true);
    // The 20 units are the 10 between label and value plus the 10 between value and list edge. The
    // label therefore ends at 580 - w, and the value runs from 590 - w to 590.
    EXPECT_FLOAT_EQ(OffsetMax(label.GetNode()).x, -20.0f - w);
    Text& value = ComponentUtils::GetComponentOnlyInChildren<Text>(label.GetNode());
    EXPECT_FLOAT_EQ(Width(value.GetNode()), w);
    EXPECT_FLOAT_EQ(value.GetNode().Ui().position.x, w + 10.0f);
    // The value ends 10 units inside the list's right edge, 10 units after the label.
    const Rect labelRect = LocalRect(label.GetNode());
    const Rect valueRect = LocalRect(value.GetNode());
    EXPECT_FLOAT_EQ(labelRect.x + valueRect.x + valueRect.width, 600.0f - 10.0f);
    EXPECT_FLOAT_EQ(labelRect.x + valueRect.x, labelRect.x + labelRect.width + 10.0f);

    // The icon moves from the label to the list and keeps its place, the label's old left edge
    // plus 5. As a child of the label it would depend on a rectangle that has just been resized.
    EXPECT_EQ(icon.GetNode().Parent(), &list.GetNode());
    EXPECT_FLOAT_EQ(LocalRect(icon.GetNode()).x, labelBefore.x + 5.0f);
    EXPECT_TRUE(logCapture.Contains("Parent: Income Value: $1234"));
}

}  // namespace
}  // namespace bm::ui
