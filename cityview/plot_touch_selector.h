#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"

#include <cstdint>
#include <functional>

namespace bm {

class Node;
struct InputState;

// Pixels a press may travel on each axis and still be a tap (more is a drag that pans).
inline constexpr float kTapTravelPixels = 20.0f;

// Turns taps on the city into selections. A finger selects when it lifts after moving less
// than kTapTravelPixels on each axis, with no other finger down; the mouse selects when its
// button comes up without having travelled that far since the press (a drag from a building
// pans instead of opening it).
// The rules work on an InputState and a ray cast, so they run without a window.
class PlotTouchSelector {
public:
    // The object under a screen position, or null.
    using RayCast = std::function<Node*(Vec2 screen)>;

    struct Context {
        std::int32_t qualityLevel = 2;
        double timeSinceLastWindowClosed = 1e9;
        RayCast rayCast;
        // Whether an object remembered from an earlier frame is still in the scene.
        std::function<bool(const Node*)> stillExists;
    };

    // Runs one frame; returns the object to select, or null.
    Node* Update(const InputState& input, const Context& context);

    Vec2 FirstTouchPosition() const { return firstTouchPos_; }
    Vec2 PreviousTouchPosition() const { return previousTouchPos_; }
    Node* HitGameobject() const { return hitGameobject_; }

private:
    Node* Remembered(const Context& context) const;
    Node* UpdateMouse(const InputState& input, const Context& context);

    Vec2 firstTouchPos_;
    Vec2 previousTouchPos_;
    Node* hitGameobject_ = nullptr;
    bool mousePressed_ = false;
    bool mouseTravelled_ = false;
    Vec2 mousePressPosition_;
};

// Scene part of the selector: each frame it reads the InputState from the services, casts
// rays through the scene's camera and hands the selection to onSelect (which finds the plot
// or the building behaviour on the object or the root object above it).
class PlotTouchSelectorBehavior final : public Behavior {
public:
    void Update(double deltaSeconds) override;

    std::function<void(Node&)> onSelect;
    std::function<double()> timeSinceLastWindowClosed;
    PlotTouchSelector& Selector() { return selector_; }

private:
    PlotTouchSelector selector_;
};

}  // namespace bm
