#pragma once

#include "cityview/interface_walk.h"
#include "engine/math_types.h"
#include "ui/widget.h"

#include <vector>

namespace bm {

class Node;

// One frame of the pointer (the mouse, or the only finger on the screen) in interface units
// from the canvas's top-left corner, y down.
struct InterfacePointerInput {
    Vec2 position;
    bool wentDown = false;
    bool held = false;
    bool wentUp = false;
    float wheel = 0.0f;  // notches, positive away from the player
};

// Turns the pointer into the widgets' own operations, before the scene's frame: what the pointer
// is over (the city must then leave the input alone), presses that end on the same widget
// (Button::Click, Toggle::Click), slider drags, the wheel and drags on scroll views.
//
// What takes the pointer: selectables, scroll views, pictures and coloured panels that block
// input; texts and clear panels let it through. A hit goes to the nearest selectable at or above
// the element hit (a caption or an icon belongs to its button).
class InterfacePointer {
public:
    // Interface units a press may travel before it becomes a drag of the scroll view below it.
    static constexpr float kDragThreshold = 12.0f;
    // Interface units one wheel notch scrolls.
    static constexpr float kWheelStep = 90.0f;

    // Windows under this node hide the ones below them (see InterfaceWalk::SetStack).
    void SetStack(const Node* parent) { walk_.SetStack(parent); }
    // Routes one frame; true when the pointer is over the interface.
    bool Update(Node& canvas, const InterfacePointerInput& input);
    // Whether a point (another finger, say) is over the interface as of the last Update.
    bool OverInterface(Vec2 position) const;

    // The selectable under the pointer (usable or not), and the one being pressed. Compare only:
    // these may have been destroyed since the last Update.
    const Node* Hovered() const { return hovered_; }
    const Node* Pressed() const { return pressed_; }
    // A press on an input field, drop-down or colour picker that ended on it this frame: the
    // presenter opens its editor. Null otherwise.
    Node* Opened() const { return opened_; }
    // The text with a tooltip the pointer rests on, and where the pointer is (as of the last
    // Update; compare or read only in the frame of that Update).
    const ui::Text* Tooltip() const { return tooltip_; }
    Vec2 TooltipPosition() const { return tooltipPosition_; }
    // The pointer drags a scroll view.
    bool Scrolling() const { return scrolling_ != nullptr; }

private:
    struct Target {
        Node* node = nullptr;
        ui::Widget* widget = nullptr;
        Rect rect;  // visible part
        Rect full;  // whole rectangle, for slider values
    };

    const Target* TopmostAt(Vec2 position) const;
    const Target* Find(const Node* node) const;
    // The nearest selectable at or above the hit (its own entry, or the hit's when it has none);
    // a target without node when there is none.
    Target HandlerOf(const Target& hit) const;
    const Target* ScrollOf(const Target& hit) const;
    void Release(const Target& handler, Vec2 position);
    // Moves the content of a scroll view along with the pointer (interface units, y down).
    void ScrollBy(const Target& scroll, Vec2 contentMove) const;
    void DragSlider(const Target& slider, Vec2 position) const;
    // Tooltips and the place read on a line graph.
    void UpdateResting(const Target* top, Vec2 position);

    InterfaceWalk walk_;
    std::vector<Target> targets_;
    const Node* hovered_ = nullptr;
    const Node* pressed_ = nullptr;
    const Node* scrolling_ = nullptr;
    const Node* scrollCandidate_ = nullptr;
    const Node* canvas_ = nullptr;
    Node* opened_ = nullptr;
    const Node* graphNode_ = nullptr;
    const ui::Text* tooltip_ = nullptr;
    Vec2 tooltipPosition_;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
};

// Whether an element takes the pointer (see InterfacePointer).
bool TakesPointer(const ui::Widget& widget);
bool IsSelectable(const ui::Widget& widget);

}  // namespace bm
