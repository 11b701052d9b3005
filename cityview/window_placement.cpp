/*
 * Decides the window's size, place and state at start and writes them back later. Loading begins
 * with the default size, replaces size and place each as a pair when both values are stored, and
 * takes the two flags last. Reads accept a key with or without its prefix while writes use the
 * prefixed one, so a new value hides an older one.
 */
#include "cityview/window_placement.h"

#include "platform/save_store.h"

#include <algorithm>
#include <string_view>

namespace bm {

namespace {

// With a minimum of 960, a wanted 750 becomes 960 on a display 1000 wide but 800 on one 800 wide.
int Fit(int wanted, int minimum, int usable) {
    // A display smaller than the minimum gets a window as large as the display.
    return std::clamp(wanted, std::min(minimum, usable), std::max(usable, 1));
}

// Skips the 8 characters of the prefix, so "desktop.windowX" becomes "windowX"; the result points
// into key and lives as long as it does.
const char* EarlierKey(const char* key) {
    const std::string_view name(key);
    return name.starts_with("desktop.") ? key + 8 : key;
}

}  // namespace

bool HasPlacementSetting(const SettingsStore& settings, const char* key) {
    return settings.HasKey(key) || settings.HasKey(EarlierKey(key));
}

int GetPlacementSetting(const SettingsStore& settings, const char* key) {
    return settings.HasKey(key) ? settings.GetInt(key) : settings.GetInt(EarlierKey(key));
}

WindowPlacement DefaultWindowPlacement(int usableWidth, int usableHeight) {
    WindowPlacement placement;
    placement.width = Fit(usableWidth * 3 / 4, kMinWindowWidth, usableWidth);
    placement.height = Fit(usableHeight * 3 / 4, kMinWindowHeight, usableHeight);
    return placement;
}

WindowPlacement LoadWindowPlacement(const SettingsStore& settings, int usableWidth, int usableHeight) {
    WindowPlacement placement = DefaultWindowPlacement(usableWidth, usableHeight);
    if (HasPlacementSetting(settings, kWindowWidthKey) && HasPlacementSetting(settings, kWindowHeightKey)) {
        placement.width = Fit(GetPlacementSetting(settings, kWindowWidthKey), kMinWindowWidth, usableWidth);
        placement.height = Fit(GetPlacementSetting(settings, kWindowHeightKey), kMinWindowHeight, usableHeight);
    }
    // With only one coordinate stored, positioned stays false and neither is used.
    if (HasPlacementSetting(settings, kWindowXKey) && HasPlacementSetting(settings, kWindowYKey)) {
        placement.x = GetPlacementSetting(settings, kWindowXKey);
        placement.y = GetPlacementSetting(settings, kWindowYKey);
        placement.positioned = true;
    }
    placement.maximised = GetPlacementSetting(settings, kWindowMaximisedKey) != 0;
    placement.fullscreen = GetPlacementSetting(settings, kWindowFullscreenKey) != 0;
    return placement;
}

void StoreWindowPlacement(SettingsStore& settings, const WindowPlacement& placement) {
    if (!placement.maximised && !placement.fullscreen) {
        settings.SetInt(kWindowWidthKey, placement.width);
        settings.SetInt(kWindowHeightKey, placement.height);
        // Storing the zeros of a window without a place would make the next load take 0, 0 for a
        // chosen one.
        if (placement.positioned) {
            settings.SetInt(kWindowXKey, placement.x);
            settings.SetInt(kWindowYKey, placement.y);
        }
    }
    settings.SetInt(kWindowMaximisedKey, placement.maximised ? 1 : 0);
    settings.SetInt(kWindowFullscreenKey, placement.fullscreen ? 1 : 0);
    settings.Flush();
}

}  // namespace bm
