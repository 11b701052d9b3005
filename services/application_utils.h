#pragma once

#include <cstdint>

namespace bm {
class Scene;
struct DeviceInfo;
}

namespace bm::services {

// The build switches and device facts the interface asks about.
struct ApplicationUtils {
    // Fixed for a build; the configuration's [features] may turn them around for a test build.
    static bool LeaderboardsActivated(Scene& scene);
    static bool RateAppActivated(Scene& scene);
    // The terrain is shown on machines with more than 2,500 MB of memory.
    static bool ShowTerrain(std::int64_t systemMemoryMb) { return systemMemoryMb > 2500; }
    // At the lowest graphics level windows open and close without sliding.
    static bool DisableWindowAnimations(std::int32_t qualityLevel) { return qualityLevel == 0; }
    // The screen's diagonal in inches; 0 when the density is unknown.
    static double GetPhysicalScreenSizeInches(double widthPixels, double heightPixels, double dotsPerInch);
};

}  // namespace bm::services
