#pragma once

#include "engine/math_types.h"

namespace bm {

struct DeviceInfo;

// The interface is laid out for this screen, turned to the device's orientation.
inline constexpr Vec2 kInterfaceReferenceResolution{1920.0f, 1080.0f};

// Pixels per interface unit on the device's screen: the reference resolution, turned to the
// screen's orientation, scaled to the screen with width and height weighing the same. On a
// touch screen larger than a phone the reference grows with the diagonal (ui::CanvasScaler), so
// elements keep a phone's physical size; a monitor, seen from further away, scales them with
// the window. The player's interface scale multiplies it. Never 0, whatever the screen reports.
float InterfacePixelsPerUnit(const DeviceInfo& device);
// The canvas in interface units: the screen's pixels over InterfacePixelsPerUnit.
Vec2 InterfaceCanvasSize(const DeviceInfo& device);

}  // namespace bm
