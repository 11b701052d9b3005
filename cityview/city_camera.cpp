/*
 * Derives view axes, screen-to-world mapping and camera moves from a position, three angles and a
 * visible half-height, and works out sound volumes from distance and zoom. Forward, Right and Up
 * recompute the axes on each call, so a new angle takes effect at once in the mapping and ground
 * clamping built on them. The zoom methods refit the clip planes; code that sets the size directly
 * has to call AdaptClipping itself.
 */
#include "cityview/city_camera.h"

#include <algorithm>
#include <cmath>

namespace bm {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

}  // namespace

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Distance(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return std::sqrt(Dot(d, d));
}

void CityCamera::ZoomCamera(float offset, float speed) {
    if (offset == 0.0f) return;
    // The power makes steps larger the further out the camera is: at size 60, offset -10 at speed
    // 0.3 gives 60 - 10 × 0.001 × 136 ≈ 58.6.
    const float size = orthographicSize + offset * speed / 300.0f * std::pow(orthographicSize, 1.2f);
    orthographicSize = std::clamp(size, kOrthographicSizeMin, kOrthographicSizeMax);
    AdaptClipping();
}

void CityCamera::ZoomByWheelNotches(float notches) {
    if (notches == 0.0f) return;
    // Two notches in one frame equal two single ones: 60 becomes 48.6 either way.
    orthographicSize =
        std::clamp(orthographicSize * std::pow(kWheelZoomPerNotch, notches), kOrthographicSizeMin, kOrthographicSizeMax);
    AdaptClipping();
}

void CityCamera::ClampToCityArea() {
    if (!cityArea) return;
    const Vec3 forward = Forward();
    // The look-at point on the ground; a camera level with the ground looks at none.
    if (forward.y > -1e-4f) return;
    const float along = -position.y / forward.y;
    const Vec3 lookAt = position + forward * along;
    const float x = std::clamp(lookAt.x, cityArea->minX, cityArea->maxX);
    const float z = std::clamp(lookAt.z, cityArea->minZ, cityArea->maxZ);
    // Shifts the camera by what the look-at point needs, keeping height and angles. The fixed
    // bounds are applied last, so they win over the city area.
    position.x = std::clamp(position.x + (x - lookAt.x), kBoundsXMin, kBoundsXMax);
    position.z = std::clamp(position.z + (z - lookAt.z), kBoundsZMin, kBoundsZMax);
}

void CityCamera::AdaptClipping() {
    // A negative near plane takes in what stands behind the low camera. The -500 holds up to a
    // size of about 167; at size 500 the planes are -1500 and 15000.
    nearClipPlane = std::min(-3.0f * orthographicSize, -500.0f);
    farClipPlane = 30.0f * orthographicSize;
}

void CityCamera::TranslateCamera(Vec3 target) {
    position = position + target;
    position.x = std::clamp(position.x, kBoundsXMin, kBoundsXMax);
    position.z = std::clamp(position.z, kBoundsZMin, kBoundsZMax);
    position.y = kKeyboardPanHeight;
}

void CityCamera::PanCameraKeyboard(Vec3 direction) {
    // The step scales with height and takes no frame time: at height 5 in the angled view, Forward
    // moves 0.579 × 5 ≈ 2.9 units on both x and z per call.
    TranslateCamera({direction.x * position.y, 0.0f, direction.z * position.y});
}

void CityCamera::SetPlotInFocus(Vec3 plotPosition) {
    const float yaw = eulerDegrees.y * kDegreesToRadians;
    const float pitch = eulerDegrees.x * kDegreesToRadians;
    // Looking straight down the tangent of the pitch is unbounded; the plot is then right
    // below the camera, so no offset applies on that axis.
    const float xOffset = std::abs(std::cos(yaw)) < 1e-3f ? 0.0f : 0.5f * std::tan(yaw);
    // In the angled view the camera ends 0.5 below the plot's x and about 0.35 below its z; its
    // height is left alone.
    const float zOffset = std::abs(std::cos(pitch)) < 1e-3f ? 0.0f : 0.5f * std::tan(pitch);
    position.x = std::clamp(plotPosition.x - xOffset, kBoundsXMin, kBoundsXMax);
    position.z = std::clamp(plotPosition.z - zOffset, kBoundsZMin, kBoundsZMax);
}

