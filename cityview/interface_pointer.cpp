/*
 * Turns the pointer's state in each frame into hovering, tooltips, clicks, slider drags and list
 * scrolling. Update first rebuilds the list of targets from the canvas, in the order the walk
 * visits them, and the searches run through it from the back, so what was visited last lies on
 * top. A press lives across frames as node addresses, which are looked up in the fresh list before
 * the widget behind them is used. The result tells the caller whether the pointer belongs to the
 * interface in this frame.
 */
#include "cityview/interface_pointer.h"

#include "engine/node.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/line_graph.h"

#include <algorithm>
#include <cmath>

namespace bm {

namespace {

// Below this opacity a panel or picture is not there for the pointer.
constexpr float kVisibleAlpha = 0.01f;

}  // namespace

// The pointer code casts these kinds to ui::Selectable without a further check, so a kind added
// here must derive from it. To react to a release it also needs a case in Release.
bool IsSelectable(const ui::Widget& widget) {
    switch (widget.Kind()) {
        case ui::WidgetKind::Button:
        case ui::WidgetKind::Toggle:
        case ui::WidgetKind::Slider:
        case ui::WidgetKind::InputField:
        case ui::WidgetKind::Dropdown:
        case ui::WidgetKind::ColorPicker:
            return true;
        default:
            return false;
    }
}

// A widget refused here lets the pointer through to whatever lies beneath it. A text with a
// tooltip is a target of its own, yet one lying on a button does not block it, because HandlerOf
// climbs to the button.
bool TakesPointer(const ui::Widget& widget) {
    switch (widget.Kind()) {
        case ui::WidgetKind::Text:
            return !static_cast<const ui::Text&>(widget).tooltip.empty();
        case ui::WidgetKind::LineGraph:
            return true;
        case ui::WidgetKind::Panel: {
            const auto& panel = static_cast<const ui::Panel&>(widget);
            // A panel needs both the flag and enough opacity; an alpha of exactly 0.01 still
            // counts as invisible.
            return panel.blocksInput && panel.color.a > kVisibleAlpha;
        }
        case ui::WidgetKind::Image:
            return static_cast<const ui::Image&>(widget).color.a > kVisibleAlpha;
        case ui::WidgetKind::ScrollView:
            return true;
        default:
            return IsSelectable(widget);
    }
}

bool InterfacePointer::Update(Node& canvas, const InterfacePointerInput& input) {
    canvas_ = &canvas;
    opened_ = nullptr;
    targets_.clear();
    walk_.Visit(canvas, [&](const ui::WidgetFrame& frame) {
        if (!TakesPointer(frame.widget)) return;
        // A row scrolled out of its list has no visible area left and drops out, so it cannot be
        // hit outside the list's frame.
        const Rect visible = ui::detail::Intersect(frame.rect, frame.clip);
        if (visible.width <= 0.0f || visible.height <= 0.0f) return;
        // Two rectangles are kept: hits use the visible part, and fractions use the full one. A
        // slider 200 wide with 120 showing still maps its value over 200.
        targets_.push_back({&frame.node, &frame.widget, visible, frame.rect});
    });

    const Vec2 position = input.position;
    const Target* top = TopmostAt(position);
    const Target handler = top != nullptr ? HandlerOf(*top) : Target{};
    hovered_ = handler.node;
    UpdateResting(top, position);

    // Handled before the release below, so a press and release arriving in the same frame still
    // make a click.
    if (input.wentDown) {
        pressPosition_ = position;
        lastPosition_ = position;
        pressed_ = nullptr;
        scrolling_ = nullptr;
        scrollCandidate_ = nullptr;
        if (top != nullptr) {
            // An unusable control is not remembered as pressed, so its release does nothing, but
            // the list around it can still be dragged from there.
            if (handler.node != nullptr && static_cast<const ui::Selectable*>(handler.widget)->Usable()) {
                pressed_ = handler.node;
            }
            if (const Target* scroll = ScrollOf(*top)) scrollCandidate_ = scroll->node;
        }
    }

    const Target* pressed = Find(pressed_);
    if (pressed_ != nullptr && pressed == nullptr) pressed_ = nullptr;  // gone or hidden meanwhile
    const bool pressingSlider = pressed != nullptr && pressed->widget->Kind() == ui::WidgetKind::Slider;
    if (input.held || input.wentDown) {
        if (pressingSlider) DragSlider(*pressed, position);
        // A slider keeps its drag to itself; a list takes over only from other presses, and only
        // once per press.
        if (!pressingSlider && scrolling_ == nullptr && scrollCandidate_ != nullptr) {
            const Target* candidate = Find(scrollCandidate_);
            const auto* view = candidate != nullptr ? static_cast<const ui::ScrollView*>(candidate->widget) : nullptr;
            // Only movement along an axis the list scrolls counts. A sideways slip on a vertical
            // list leaves the press alone, and the button under it can still click.
            const bool along =
                view != nullptr && ((view->vertical && std::abs(position.y - pressPosition_.y) > kDragThreshold) ||
                                    (view->horizontal && std::abs(position.x - pressPosition_.x) > kDragThreshold));
            if (along) {
                // The press turned into a drag of the list: it no longer clicks anything.
                scrolling_ = scrollCandidate_;
                pressed_ = nullptr;
            }
        }
        // Moves by the step since the last frame and not since the press, so the list does not
        // jump when the drag begins: pressed at 100, last seen at 108 and now at 114, it moves by
        // 6.
        if (const Target* scroll = Find(scrolling_)) ScrollBy(*scroll, position - lastPosition_);
    }

    // Worked out before the release clears the press. A button pressed, then left and released
    // over the city, still counts as the interface's.
    const bool ownedByInterface = top != nullptr || pressed_ != nullptr || scrolling_ != nullptr;
    if (input.wentUp) {
        // Clicks only when the release comes over the control that took the press; sliding off it
        // first cancels the click.
        if (pressed_ != nullptr && handler.node == pressed_) Release(handler, position);
        pressed_ = nullptr;
        scrolling_ = nullptr;
        scrollCandidate_ = nullptr;
    } else if (!input.held && !input.wentDown) {
        // Neither held nor released in this frame: the release was not reported, so the press is
        // forgotten without a click.
        pressed_ = nullptr;
        scrolling_ = nullptr;
        scrollCandidate_ = nullptr;
    }

    if (input.wheel != 0.0f && top != nullptr) {
        if (const Target* scroll = ScrollOf(*top)) {
            // A strip that only scrolls sideways takes the wheel sideways.
            const bool sideways = !static_cast<const ui::ScrollView*>(scroll->widget)->vertical;
            const float units = input.wheel * kWheelStep;
            ScrollBy(*scroll, sideways ? Vec2{units, 0.0f} : Vec2{0.0f, units});
        }
    }
    lastPosition_ = position;
    return ownedByInterface;
}

// The tooltip is chosen anew in each frame, while the graph is remembered so that it can be told
// when the pointer leaves.
void InterfacePointer::UpdateResting(const Target* top, Vec2 position) {
    tooltip_ = nullptr;
    ui::LineGraph* graph = nullptr;
    if (top != nullptr && top->widget->Kind() == ui::WidgetKind::LineGraph) {
        graph = static_cast<ui::LineGraph*>(top->widget);
    }
    if (top != nullptr && top->widget->Kind() == ui::WidgetKind::Text) {
        tooltip_ = static_cast<const ui::Text*>(top->widget);
        tooltipPosition_ = position;
    }
    // The graph the pointer left hears it, unless it went away or out of sight meanwhile.
    if (graphNode_ != nullptr && (graph == nullptr || &graph->GetNode() != graphNode_)) {
        if (const Target* previous = Find(graphNode_)) static_cast<ui::LineGraph*>(previous->widget)->Hover(std::nullopt);
        graphNode_ = nullptr;
    }
    if (graph != nullptr) {
        graphNode_ = top->node;
        const Rect full = top->full;
        // With a graph starting at 100 and 400 wide, a pointer at 200 gives 0.25.
        if (full.width > 0.0f) graph->Hover(std::clamp((position.x - full.x) / full.width, 0.0f, 1.0f));
    }
}

// Answers from the targets of the last Update, so before the first one it is false everywhere.
bool InterfacePointer::OverInterface(Vec2 position) const {
    return TopmostAt(position) != nullptr;
}

const InterfacePointer::Target* InterfacePointer::TopmostAt(Vec2 position) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (it->rect.Contains(position)) return &*it;
    }
    return nullptr;
}

