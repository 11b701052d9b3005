#pragma once

#include "engine/math_types.h"
#include "engine/node.h"
#include "ui/color.h"
#include "ui/controls.h"
#include "ui/widget.h"

#include <array>
#include <string>
#include <string_view>

namespace bm::ui {

// Tags of interface nodes. Every window, dialog, message strip, error panel and menu carries
// kWindowTag (the test driver and `dump` list them); the dark pane carries kDarkPaneTag.
inline constexpr std::string_view kWindowTag = "UiWindow";
inline constexpr std::string_view kDarkPaneTag = "DarkPane";
// List items that keep their own caption insets (no button spacing).
inline constexpr std::array<std::string_view, 4> kListItemTags{"BuildingFinderQuickAccessItem", "BuyAirplaneItem",
                                                               "OpportunityItem", "HireCeoItem"};

// Object names of the framework's own templates.
inline constexpr std::string_view kTwoChoiceDialogName = "TwoChoiceDialog";
inline constexpr std::string_view kPlayerMessageName = "PlayerMessage";
inline constexpr std::string_view kPlayerMessageWithButtonName = "PlayerMessageWithButton";
inline constexpr std::string_view kCriticalErrorName = "CriticalError";
inline constexpr std::string_view kDarkPaneName = "DarkPane";

// Height of a window's title bar; a window fitted to its content is content + this high.
inline constexpr float kWindowHeaderHeight = 65.0f;

// The colours of the white look with the default accent: what a themed element shows before
// the interface manager first gives it its slot's colour, and the manager's white palette.
struct WhiteLook {
    static constexpr Color WindowBackground() { return {0.97f, 0.97f, 0.98f, 1.0f}; }
    // "#F5F5F5", the game's item colour: tiles and list rows on the window.
    static constexpr Color ButtonBackground() { return {245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f}; }
    static constexpr Color ButtonForeground() { return {0.13f, 0.13f, 0.15f, 1.0f}; }
    static constexpr Color Header() { return {0.10f, 0.10f, 0.12f, 1.0f}; }
    static constexpr Color TextBody() { return {0.13f, 0.13f, 0.15f, 1.0f}; }
    static constexpr Color TextEdit() { return {0.93f, 0.93f, 0.94f, 1.0f}; }
    // "#2973D9FF"
    static constexpr Color Accent() { return {0.16f, 0.45f, 0.85f, 1.0f}; }
};
// The colour `slot` starts with (the white look's; the accent's foreground is white).
Color StartColor(StyleSlot slot);
// The colour a style slot drives: a panel's, text's or image's colour, a button's normal
// colour; null for the other kinds.
Color* StyledColor(Widget& widget);
// Gives the widget the slot and the slot's starting colour.
template <class W>
W& Themed(W& widget, StyleSlot slot) {
    widget.style = slot;
    if (Color* color = StyledColor(widget)) *color = StartColor(slot);
    return widget;
}

// Gives the widget a colour of its own, which no theme changes.
template <class W>
W& Fixed(W& widget, Color color) {
    widget.style = StyleSlot::None;
    if (Color* target = StyledColor(widget)) *target = color;
    return widget;
}

// Fixed colours of the framework: the pane behind stacked windows and the error panel.
inline constexpr Color kDarkPaneColor{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr Color kCriticalErrorColor{0.55f, 0.08f, 0.08f, 0.96f};
// The second choice of a dialog, whatever the look.
inline constexpr Color kSecondChoiceColor{0.55f, 0.55f, 0.55f, 1.0f};

// A text element placed by rect (lower-left corner and size in the parent), in the body text
// slot unless given a fixed colour.
Text& AddText(Node& parent, std::string name, Rect rect, std::string text, float fontSize = 28.0f,
              TextAlignment alignment = TextAlignment::MiddleLeft);
Text& AddText(Node& parent, std::string name, Rect rect, std::string text, float fontSize, TextAlignment alignment,
              Color color);
// A button in the accent slot with its caption (accent text slot) as first child ("Text") and,
// when iconPath is given, a picture ("Icon") at its left edge.
Button& AddTextButton(Node& parent, std::string name, Rect rect, std::string caption, std::string iconPath = {});
// A label whose value follows it (see UIUtils::AdaptAutoSizeElements): the label stretches
// across the parent, y below its top edge; the value is its first child, anchored on its right edge.
Text& AddAutoSizeLabel(Node& parent, std::string name, float y, float height, std::string label, std::string value);

// The frame of a window: a panel named `name` filling the container with a margin of 10, its
// pivot on its top edge, with a title bar ("textTitle", "buttonClose") and below it a scroll
// view ("ScrollView") whose content ("Content", anchored on the top) holds the rows.
struct WindowSkeleton {
    Node& window;
    ScrollView& scroll;
    Node& content;
};
WindowSkeleton BuildWindowSkeleton(Node& container, std::string name, std::string title = {});

// The framework's own templates, each created as the last child of `parent`.
Node& BuildTwoChoiceDialog(Node& parent);
Node& BuildPlayerMessage(Node& parent, bool withButton);
Node& BuildCriticalError(Node& parent);
Node& BuildDarkPane(Node& parent);

}  // namespace bm::ui
