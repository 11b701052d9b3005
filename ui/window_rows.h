#pragma once

#include "engine/node.h"
#include "ui/controls.h"
#include "ui/widget.h"

#include <string>

namespace bm {
struct BuildingProperties;
class CityScene;
}  // namespace bm

namespace bm::ui {

struct WindowEnvironment;

// Rows of the company, product and staff windows, laid out from the top of their parent:
// every element is anchored on the parent's upper-left corner, so a parent may grow or shrink
// (lists refilled, tabs switched) without moving what is above.
inline constexpr float kRowPadding = 20.0f;
inline constexpr float kRowHeight = 70.0f;
inline constexpr float kRowButtonHeight = 90.0f;
inline constexpr float kRowWidth = 1000.0f;

// Places the widget `top` below the parent's upper edge. Horizontally x and width are read on a
// parent kRowWidth wide and kept as fractions of the parent's width, so rows stretch with the
// window (a phone's portrait window and a wide desktop one alike).
void PlaceFromTop(Widget& widget, float x, float top, float width, float height);
// The same with x and width in interface units (grid cells laid out for a measured width).
void PlaceFromTopFixed(Widget& widget, float x, float top, float width, float height);

Text& AddTopText(Node& parent, std::string name, float x, float top, float width, float height, std::string text,
                 float fontSize = 28.0f, TextAlignment alignment = TextAlignment::MiddleLeft);
Button& AddTopButton(Node& parent, std::string name, float x, float top, float width, float height,
                     std::string caption);

// Lays rows out one below the other.
struct RowCursor {
    Node& parent;
    float top = kRowPadding;

    // A label on the left and its value (named valueName) on the right; returns the value.
    Text& ValueRow(const std::string& valueName, const std::string& label);
    // A slider across the row (named name).
    Slider& SliderRow(const std::string& name, float minValue, float maxValue, bool wholeNumbers);
    Button& ButtonRow(const std::string& name, const std::string& caption, float width = kRowWidth - 2 * kRowPadding);
    InputField& InputRow(const std::string& name, const std::string& placeholder, float width = 700.0f);
    Text& TextRow(const std::string& name, const std::string& text, float height = kRowHeight);
    // The parent's height so that it holds every row (for the content of a scroll view).
    void FitParent(float bottomPadding = kRowPadding) const;
};

// A row of a list: a button named "Row" + index, its texts as children.
Button& AddListRow(Node& list, std::size_t index, float top, float height, float width = kRowWidth);

// The city the window's environment works on; the building lookup's error when it has none
// (a window on fakes shows nothing).
CityScene& WindowCity(const WindowEnvironment& environment, const std::string& plotId);
BuildingProperties& WindowBuilding(const WindowEnvironment& environment, const std::string& plotId);

// The game's way of marking refused input: the field is drawn in the negative colour.
void MarkInvalid(InputField& input);

// Removes every child of the node (refilled lists, switched tabs).
void RemoveChildren(Node& node);

}  // namespace bm::ui
