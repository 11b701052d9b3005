#include "cityview/window_placement.h"

#include "platform/save_store.h"

#include <algorithm>

namespace bm {

namespace {

int Fit(int wanted, int minimum, int usable) {
    // A display smaller than the minimum gets a window as large as the display.
    return std::clamp(wanted, std::min(minimum, usable), std::max(usable, 1));
}

}  // namespace

WindowPlacement DefaultWindowPlacement(int usableWidth, int usableHeight) {
    WindowPlacement placement;
    placement.width = Fit(usableWidth * 3 / 4, kMinWindowWidth, usableWidth);
    placement.height = Fit(usableHeight * 3 / 4, kMinWindowHeight, usableHeight);
    return placement;
}

WindowPlacement LoadWindowPlacement(const SettingsStore& settings, int usableWidth, int usableHeight) {
    WindowPlacement placement = DefaultWindowPlacement(usableWidth, usableHeight);
    if (settings.HasKey(kWindowWidthKey) && settings.HasKey(kWindowHeightKey)) {
        placement.width = Fit(settings.GetInt(kWindowWidthKey), kMinWindowWidth, usableWidth);
        placement.height = Fit(settings.GetInt(kWindowHeightKey), kMinWindowHeight, usableHeight);
    }
    if (settings.HasKey(kWindowXKey) && settings.HasKey(kWindowYKey)) {
        placement.x = settings.GetInt(kWindowXKey);
        placement.y = settings.GetInt(kWindowYKey);
        placement.positioned = true;
    }
    placement.maximised = settings.GetInt(kWindowMaximisedKey) != 0;
    placement.fullscreen = settings.GetInt(kWindowFullscreenKey) != 0;
    return placement;
}

void StoreWindowPlacement(SettingsStore& settings, const WindowPlacement& placement) {
    if (!placement.maximised && !placement.fullscreen) {
        settings.SetInt(kWindowWidthKey, placement.width);
        settings.SetInt(kWindowHeightKey, placement.height);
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
