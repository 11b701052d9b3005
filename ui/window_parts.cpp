/*
 * Builds the widget trees for windows, the two-choice dialog, message strips, the error panel and
 * the dark pane, and maps style slots to starting colours. The tree builders tag a frame, place it
 * by anchors and offsets, then hang children below it, with shared helpers for buttons and
 * top-pinned parts. No click actions are attached here, and the dialog and strips come out with
 * empty texts, so callers supply both. Vertical offsets count upwards, so a distance below a top
 * anchor is negative.
 */
#include "ui/window_parts.h"

#include "ui/layout.h"

namespace bm::ui {

namespace {

constexpr float kButtonHeight = 90.0f;
constexpr float kPadding = 20.0f;
// The dialog's content before the question: padding above it and the button row below it.
constexpr float kDialogContentBase = 10.0f + kPadding + kButtonHeight + kPadding;

// With these anchors size.x is the difference from the parent's width, so 0 means full width.
// size.y is the real height, and it grows downwards because the pivot is at the top.
void AnchorTopStretch(Widget& widget) {
    widget.anchorMin = {0.0f, 1.0f};
    widget.anchorMax = {1.0f, 1.0f};
    widget.pivot = {0.5f, 1.0f};
}

}  // namespace

// None leaves the switch and gets the final white, as would a value outside the enum. Without a
// default case, compilers that warn about unhandled enumerators can point out a new slot.
Color StartColor(StyleSlot slot) {
    switch (slot) {
    case StyleSlot::None: break;
    case StyleSlot::WindowBackground: return WhiteLook::WindowBackground();
    case StyleSlot::ButtonBackground: return WhiteLook::ButtonBackground();
    case StyleSlot::ButtonForeground:
    case StyleSlot::ButtonText: return WhiteLook::ButtonForeground();
    case StyleSlot::TextEdit: return WhiteLook::TextEdit();
    case StyleSlot::AccentColor: return WhiteLook::Accent();
    case StyleSlot::AccentColorForeground:
    case StyleSlot::AccentColorText: return Color::White();
    case StyleSlot::Header: return WhiteLook::Header();
    case StyleSlot::TextBody: return WhiteLook::TextBody();
    }
    return Color::White();
}

// The result points into the widget, so it must not outlive it. The casts are unchecked and rely
// on Kind() matching the concrete type. A button exposes its normal-state colour alone, and
// unlisted kinds give nullptr.
Color* StyledColor(Widget& widget) {
    switch (widget.Kind()) {
    case WidgetKind::Panel: return &static_cast<Panel&>(widget).color;
    case WidgetKind::Text: return &static_cast<Text&>(widget).color;
    case WidgetKind::Image: return &static_cast<Image&>(widget).color;
    case WidgetKind::Button: return &static_cast<Button&>(widget).colors.normalColor;
    default: return nullptr;
    }
}

Text& AddText(Node& parent, std::string name, Rect rect, std::string text, float fontSize, TextAlignment alignment) {
    Text& label = AddWidget<Text>(parent, std::move(name), rect, std::move(text));
    label.fontSize = fontSize;
    label.alignment = alignment;
    return Themed(label, StyleSlot::TextBody);
}

Text& AddText(Node& parent, std::string name, Rect rect, std::string text, float fontSize, TextAlignment alignment,
              Color color) {
    Text& label = AddWidget<Text>(parent, std::move(name), rect, std::move(text));
    label.fontSize = fontSize;
    label.alignment = alignment;
    // No style slot is assigned here, unlike in the other overload, so the label carries the
    // caller's colour.
    label.color = color;
    return label;
}

Button& AddTextButton(Node& parent, std::string name, Rect rect, std::string caption, std::string iconPath) {
    Button& button = AddWidget<Button>(parent, std::move(name), rect);
    Themed(button, StyleSlot::AccentColor);
    Node& node = button.GetNode();
    Text& text = AddWidget<Text>(node, "Text", {}, std::move(caption));
    // The caption stretches with the button, so callers can pass an empty rect and size the button
    // after this returns.
    Stretch(text.GetNode(), {10.0f, 0.0f}, {10.0f, 0.0f});
    text.alignment = TextAlignment::MiddleCenter;
    Themed(text, StyleSlot::AccentColorText);
    text.bold = true;
    text.wrap = false;
    if (!iconPath.empty()) {
        Image& icon = AddWidget<Image>(node, "Icon", {8.0f, 0.0f, 40.0f, 40.0f}, std::move(iconPath));
        icon.anchorMin = icon.anchorMax = {0.0f, 0.5f};
        icon.pivot = {0.0f, 0.5f};
        // The anchors and pivot have just moved to the left middle, so the position is set again
        // relative to that point: left edge 8 in, vertically centred.
        icon.GetNode().Ui().position = {8.0f, 0.0f};
    }
    return button;
}

// y is the distance from the parent's top down to the row. With y 10 and height 40 the offsets run
// from -50 to -10. The value is a child of the returned label and fills the row's height in a
// column 100 wide at its right end.
Text& AddAutoSizeLabel(Node& parent, std::string name, float y, float height, std::string label, std::string value) {
    Text& labelText = AddWidget<Text>(parent, std::move(name), {}, std::move(label));
    labelText.wrap = false;
    labelText.alignment = TextAlignment::MiddleLeft;
    Themed(labelText, StyleSlot::TextBody);
    Node& labelNode = labelText.GetNode();
    labelText.anchorMin = {0.0f, 1.0f};
    labelText.anchorMax = {1.0f, 1.0f};
    SetOffsets(labelNode, {kPadding, -y - height}, {-kPadding, -y});
    Text& valueText = AddWidget<Text>(labelNode, "Value", {}, std::move(value));
    valueText.wrap = false;
    valueText.bold = true;
    valueText.alignment = TextAlignment::MiddleRight;
    Themed(valueText, StyleSlot::TextBody);
    valueText.anchorMin = {1.0f, 0.0f};
    valueText.anchorMax = {1.0f, 1.0f};
    valueText.pivot = {1.0f, 0.5f};
    valueText.GetNode().Ui().size = {100.0f, 0.0f};
    return labelText;
}

WindowSkeleton BuildWindowSkeleton(Node& container, std::string name, std::string title) {
    Panel& frame = Themed(AddWidget<Panel>(container, std::move(name), {}), StyleSlot::WindowBackground);
    Node& window = frame.GetNode();
    window.AddTag(kWindowTag);
    frame.pivot = {0.5f, 1.0f};
    Stretch(window, {10.0f, 10.0f}, {10.0f, 10.0f});

    Panel& header = Themed(AddWidget<Panel>(window, "Header", {}), StyleSlot::AccentColor);
    AnchorTopStretch(header);
    header.GetNode().Ui().size = {0.0f, kWindowHeaderHeight};
    Node& headerNode = header.GetNode();
    Text& titleText = AddWidget<Text>(headerNode, "textTitle", {}, std::move(title));
    // The right margin is wider than the left to leave room for the close button.
    Stretch(titleText.GetNode(), {kPadding, 0.0f}, {kWindowHeaderHeight + kPadding, 0.0f});
    titleText.alignment = TextAlignment::MiddleLeft;
    Themed(titleText, StyleSlot::AccentColorText);
    titleText.bold = true;
    titleText.fontSize = 32.0f;
    titleText.wrap = false;
    Button& close = AddTextButton(headerNode, "buttonClose", {}, "X");
    close.anchorMin = close.anchorMax = {1.0f, 0.5f};
    close.pivot = {1.0f, 0.5f};
    close.GetNode().Ui().position = {-8.0f, 0.0f};
    close.GetNode().Ui().size = {50.0f, 50.0f};

    ScrollView& scroll = AddWidget<ScrollView>(window, "ScrollView", {});
    Stretch(scroll.GetNode(), {0.0f, 0.0f}, {0.0f, kWindowHeaderHeight});
    Node& content = scroll.GetNode().CreateChild("Content");
    Panel& contentPanel = content.AddBehavior<Panel>();
    AnchorTopStretch(contentPanel);
    content.Ui().size = {0.0f, 0.0f};
    scroll.content = &content;
    return {window, scroll, content};
}

Node& BuildTwoChoiceDialog(Node& parent) {
    Panel& frame = Themed(AddWidget<Panel>(parent, std::string(kTwoChoiceDialogName), {}), StyleSlot::WindowBackground);
    Node& dialog = frame.GetNode();
    dialog.AddTag(kWindowTag);
    frame.anchorMin = {0.0f, 0.5f};
    frame.anchorMax = {1.0f, 0.5f};
    frame.pivot = {0.5f, 1.0f};
    // Both anchors sit at mid-height, so these offsets give a box 600 high, centred, with 40 free
    // on each side. The top pivot makes a later change of height move the bottom edge.
    SetOffsets(dialog, {40.0f, -300.0f}, {-40.0f, 300.0f});

    Panel& header = Themed(AddWidget<Panel>(dialog, "Header", {}), StyleSlot::AccentColor);
    AnchorTopStretch(header);
    header.GetNode().Ui().size = {0.0f, kWindowHeaderHeight};
    Text& title = AddWidget<Text>(header.GetNode(), "textTitle", {});
    Stretch(title.GetNode(), {kPadding, 0.0f}, {kPadding, 0.0f});
    title.alignment = TextAlignment::MiddleCenter;
    Themed(title, StyleSlot::AccentColorText);
    title.bold = true;
    title.fontSize = 32.0f;
    title.wrap = false;

    ScrollView& scroll = AddWidget<ScrollView>(dialog, "ScrollView", {});
    Stretch(scroll.GetNode(), {0.0f, 0.0f}, {0.0f, kWindowHeaderHeight});
    Node& content = scroll.GetNode().CreateChild("Content");
    Panel& contentPanel = content.AddBehavior<Panel>();
    AnchorTopStretch(contentPanel);
    content.Ui().size = {0.0f, kDialogContentBase};
    scroll.content = &content;

    // The question fills the content above the button row, so it grows with the content.
    Text& question = AddWidget<Text>(content, "textQuestion", {});
    // The base is 10 + 20 + 90 + 20 = 140, so the question ends 130 above the bottom and starts 10
    // below the top. At the initial content height of 140 it has no height; a content of 200 gives
    // it 60 and leaves the button row alone.
    Stretch(question.GetNode(), {kPadding, kDialogContentBase - 10.0f}, {kPadding, 10.0f});
    question.alignment = TextAlignment::TopCenter;
    Themed(question, StyleSlot::TextBody);

    const auto addRowButton = [&](std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                                  Vec2 offsetMax) -> Button& {
        Button& button = AddTextButton(content, std::move(name), {}, {});
        button.anchorMin = anchorMin;
        button.anchorMax = anchorMax;
        SetOffsets(button.GetNode(), offsetMin, offsetMax);
        return button;
    };
    // In a content 600 wide, Yes spans 20 to 290 and No 310 to 580, both from 20 to 110 above the
    // bottom.
    const Vec2 rowLow{kPadding, kPadding};
    const float rowTop = kPadding + kButtonHeight;
    addRowButton("buttonYes", {0.0f, 0.0f}, {0.5f, 0.0f}, rowLow, {-kPadding / 2.0f, rowTop});
    Button& no = addRowButton("buttonNo", {0.5f, 0.0f}, {1.0f, 0.0f}, {kPadding / 2.0f, kPadding}, {-kPadding, rowTop});
    // AddTextButton gave the button and its caption accent slots; both are cleared so that the
    // fixed colours set here are not tied to a slot.
    no.style = StyleSlot::None;
    no.colors.normalColor = kSecondChoiceColor;
    if (Text* caption = no.Caption()) {
        caption->style = StyleSlot::None;
        caption->color = Color::White();
    }
    // Covers the same row as Yes and No together, so it starts inactive. Showing it means hiding
    // those two.
    Button& universal = addRowButton("buttonUniversal", {0.0f, 0.0f}, {1.0f, 0.0f}, rowLow, {-kPadding, rowTop});
    universal.GetNode().SetActive(false);
    return dialog;
}

Node& BuildPlayerMessage(Node& parent, bool withButton) {
    Panel& frame = Themed(
        AddWidget<Panel>(parent, std::string(withButton ? kPlayerMessageWithButtonName : kPlayerMessageName), {}),
        StyleSlot::AccentColor);
    Node& strip = frame.GetNode();
    strip.AddTag(kWindowTag);
    frame.anchorMin = {0.0f, 0.0f};
    frame.anchorMax = {1.0f, 0.0f};
    frame.pivot = {0.5f, 1.0f};
    SetOffsets(strip, {10.0f, 10.0f}, {-10.0f, 160.0f});
    // 260 is the button's width of 220 plus 20 on either side, which keeps both texts clear of it.
    // Change it together with the button's size.
    const float textRight = withButton ? 260.0f : kPadding;
    Text& title = AddWidget<Text>(strip, "textTitle", {});
    title.anchorMin = {0.0f, 1.0f};
    title.anchorMax = {1.0f, 1.0f};
    SetOffsets(title.GetNode(), {kPadding, -60.0f}, {-textRight, -10.0f});
    title.bold = true;
    title.fontSize = 30.0f;
    Themed(title, StyleSlot::AccentColorText);
    title.wrap = false;
    Text& description = AddWidget<Text>(strip, "textDescription", {});
    // The strip is 150 high, so margins of 10 and 60 leave 80 for the description, starting where
    // the title ends.
    Stretch(description.GetNode(), {kPadding, 10.0f}, {textRight, 60.0f});
    Themed(description, StyleSlot::AccentColorText);
    description.fontSize = 24.0f;
    if (withButton) {
        Button& button = AddTextButton(strip, "button", {}, {});
        // The strip itself has the accent colour, so the button and its caption swap the accent
        // pair to stand out.
        Themed(button, StyleSlot::AccentColorForeground);
        button.anchorMin = button.anchorMax = {1.0f, 0.5f};
        button.pivot = {1.0f, 0.5f};
        button.GetNode().Ui().position = {-kPadding, 0.0f};
        button.GetNode().Ui().size = {220.0f, kButtonHeight};
        if (Text* caption = button.Caption()) Themed(*caption, StyleSlot::AccentColor);
    }
    return strip;
}

Node& BuildCriticalError(Node& parent) {
    Panel& frame = AddWidget<Panel>(parent, std::string(kCriticalErrorName), {}, kCriticalErrorColor);
    Node& panel = frame.GetNode();
    panel.AddTag(kWindowTag);
    Stretch(panel, {10.0f, 10.0f}, {10.0f, 10.0f});
    ScrollView& scroll = AddWidget<ScrollView>(panel, "ScrollView", {});
    Stretch(scroll.GetNode(), {kPadding, kPadding}, {kPadding, kPadding});
    Node& content = scroll.GetNode().CreateChild("Content");
    Panel& contentPanel = content.AddBehavior<Panel>();
    contentPanel.anchorMin = {0.0f, 0.0f};
    contentPanel.anchorMax = {1.0f, 1.0f};
    scroll.content = &content;
    Text& text = AddWidget<Text>(content, "exceptionText", {});
    Stretch(text.GetNode());
    // Like the panel behind it, the text has a fixed colour and no style slot.
    text.color = Color::White();
    text.fontSize = 22.0f;
    return panel;
}

Node& BuildDarkPane(Node& parent) {
    Panel& pane = AddWidget<Panel>(parent, std::string(kDarkPaneName), {}, kDarkPaneColor);
    Node& node = pane.GetNode();
    // The pane has its own tag, so a search for kWindowTag does not take it for a window.
    node.AddTag(kDarkPaneTag);
    Stretch(node);
    return node;
}

}  // namespace bm::ui
