/*
 * Turns touches, mouse and keys into moves of one CityCamera, then copies the result to the scene
 * node and fits the environment sounds to the view. Update runs these in that order each frame,
 * unless the camera lock is set or there is no input state. Touch and mouse share one press
 * record: Press stores where the pointer and camera were, and Drag places the camera relative to
 * that. The camera object is the source of truth and the node follows it.
 */
#include "cityview/city_camera_behavior.h"

#include "cityview/environment_sounds.h"
#include "cityview/plot_touch_selector.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/audio.h"
#include "platform/device_info.h"
#include "platform/input.h"
#include "ui/window_environment.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace bm {
namespace {

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

CityViewCameraBehavior::CityViewCameraBehavior() { camera_.AdaptClipping(); }

void CityViewCameraBehavior::Start() {
    // A lock still set at this point would make Update return before it reads any input.
    if (auto* lock = GetScene().GetServices().Find<ui::CameraLock>()) lock->locked = false;
    GetScene().GetServices().Register<CityViewCameraBehavior>(this);
    // The callback may change the camera, so the clip planes and the node are brought up to date
    // after it.
    if (onStart) onStart(camera_);
    camera_.AdaptClipping();
    SyncNode();
}

void CityViewCameraBehavior::OnDestroy() {
    GetScene().GetServices().Unregister<CityViewCameraBehavior>(this);
}

void CityViewCameraBehavior::EnableTopdownView(bool enable) {
    topdownViewEnabled_ = enable;
    // The callback runs before the rotation changes, so a camera read inside it still shows the
    // old angles.
    if (onTopdownChanged) onTopdownChanged(enable);
    camera_.SetTopdownRotation(enable);
    SyncNode();
}

void CityViewCameraBehavior::Update(double deltaSeconds) {
    // Counted before the lock check, so the wait between three-finger switches also runs down
    // while the camera is locked.
    secondsSinceTopdownSwitch_ += deltaSeconds;
    if (const auto* lock = GetScene().GetServices().Find<ui::CameraLock>(); lock != nullptr && lock->locked) return;
    const auto* input = GetScene().GetServices().Find<InputState>();
    if (input == nullptr) return;
    const auto* device = GetScene().GetServices().Find<DeviceInfo>();
    // Device information, when registered, overrides the input's own flag, and a web build then
    // counts as a mouse device.
    const bool touchDevice = device != nullptr ? device->touchSupported && !device->webBuild : input->touchSupported;
    if (touchDevice && !input->touches.empty()) {
        HandleTouches(*input);
    } else if (touchDevice) {
        // With no fingers down this call still matters: it clears the pinch flag, so the next
        // pinch does not measure against old finger positions. HandleMouse then ends the press.
        HandleTouches(*input);
        HandleMouse(*input);
    } else {
        HandleMouse(*input);
    }
    HandleKeys(*input);
    SyncNode();
    if (environmentSoundsEnabled && environmentSoundsEnabled()) AdaptVolumes();
}

void CityViewCameraBehavior::HandleTouches(const InputState& input) {
    if (input.pointerOverInterface) return;
    const auto& touches = input.touches;
    if (touches.size() == 3) {
        // Three resting fingers would otherwise flip the view each frame; held down, they flip it
        // about every half second.
        if (secondsSinceTopdownSwitch_ > 0.5) {
            EnableTopdownView(!topdownViewEnabled_);
            secondsSinceTopdownSwitch_ = 0.0;
        }
        return;
    }
    if (touches.size() == 2) {
        const Vec2 first = touches[0].position;
        const Vec2 second = touches[1].position;
        // The first frame of a pinch has no earlier distance to compare with, so it only records
        // the fingers.
        if (previousFrameWasPinch_) {
            const float current = Length(first - second);
            const float previous = Length(previousPinch_[0] - previousPinch_[1]);
            // Spreading the fingers gives a negative offset, which shrinks the size and zooms in:
            // from 200 to 210 pixels apart the offset is -10.
            camera_.ZoomCamera(-(current - previous), kZoomSpeedTouch);
        }
        previousPinch_[0] = first;
        previousPinch_[1] = second;
        previousFrameWasPinch_ = true;
        return;
    }
    previousFrameWasPinch_ = false;
    if (touches.size() == 1) {
        const TouchPoint& touch = touches[0];
        if (touch.phase == TouchPhase::Began) Press(touch.position);
        // Requires a recorded press, because Drag measures from the position stored there.
        if (touch.phase != TouchPhase::Ended && pressSeen_) Drag(touch.position, input.screenSize);
    }
}

void CityViewCameraBehavior::HandleMouse(const InputState& input) {
    if (input.scrollDelta != 0.0f && !input.pointerOverInterface) {
        // Turning the wheel away from the player zooms in.
        camera_.ZoomByWheelNotches(input.scrollDelta);
    }
    // The wheel is handled above even while fingers are down, but dragging is left to the touch
    // code, which uses the same press record.
    if (!input.touches.empty()) return;
    if (input.mouseWentDown[0]) {
        if (input.pointerOverInterface) {
            // A press that starts on the interface must not pan the city when the pointer later
            // slides off it.
            pressSeen_ = false;
        } else {
            Press(input.mousePosition);
            mouseDragging_ = false;
        }
    }
    if (input.mouseHeld[0] && pressSeen_) {
        // Until the pointer leaves the tap distance the press may still be a click on a building.
        const Vec2 moved = input.mousePosition - pressScreenPosition_;
        // Stays set until the next press, so moving back near the starting point keeps panning
        // instead of turning into a click again.
        if (std::abs(moved.x) >= kTapTravelPixels || std::abs(moved.y) >= kTapTravelPixels) mouseDragging_ = true;
        if (mouseDragging_) Drag(input.mousePosition, input.screenSize);
    }
    if (!input.mouseHeld[0]) pressSeen_ = false;
}

// Held keys add up, so W with D moves diagonally. The city clamp runs once after the pans, and
// only when one of these keys is held.
void CityViewCameraBehavior::HandleKeys(const InputState& input) {
    if (input.KeyHeld(InputKey::W)) camera_.PanCameraKeyboard(camera_.Forward());
    if (input.KeyHeld(InputKey::S)) camera_.PanCameraKeyboard(camera_.Forward() * -1.0f);
    if (input.KeyHeld(InputKey::D)) camera_.PanCameraKeyboard(camera_.Right());
    if (input.KeyHeld(InputKey::A)) camera_.PanCameraKeyboard(camera_.Right() * -1.0f);
    if (input.KeyHeld(InputKey::W) || input.KeyHeld(InputKey::S) || input.KeyHeld(InputKey::D) ||
        input.KeyHeld(InputKey::A)) {
        camera_.ClampToCityArea();
    }
    if (input.KeyWentDown(InputKey::T)) EnableTopdownView(!topdownViewEnabled_);
}

void CityViewCameraBehavior::Press(Vec2 screen) {
    pressScreenPosition_ = screen;
    cameraPositionAtPress_ = camera_.position;
    pressSeen_ = true;
}

void CityViewCameraBehavior::Drag(Vec2 screen, Vec2 screenSize) {
    const float depth = camera_.position.y;
    const Vec3 current = camera_.ScreenToWorldPoint(screen, screenSize, depth);
    const Vec3 press = camera_.ScreenToWorldPoint(pressScreenPosition_, screenSize, depth);
    // Both points use the same camera and depth, so those cancel out and only the pointer's
    // travel, the zoom and the angles count.
    const Vec3 moved = current - press;
    // Travel below 5 units on all three axes leaves the camera where it is. Once past that, the
    // whole distance counts, not just the excess.
    if (std::abs(moved.x) < 5.0f && std::abs(moved.y) < 5.0f && std::abs(moved.z) < 5.0f) return;
    const float factor = kScrollSpeed / 1.3f;
    // Measured from the position at the press, so errors do not build up over frames. The minus
    // makes the ground follow the pointer: 20 units of travel move the camera about 23 the other
    // way.
    camera_.position.x = std::clamp(cameraPositionAtPress_.x - moved.x * factor, kBoundsXMin, kBoundsXMax);
    camera_.position.z = std::clamp(cameraPositionAtPress_.z - moved.z * factor, kBoundsZMin, kBoundsZMax);
    camera_.ClampToCityArea();
}

void CityViewCameraBehavior::AdaptVolumes() {
    try {
        auto* sounds = GetScene().GetServices().Find<EnvironmentSounds>();
        if (sounds == nullptr) return;
        // The ground is the plane y = 0 inside the city's bounds, up to 5000 units away.
        const Vec3 forward = camera_.Forward();
        if (forward.y > -1e-4f) return;
        const float distance = -camera_.position.y / forward.y;
        if (distance < 0.0f || distance > 5000.0f) return;
        const Vec3 hit = camera_.position + forward * distance;
        if (hit.x < kBoundsXMin - 500.0f || hit.x > kBoundsXMax + 500.0f || hit.z < kBoundsZMin - 500.0f ||
            hit.z > kBoundsZMax + 500.0f) {
            return;
        }
        // The listener hovers over the look-at point at twice the camera size, so zooming out
        // quietens even a sound right below: from about 0.28 at size 10 to 0.02 at size 60.
        const Vec3 listener{hit.x, 2.0f * camera_.orthographicSize, hit.z};
        for (const auto& entry : sounds->Entries()) {
            if (entry.source == nullptr || !entry.position) continue;
            const float target = EnvironmentTargetVolume(Distance(entry.position(), listener));
            // Moves by at most 0.2 per frame, so a jump of the view fades over a few frames.
            // Exempt sounds keep their volume but can still be started below.
            if (!sounds->IsExempt(entry.name)) entry.source->SetVolume(StepVolumeToward(entry.source->Volume(), target));
            if (entry.startWhenSilent && !entry.source->IsPlaying()) entry.source->Play();
        }
    } catch (const std::exception& error) {
        // A failing sound is logged and ends this frame's pass, so the remaining entries wait
        // until the next one.
        GetScene().GetLog().Error("CityViewCameraBehavior: volume adaptation failed", error);
    }
}

// Overwrites the node's position and rotation, so a lasting move has to be made on camera_.
void CityViewCameraBehavior::SyncNode() {
    Node& node = GetNode();
    node.World().position = camera_.position;
    node.World().rotation = camera_.Rotation();
}

}  // namespace bm
