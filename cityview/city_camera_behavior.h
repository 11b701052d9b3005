#pragma once

#include "cityview/city_camera.h"
#include "engine/behavior.h"

#include <functional>

namespace bm {

struct InputState;

// The player's camera: one-finger drag (or mouse drag) pans, pinch and wheel zoom, three
// fingers or T switch to the top-down view, W/A/S/D pan. Reads the frame's InputState from
// the scene's services and ignores all input while the windows' camera lock (ui::CameraLock in
// the services) is set. While environment sounds are on it sets the volume of every sound
// in EnvironmentSounds by its distance from the point the camera looks at.
class CityViewCameraBehavior final : public Behavior {
public:
    CityViewCameraBehavior();

    void Start() override;
    void Update(double deltaSeconds) override;
    void OnDestroy() override;
    // Starts before the hub so its camera is placed when the plots and the save load run.
    int StartOrder() const override { return -100; }

    CityCamera& Camera() { return camera_; }
    const CityCamera& Camera() const { return camera_; }

    // Stores the mode (in the saved camera record, through the sink) and turns the camera.
    void EnableTopdownView(bool enable);
    bool TopdownViewEnabled() const { return topdownViewEnabled_; }

    // Hooks to the saved camera record and settings, set by the persistence owner.
    // onStart applies the saved record (position and size) when the camera starts.
    std::function<void(CityCamera&)> onStart;
    std::function<void(bool)> onTopdownChanged;
    std::function<bool()> environmentSoundsEnabled;

    void SetTopdownViewEnabledSilently(bool enabled) { topdownViewEnabled_ = enabled; }

private:
    void HandleTouches(const InputState& input);
    void HandleMouse(const InputState& input);
    void HandleKeys(const InputState& input);
    void Press(Vec2 screen);
    void Drag(Vec2 screen, Vec2 screenSize);
    void AdaptVolumes();
    void SyncNode();

    CityCamera camera_;
    bool topdownViewEnabled_ = false;
    Vec2 pressScreenPosition_;
    Vec3 cameraPositionAtPress_;
    bool pressSeen_ = false;
    bool mouseDragging_ = false;
    bool previousFrameWasPinch_ = false;
    Vec2 previousPinch_[2];
    double secondsSinceTopdownSwitch_ = 0.0;
};

}  // namespace bm
