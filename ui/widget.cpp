/*
 * Turns widget kinds and text alignments into their names and holds the one setter that changes a
 * label's text. The two name functions are plain lookups returning views of string literals, so
 * the results stay valid for the whole run. SetText pairs every real change with a step of the
 * revision counter that Invalidate also advances, which tells a presenter when its glyphs are
 * stale.
 */
#include "ui/widget.h"

namespace bm::ui {

std::string_view WidgetKindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Panel:
            return "Panel";
        case WidgetKind::Text:
            return "Text";
        case WidgetKind::Image:
            return "Image";
        case WidgetKind::Button:
            return "Button";
        case WidgetKind::Toggle:
            return "Toggle";
        case WidgetKind::Slider:
            return "Slider";
        case WidgetKind::InputField:
            return "InputField";
        case WidgetKind::Dropdown:
            return "Dropdown";
        case WidgetKind::ScrollView:
            return "ScrollView";
        case WidgetKind::ColorPicker:
            return "ColorPicker";
        case WidgetKind::LineGraph:
            return "LineGraph";
    }
    // Reached only by a value outside the listed kinds, such as one cast from an integer, so the
    // caller still gets a printable name.
    return "Widget";
}

std::string_view TextAlignmentName(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
            return "TopLeft";
        case TextAlignment::TopCenter:
            return "TopCenter";
        case TextAlignment::TopRight:
            return "TopRight";
        case TextAlignment::MiddleLeft:
            return "MiddleLeft";
        case TextAlignment::MiddleCenter:
            return "MiddleCenter";
        case TextAlignment::MiddleRight:
            return "MiddleRight";
        case TextAlignment::BottomLeft:
            return "BottomLeft";
        case TextAlignment::BottomCenter:
            return "BottomCenter";
        case TextAlignment::BottomRight:
            return "BottomRight";
        case TextAlignment::BaselineLeft:
            return "BaselineLeft";
        case TextAlignment::BaselineCenter:
            return "BaselineCenter";
        case TextAlignment::BaselineRight:
            return "BaselineRight";
    }
    return "TopLeft";
}

void Text::SetText(std::string text) {
    // Setting the same text again leaves the revision alone: a label given "5", "5", "6" from
    // empty moves on by two, not three, and its glyphs are kept for the repeat.
    if (text == text_) return;
    text_ = std::move(text);
    ++revision_;
}

}  // namespace bm::ui