// The address is only compared and never followed, so it may belong to a node that is gone. Null
// means the node is no target in this frame.
const InterfacePointer::Target* InterfacePointer::Find(const Node* node) const {
    if (node == nullptr) return nullptr;
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (it->node == node) return &*it;
    }
    return nullptr;
}

// Climbs from the widget hit to the nearest selectable one below the canvas, as from a label to
// its button. The control's own rectangles are preferred; the hit's stand in when it is not in the
// list. A target without a node means that nothing handles the pointer.
InterfacePointer::Target InterfacePointer::HandlerOf(const Target& hit) const {
    for (Node* node = hit.node; node != nullptr && node != canvas_; node = node->Parent()) {
        ui::Widget* widget = node == hit.node ? hit.widget : ui::WidgetOf(*node);
        if (widget == nullptr || !IsSelectable(*widget)) continue;
        if (const Target* own = Find(node)) return *own;
        return Target{node, widget, hit.rect, hit.full};
    }
    return Target{};
}

const InterfacePointer::Target* InterfacePointer::ScrollOf(const Target& hit) const {
    for (Node* node = hit.node; node != nullptr && node != canvas_; node = node->Parent()) {
        ui::Widget* widget = node == hit.node ? hit.widget : ui::WidgetOf(*node);
        if (widget == nullptr || widget->Kind() != ui::WidgetKind::ScrollView) continue;
        // The nearest list decides: if it is not a target in this frame the answer is null, and no
        // outer list is tried.
        return Find(node);
    }
    return nullptr;
}

