/*
 * Works out how many pixels one interface unit takes, and from that the canvas size in units. Zero
 * or negative screen sizes count as 1 pixel.
 */
#include "cityview/interface_scale.h"

#include "platform/device_info.h"
#include "ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace bm {

float InterfacePixelsPerUnit(const DeviceInfo& device) {
    const float width = static_cast<float>(std::max(device.screenWidth, 1));
    const float height = static_cast<float>(std::max(device.screenHeight, 1));
    ui::CanvasScaler scaler(kInterfaceReferenceResolution);
    if (device.touchSupported) scaler.ScaleForTablets(width, height, device.dpi);
    Vec2 reference = scaler.ReferenceResolution();
    // A 1080x1920 screen turns the reference to 1080x1920; a square one counts as landscape.
    if ((reference.x >= reference.y) != (width >= height)) reference = {reference.y, reference.x};
    // Negated so that NaN also ends here.
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f)) return 1.0f;
    // The player's scale: larger elements, fewer units on the same screen.
    const float scale =
        std::isfinite(device.interfaceScale) && device.interfaceScale > 0.0f ? device.interfaceScale : 1.0f;
    // Geometric mean of both ratios: 3840x1080 against 1920x1080 gives sqrt(2 * 1), about 1.41.
    return std::max(std::sqrt((width / reference.x) * (height / reference.y)) * scale, 1e-3f);
}

Vec2 InterfaceCanvasSize(const DeviceInfo& device) {
    const float pixelsPerUnit = InterfacePixelsPerUnit(device);
    return {static_cast<float>(std::max(device.screenWidth, 1)) / pixelsPerUnit,
            static_cast<float>(std::max(device.screenHeight, 1)) / pixelsPerUnit};
}

}  // namespace bm
