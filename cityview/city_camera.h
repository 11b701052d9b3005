#pragma once

#include "engine/math_types.h"

#include <optional>

namespace bm {

inline constexpr float kZoomSpeedTouch = 0.3f;
inline constexpr float kZoomSpeedMouse = 5.0f;
inline constexpr float kScrollSpeed = 1.5f;
inline constexpr float kBoundsXMin = -1700.0f;
inline constexpr float kBoundsXMax = 1300.0f;
inline constexpr float kBoundsZMin = -1700.0f;
inline constexpr float kBoundsZMax = 1000.0f;
inline constexpr float kOrthographicSizeMin = 10.0f;
inline constexpr float kOrthographicSizeMax = 500.0f;
inline constexpr float kKeyboardPanHeight = 5.0f;
// One notch of a mouse wheel, as the wheel axis reports it.
inline constexpr float kWheelAxisPerNotch = 0.1f;
// How much one wheel notch scales the camera size.
inline constexpr float kWheelZoomPerNotch = 0.9f;

inline constexpr Vec3 kAngledViewEuler{35.0f, 45.0f, 0.0f};
inline constexpr Vec3 kTopdownViewEuler{90.0f, 0.0f, 0.0f};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// The city's orthographic camera and the rules that move it: zoom within its size range,
// clipping that follows the zoom, panning clamped to the city's bounds. Screen positions are
// pixels with the origin bottom-left.
class CityCamera {
public:
    Vec3 position{0.0f, kKeyboardPanHeight, 0.0f};
    Vec3 eulerDegrees = kAngledViewEuler;  // pitch (x), yaw (y), roll (z)
    float orthographicSize = 60.0f;        // half the visible height in world units
    float nearClipPlane = -500.0f;
    float farClipPlane = 1800.0f;

    // New size = clamp(size + offset × speed ÷ 300 × size^1.2, 10, 500); then AdaptClipping.
    void ZoomCamera(float offset, float speed);
    void AdaptClipping();
    // Moves by target, clamps x and z to the bounds and sets y to the keyboard height.
    void TranslateCamera(Vec3 target);
    void PanCameraKeyboard(Vec3 direction);
    void SetPlotInFocus(Vec3 plotPosition);
    // One notch of the wheel changes the size by about a tenth (positive notches zoom in),
    // within the size range; then AdaptClipping.
    void ZoomByWheelNotches(float notches);
    // Keeps the point the camera looks at on the city's ground (when one is set), so pans by
    // keys and drags stop at the edge of the city rather than running into empty grass.
    void ClampToCityArea();

    // The city's ground (x and z of its corners), or none: only the fixed bounds apply.
    struct Area {
        float minX, minZ, maxX, maxZ;
    };
    std::optional<Area> cityArea;
    void SetTopdownRotation(bool topdown) { eulerDegrees = topdown ? kTopdownViewEuler : kAngledViewEuler; }
    bool IsTopdown() const;

    Quat Rotation() const { return Quat::FromEulerDegrees(eulerDegrees); }
    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    // The world point under a screen position, depth units in front of the camera.
    Vec3 ScreenToWorldPoint(Vec2 screen, Vec2 screenSize, float depth) const;
    // The ray through a screen position, starting on the near plane.
    Ray ScreenPointToRay(Vec2 screen, Vec2 screenSize) const;
    // Screen pixels of a world point (the inverse of ScreenToWorldPoint, depth dropped).
    Vec2 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;

    // clamp(10 ÷ orthographic size, 0, 1): how loud a car is when its sound starts.
    static float GetVehicleVolumeBasedOnZoom(float orthographicSize);
};

// Volume of an environment sound at distance d from the point the camera looks at:
// clamp(25 ÷ d^1.5, 0, 1).
float EnvironmentTargetVolume(float distance);
// Moves a volume toward its target by at most 0.2, staying within 0 to 1.
float StepVolumeToward(float current, float target);

// Distance helpers used by the camera rules.
float Distance(Vec3 a, Vec3 b);
float Dot(Vec3 a, Vec3 b);

}  // namespace bm
