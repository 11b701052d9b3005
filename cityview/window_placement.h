#pragma once

namespace bm {

class SettingsStore;

// Where the desktop program's window goes: its size, its place and whether it is maximised or
// fills the screen. Kept in the device-local settings store between runs.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 960;
    int height = 540;
    bool positioned = false;  // x and y hold a stored place (else the window is centred)
    bool maximised = false;
    bool fullscreen = false;
};

// Stored-settings keys of the placement. Desktop switches, so a reset of the progress keeps them.
inline constexpr const char* kWindowXKey = "desktop.windowX";
inline constexpr const char* kWindowYKey = "desktop.windowY";
inline constexpr const char* kWindowWidthKey = "desktop.windowWidth";
inline constexpr const char* kWindowHeightKey = "desktop.windowHeight";
inline constexpr const char* kWindowMaximisedKey = "desktop.windowMaximised";
inline constexpr const char* kWindowFullscreenKey = "desktop.windowFullscreen";

// A placement key as stored, or as earlier versions stored it (without "desktop.").
bool HasPlacementSetting(const SettingsStore& settings, const char* key);
int GetPlacementSetting(const SettingsStore& settings, const char* key);

// The smallest window the interface is laid out for.
inline constexpr int kMinWindowWidth = 960;
inline constexpr int kMinWindowHeight = 540;

// A first window: about three quarters of the display's usable area (what panels and docks
// leave), at least 960 x 540, at most the whole usable area; centred.
WindowPlacement DefaultWindowPlacement(int usableWidth, int usableHeight);
// The stored placement, or the default when none is stored; a stored size larger than the
// display is cut to it, so a window from a larger monitor still fits.
WindowPlacement LoadWindowPlacement(const SettingsStore& settings, int usableWidth, int usableHeight);
// Keeps the placement; a maximised or full-screen window keeps the size it had before.
void StoreWindowPlacement(SettingsStore& settings, const WindowPlacement& placement);

}  // namespace bm
