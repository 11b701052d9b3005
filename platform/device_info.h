#pragma once

#include <cstdint>
#include <string>

namespace bm {

// Facts about the device the game runs on, filled by the program at start and when the
// window changes. Game code reads it through the scene's services.
struct DeviceInfo {
    std::int32_t screenWidth = 1280;   // drawable pixels
    std::int32_t screenHeight = 720;
    float dpi = 96.0f;                 // dots per inch of the display, 0 when unknown
    std::int32_t systemMemoryMb = 4096;
    std::string culture = "en-US";     // BCP 47 tag
    std::string language = "English";  // English display name of the language
    std::int32_t qualityLevel = 2;     // graphics quality, 0 is the lowest
    float interfaceScale = 1.0f;       // the player's interface scale on top of the screen's
    bool touchSupported = false;
    bool webBuild = false;
    std::string applicationVersion = "1.0.0";

    bool Portrait() const { return screenHeight > screenWidth; }
    bool ShowsTerrain() const { return systemMemoryMb > 2500; }
};

}  // namespace bm