bool CityCamera::IsTopdown() const { return std::abs(eulerDegrees.x - kTopdownViewEuler.x) < 0.01f; }

Vec3 CityCamera::Forward() const {
    const float pitch = eulerDegrees.x * kDegreesToRadians;
    const float yaw = eulerDegrees.y * kDegreesToRadians;
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

Vec3 CityCamera::Right() const {
    const float yaw = eulerDegrees.y * kDegreesToRadians;
    const float roll = eulerDegrees.z * kDegreesToRadians;
    const float pitch = eulerDegrees.x * kDegreesToRadians;
    // Roll turns right toward up about the forward axis.
    const Vec3 flatRight{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const Vec3 up{std::sin(yaw) * std::sin(pitch), std::cos(pitch), std::cos(yaw) * std::sin(pitch)};
    return flatRight * std::cos(roll) + up * std::sin(roll);
}

// Turns the same two axes as Right by the same roll, so the results stay perpendicular.
Vec3 CityCamera::Up() const {
    const float yaw = eulerDegrees.y * kDegreesToRadians;
    const float roll = eulerDegrees.z * kDegreesToRadians;
    const float pitch = eulerDegrees.x * kDegreesToRadians;
    const Vec3 flatRight{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const Vec3 up{std::sin(yaw) * std::sin(pitch), std::cos(pitch), std::cos(yaw) * std::sin(pitch)};
    return up * std::cos(roll) - flatRight * std::sin(roll);
}

Vec3 CityCamera::ScreenToWorldPoint(Vec2 screen, Vec2 screenSize, float depth) const {
    // A zero-sized window would otherwise divide by zero.
    const float width = std::max(screenSize.x, 1.0f);
    const float height = std::max(screenSize.y, 1.0f);
    const float aspect = width / height;
    const float ndcX = screen.x / width * 2.0f - 1.0f;
    const float ndcY = screen.y / height * 2.0f - 1.0f;
    // On an 800 × 600 screen at size 60, the right edge lies 80 units from the centre and the top
    // edge 60.
    return position + Right() * (ndcX * orthographicSize * aspect) + Up() * (ndcY * orthographicSize) + Forward() * depth;
}

Ray CityCamera::ScreenPointToRay(Vec2 screen, Vec2 screenSize) const {
    // Orthographic rays are parallel, so the pixel changes the origin and not the direction.
    return {ScreenToWorldPoint(screen, screenSize, nearClipPlane), Forward()};
}

Vec2 CityCamera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const float width = std::max(screenSize.x, 1.0f);
    const float height = std::max(screenSize.y, 1.0f);
    const float aspect = width / height;
    const Vec3 local = world - position;
    // Projecting onto unit axes undoes ScreenToWorldPoint; points outside the view give pixels
    // outside the screen, as nothing is clamped.
    const float ndcX = Dot(local, Right()) / (orthographicSize * aspect);
    const float ndcY = Dot(local, Up()) / orthographicSize;
    return {(ndcX + 1.0f) * 0.5f * width, (ndcY + 1.0f) * 0.5f * height};
}

float CityCamera::GetVehicleVolumeBasedOnZoom(float size) {
    if (size <= 0.0f) return 1.0f;
    return std::clamp(10.0f / size, 0.0f, 1.0f);
}

float EnvironmentTargetVolume(float distance) {
    if (distance <= 0.0f) return 1.0f;
    // Full volume lasts to a distance of about 8.5; at 100 it is 25 ÷ 1000 = 0.025.
    return std::clamp(25.0f / std::pow(distance, 1.5f), 0.0f, 1.0f);
}

float StepVolumeToward(float current, float target) {
    // Within a step (allowing for float rounding of repeated 0.2 steps) the target is reached.
    if (std::abs(target - current) <= 0.2f + 1e-5f) return std::clamp(target, 0.0f, 1.0f);
    // From 0 toward 0.5 the calls give 0.2, 0.4 and then 0.5.
    const float step = target > current ? 0.2f : -0.2f;
    return std::clamp(current + step, 0.0f, 1.0f);
}

}  // namespace bm
