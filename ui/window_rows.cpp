/*
 * Builds window content as rows measured downward from the parent's top edge. Each helper creates
 * a widget with an empty rect and then places it, which sets its anchors, pivot, position and
 * size. RowCursor keeps the running offset in top: its row methods place at that offset and then
 * advance it, so call order is visual order and FitParent belongs after the last row. The
 * remaining functions look up the city or building behind a window, flag refused input and clear a
 * node's children.
 */
#include "ui/window_rows.h"

#include "cityview/city_scene.h"
#include "engine/game_error.h"
#include "saving/save_load_manager.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/window_environment.h"
#include "ui/window_parts.h"

namespace bm::ui {

// The width lives in the anchors, so size.x stays 0: x 500 and width 480 give anchors 0.5 to 0.98,
// which is 980 units on a parent 2000 wide. Height and top stay in plain units, and top is negated
// because y grows upward.
void PlaceFromTop(Widget& widget, float x, float top, float width, float height) {
    widget.anchorMin = {x / kRowWidth, 1.0f};
    widget.anchorMax = {(x + width) / kRowWidth, 1.0f};
    widget.pivot = {0.0f, 1.0f};
    Node& node = widget.GetNode();
    node.Ui().position = {0.0f, -top};
    node.Ui().size = {0.0f, height};
}

void PlaceFromTopFixed(Widget& widget, float x, float top, float width, float height) {
    widget.anchorMin = widget.anchorMax = {0.0f, 1.0f};
    widget.pivot = {0.0f, 1.0f};
    Node& node = widget.GetNode();
    node.Ui().position = {x, -top};
    node.Ui().size = {width, height};
}

Text& AddTopText(Node& parent, std::string name, float x, float top, float width, float height, std::string text,
                 float fontSize, TextAlignment alignment) {
    Text& label = AddText(parent, std::move(name), {}, std::move(text), fontSize, alignment);
    PlaceFromTop(label, x, top, width, height);
    return label;
}

Button& AddTopButton(Node& parent, std::string name, float x, float top, float width, float height,
                     std::string caption) {
    Button& button = AddTextButton(parent, std::move(name), {}, std::move(caption));
    PlaceFromTop(button, x, top, width, height);
    return button;
}

Text& RowCursor::ValueRow(const std::string& valueName, const std::string& label) {
    AddTopText(parent, valueName + "Label", kRowPadding, top, 480.0f, kRowHeight, label);
    // The label ends at 20 + 480 = 500, where the value starts; the value is 480 wide and ends 20
    // short of the right edge.
    Text& value = AddTopText(parent, valueName, 500.0f, top, kRowWidth - 500.0f - kRowPadding, kRowHeight, "", 28.0f,
                             TextAlignment::MiddleRight);
    value.bold = true;
    value.wrap = false;
    top += kRowHeight;
    return value;
}

Slider& RowCursor::SliderRow(const std::string& name, float minValue, float maxValue, bool wholeNumbers) {
    Slider& slider = AddWidget<Slider>(parent, name, {});
    PlaceFromTop(slider, kRowPadding, top + 10.0f, kRowWidth - 2 * kRowPadding, kRowHeight - 20.0f);
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    slider.wholeNumbers = wholeNumbers;
    top += kRowHeight;
    return slider;
}

Button& RowCursor::ButtonRow(const std::string& name, const std::string& caption, float width) {
    Button& button = AddTopButton(parent, name, kRowPadding, top + 10.0f, width, kRowButtonHeight, caption);
    // The button sits 10 below the row's start, so advancing by 90 + 20 leaves 10 free beneath it.
    top += kRowButtonHeight + 20.0f;
    return button;
}

InputField& RowCursor::InputRow(const std::string& name, const std::string& placeholder, float width) {
    InputField& input = AddWidget<InputField>(parent, name, {});
    PlaceFromTop(input, kRowPadding, top + 5.0f, width, kRowHeight - 10.0f);
    input.placeholder = placeholder;
    top += kRowHeight;
    return input;
}

Text& RowCursor::TextRow(const std::string& name, const std::string& text, float height) {
    Text& label = AddTopText(parent, name, kRowPadding, top, kRowWidth - 2 * kRowPadding, height, text);
    top += height;
    return label;
}

void RowCursor::FitParent(float bottomPadding) const {
    // top already includes the padding above the first row: one default TextRow gives 20 + 70,
    // plus 20 below, so 110.
    parent.Ui().size.y = top + bottomPadding;
}

// The index only forms the name; the caller works out top for each row.
Button& AddListRow(Node& list, std::size_t index, float top, float height, float width) {
    Button& row = AddWidget<Button>(list, "Row" + std::to_string(index), {});
    PlaceFromTop(row, 0.0f, top, width, height);
    Themed(row, StyleSlot::ButtonBackground);
    return row;
}

CityScene& WindowCity(const WindowEnvironment& environment, const std::string& plotId) {
    CityScene* city = environment.game == nullptr ? nullptr : environment.game->City();
    // A missing game and a game without a city end in the same error, so callers need no null
    // check.
    if (city == nullptr) throw GameError(BuildingPropertiesNotFoundMessage(plotId));
    return *city;
}

BuildingProperties& WindowBuilding(const WindowEnvironment& environment, const std::string& plotId) {
    return WindowCity(environment, plotId).Persistence().GetBuildingProperties(plotId);
}

void MarkInvalid(InputField& input) {
    input.invalid = true;
}

void RemoveChildren(Node& node) {
    for (const auto& child : node.Children()) {
        // A destroyed child may still be listed, so it is skipped rather than destroyed twice.
        if (!child->IsDestroyed()) child->Destroy();
    }
}

}  // namespace bm::ui
