/*
 * Decides frame by frame whether a press on the city is a tap, and which object it selects. The
 * behavior gathers input, quality level, window timing, ray cast and existence check into a
 * Context and calls the selector, whose Update follows either the mouse or the fingers. Both
 * routes remember the object that was hit while the press is down and give it out when the press
 * ends, so the press state has to survive from one frame to the next.
 */
#include "cityview/plot_touch_selector.h"

#include "cityview/city_camera_behavior.h"
#include "cityview/scene_ray_cast.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/device_info.h"
#include "platform/input.h"

#include <cmath>

namespace bm {
namespace {

// Exactly (0, 0) means that no touch is recorded; Update puts both touch positions back to it when
// a touch ends.
bool IsNone(Vec2 position) { return position.x == 0.0f && position.y == 0.0f; }

}  // namespace

Node* PlotTouchSelector::Remembered(const Context& context) const {
    if (hitGameobject_ == nullptr) return nullptr;
    // The object may have been replaced (an upgrade swaps the model) since it was hit.
    if (context.stillExists && !context.stillExists(hitGameobject_)) return nullptr;
    return hitGameobject_;
}

Node* PlotTouchSelector::UpdateMouse(const InputState& input, const Context& context) {
    if (input.mouseWentDown[0]) {
        // A press on an interface element belongs to the interface.
        mousePressed_ = !input.pointerOverInterface;
        mousePressPosition_ = input.mousePosition;
        mouseTravelled_ = false;
        if (mousePressed_ && context.rayCast) {
            if (Node* hit = context.rayCast(input.mousePosition)) hitGameobject_ = hit;
        }
    }
    // Stays false for a press that began on the interface, so dragging off it onto the city cannot
    // select.
    if (!mousePressed_) return nullptr;
    const Vec2 moved = input.mousePosition - mousePressPosition_;
    // The flag sticks until the next press: going from x 100 to 125 and back to 101 is still a
    // drag, because 25 reached the limit of 20.
    if (std::abs(moved.x) >= kTapTravelPixels || std::abs(moved.y) >= kTapTravelPixels) mouseTravelled_ = true;
    // A button that is no longer held ends the press too, even if no frame reported it going up.
    if (!input.mouseWentUp[0] && input.mouseHeld[0]) return nullptr;
    // Released: a press that stayed put is a tap; one that travelled panned the camera.
    mousePressed_ = false;
    return mouseTravelled_ ? nullptr : Remembered(context);
}

Node* PlotTouchSelector::Update(const InputState& input, const Context& context) {
    // Returns before any state changes, so a press starting in this short span is not recorded.
    if (context.qualityLevel == 0 && context.timeSinceLastWindowClosed < 0.3) return nullptr;

    if (input.touches.empty() && (input.mouseWentDown[0] || input.mouseHeld[0] || input.mouseWentUp[0])) {
        return UpdateMouse(input, context);
    }

    const bool oneLiveTouch = input.touches.size() == 1 && input.touches[0].phase != TouchPhase::Ended;
    if (oneLiveTouch) {
        const Vec2 position = input.touches[0].position;
        Node* hit = context.rayCast ? context.rayCast(position) : nullptr;
        // Frames over the interface or over no object leave the remembered object and both
        // positions as they were.
        if (input.pointerOverInterface) return nullptr;
        if (hit == nullptr) return nullptr;
        hitGameobject_ = hit;
        // Set once per touch, while the previous position follows the finger; their difference is
        // the travel.
        if (IsNone(firstTouchPos_)) firstTouchPos_ = position;
        previousTouchPos_ = position;
        return nullptr;
    }

    if (IsNone(firstTouchPos_)) return nullptr;
    Node* selected = nullptr;
    // From x 100 to 115 is 15 pixels and a tap; 100 to 120 reaches the limit and is not.
    const bool stayedPut = std::abs(previousTouchPos_.x - firstTouchPos_.x) < kTapTravelPixels &&
                           std::abs(previousTouchPos_.y - firstTouchPos_.y) < kTapTravelPixels;
    // A single touch that gets here has ended, since a live one returned above. A second finger
    // ends the tap with nothing selected.
    if (stayedPut && input.touches.size() == 1) selected = Remembered(context);
    firstTouchPos_ = {};
    previousTouchPos_ = {};
    return selected;
}

void PlotTouchSelectorBehavior::Update(double /*deltaSeconds*/) {
    Scene& scene = GetScene();
    const auto* input = scene.GetServices().Find<InputState>();
    if (input == nullptr) return;
    const auto* camera = scene.GetServices().Find<CityViewCameraBehavior>();
    if (camera == nullptr) return;
    PlotTouchSelector::Context context;
    if (const auto* device = scene.GetServices().Find<DeviceInfo>()) context.qualityLevel = device->qualityLevel;
    if (timeSinceLastWindowClosed) context.timeSinceLastWindowClosed = timeSinceLastWindowClosed();
    const CityCamera& view = camera->Camera();
    const Vec2 screenSize = input->screenSize;
    // The lambdas refer to the scene and the camera, so the context must not outlive this call.
    context.rayCast = [&scene, &view, screenSize](Vec2 screen) -> Node* {
        return RayCastScene(scene.Root(), view.ScreenPointToRay(screen, screenSize)).node;
    };
    context.stillExists = [&scene](const Node* node) { return ContainsNode(scene.Root(), node); };
    if (Node* selected = selector_.Update(*input, context); selected != nullptr && onSelect) onSelect(*selected);
}

}  // namespace bm
