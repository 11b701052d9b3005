/*
 * Checks how a screen's pixel size, density and touch support become an interface canvas in units,
 * and that unusable screen values still give a finite result.
 */
#include "cityview/interface_scale.h"

#include "platform/device_info.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bm {
namespace {

DeviceInfo Screen(int width, int height, float dpi = 96.0f, bool touch = false) {
    DeviceInfo device;
    device.screenWidth = width;
    device.screenHeight = height;
    device.dpi = dpi;
    device.touchSupported = touch;
    return device;
}

TEST(InterfaceScale, TheCanvasFollowsTheScreensShapeAndKeepsTheReferenceArea) {
    struct Case {
        const char* name;
        DeviceInfo device;
        Vec2 canvas;
    };
    // Except for the tablet, the area stays 1920 × 1080 units. For 1920 × 540 pixels the factor is
    // sqrt(2073600 / 1036800) ≈ 1.414, giving about 2715 × 764. The tablet has the same pixels as
    // the row before it but a known density, which makes its canvas about 1.6 times larger each
    // way.
    const Case cases[] = {
        {"desktop window", Screen(1280, 720), {1920.0f, 1080.0f}},
        {"large monitor: same layout, larger pixels", Screen(2560, 1440), {1920.0f, 1080.0f}},
        {"portrait phone", Screen(1080, 1920, 420.0f, true), {1080.0f, 1920.0f}},
        {"wide window: width and height weigh the same", Screen(1920, 540), {2715.29f, 763.68f}},
        {"touch screen without a density: treated as a phone", Screen(2048, 1536, 0.0f, true), {1662.8f, 1247.1f}},
        {"tablet of 9.7 inches keeps a phone's element size", Screen(2048, 1536, 264.0f, true), {2687.3f, 2015.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 canvas = InterfaceCanvasSize(c.device);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1.0f);
        EXPECT_NEAR(canvas.y, c.canvas.y, 1.0f);
    }
}

TEST(InterfaceScale, ADegenerateScreenNeverDividesByZero) {
    // Zero and negative sides and a negative density must all yield a scale above zero, because a
    // zero scale could not be divided by.
    for (const DeviceInfo& device : {Screen(1, 1), Screen(0, 0), Screen(-5, 720), Screen(1280, 720, -1.0f, true)}) {
        const float pixelsPerUnit = InterfacePixelsPerUnit(device);
        EXPECT_TRUE(std::isfinite(pixelsPerUnit));
        EXPECT_GT(pixelsPerUnit, 0.0f);
        const Vec2 canvas = InterfaceCanvasSize(device);
        EXPECT_TRUE(std::isfinite(canvas.x) && std::isfinite(canvas.y));
        EXPECT_GT(canvas.x, 0.0f);
    }
}

}  // namespace
}  // namespace bm