void InterfacePointer::Release(const Target& handler, Vec2 position) {
    auto& selectable = static_cast<ui::Selectable&>(*handler.widget);
    // Asked again, since the control may have been disabled between the press and the release.
    if (!selectable.Usable()) return;
    switch (handler.widget->Kind()) {
        case ui::WidgetKind::Button: {
            auto& button = static_cast<ui::Button&>(selectable);
            // Where on the button the press ended (a map picks the place from it).
            const Rect& full = handler.full;
            if (full.width > 0.0f && full.height > 0.0f) {
                // The height is measured from the opposite edge. For a button at (100, 50) sized
                // 200 by 100, a release at (150, 75) gives (0.25, 0.75). It is set before Click,
                // so the click's receiver can read it.
                button.pressPoint = {std::clamp((position.x - full.x) / full.width, 0.0f, 1.0f),
                                     std::clamp(1.0f - (position.y - full.y) / full.height, 0.0f, 1.0f)};
            }
            button.Click();
            break;
        }
            break;
        case ui::WidgetKind::Toggle:
            static_cast<ui::Toggle&>(selectable).Click();
            break;
        case ui::WidgetKind::InputField:
        case ui::WidgetKind::Dropdown:
        case ui::WidgetKind::ColorPicker:
            // Update clears this at its start, so the caller has to read it before the next one.
            opened_ = handler.node;
            break;
        default:
            break;
    }
}

void InterfacePointer::DragSlider(const Target& slider, Vec2 position) const {
    auto& widget = static_cast<ui::Slider&>(*slider.widget);
    if (!widget.Usable() || slider.full.width <= 0.0f) return;
    // With a slider at 100, 200 wide and ranging from 10 to 50, a pointer at 150 gives 0.25 and
    // the value 20. Past the ends it stays at 10 or 50.
    const float fraction = std::clamp((position.x - slider.full.x) / slider.full.width, 0.0f, 1.0f);
    widget.SetValue(widget.minValue + fraction * (widget.maxValue - widget.minValue));
}

// Converts a distance into a share of the part that does not fit. Content 900 high in a view of
// 400 overflows by 500, so a move of 50 changes the position by 0.1, upwards for the vertical one
// and downwards for the horizontal one. Content that fits leaves the position alone and avoids a
// division by zero.
void InterfacePointer::ScrollBy(const Target& scroll, Vec2 contentMove) const {
    auto& view = static_cast<ui::ScrollView&>(*scroll.widget);
    if (view.vertical) {
        const float overflow = view.ContentHeight() - scroll.full.height;
        if (overflow > 0.0f) {
            view.verticalNormalizedPosition =
                std::clamp(view.verticalNormalizedPosition + contentMove.y / overflow, 0.0f, 1.0f);
        }
    }
    if (view.horizontal && view.content != nullptr) {
        const float overflow = ui::Width(*view.content) - scroll.full.width;
        if (overflow > 0.0f) {
            view.horizontalNormalizedPosition =
                std::clamp(view.horizontalNormalizedPosition - contentMove.x / overflow, 0.0f, 1.0f);
        }
    }
}

}  // namespace bm
