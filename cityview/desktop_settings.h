#pragma once

#include "economy/math_utils.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace bm {

class Services;
class SettingsStore;

// Stored-settings keys of the desktop switches (device-local; a reset of the progress keeps
// every "desktop." key and "qualityLevel").
inline constexpr const char* kInterfaceScaleKey = "desktop.interfaceScalePercent";
inline constexpr const char* kVsyncKey = "desktop.vsync";
inline constexpr const char* kFrameCapKey = "desktop.frameCap";
inline constexpr const char* kLowPowerKey = "desktop.lowPowerWhenUnfocused";
inline constexpr const char* kNumberNotationKey = "desktop.numberNotation";
inline constexpr const char* kQualityLevelKey = "qualityLevel";

inline constexpr std::int32_t kMinInterfaceScalePercent = 75;
inline constexpr std::int32_t kMaxInterfaceScalePercent = 200;
// The frame caps the player chooses from, in frames per second; 0 is no cap.
inline constexpr std::array<std::int32_t, 4> kFrameCaps{30, 60, 120, 0};
inline constexpr std::int32_t kGraphicsLevels = 6;

struct DesktopSettingsValues {
    std::int32_t interfaceScalePercent = 100;
    bool fullscreen = false;
    bool vsync = true;
    std::int32_t frameCap = 60;
    bool lowPowerWhenUnfocused = true;
    NumberNotation numberNotation = NumberNotation::Default;
    std::int32_t qualityLevel = 2;

    bool operator==(const DesktopSettingsValues&) const = default;
    float InterfaceScale() const { return static_cast<float>(interfaceScalePercent) / 100.0f; }
};

// What a stored value becomes: out of range is clamped, never refused.
std::int32_t ClampInterfaceScale(std::int32_t percent);
// 0 (or below: none) stays no cap; otherwise the smallest cap at or above, at most 120.
std::int32_t ClampFrameCap(std::int32_t framesPerSecond);
NumberNotation ClampNumberNotation(std::int32_t notation);
std::int32_t ClampQualityLevel(std::int32_t level);

// The player's desktop switches: read from the stored settings (missing keys give the
// defaults), changed only through the named operations below, each of which stores its value at
// once and applies what the game itself shows (the interface's scale, the graphics quality, the
// number forms) to the scene it is attached to. The desktop program reads the rest (vsync, the
// frame cap, low power, full screen) every frame.
class DesktopSettings {
public:
    explicit DesktopSettings(SettingsStore& store);

    static DesktopSettingsValues Read(const SettingsStore& store);

    const DesktopSettingsValues& Values() const { return values_; }

    void SetInterfaceScale(std::int32_t percent);
    void SetFullscreen(bool on);
    void SetVsync(bool on);
    void SetFrameCap(std::int32_t framesPerSecond);
    void SetLowPowerWhenUnfocused(bool on);
    void SetNumberNotation(NumberNotation notation);
    void SetQualityLevel(std::int32_t level);

    // The scene whose device facts, number forms and money counter follow the switches (none:
    // only stored). Applies the current values at once.
    void Attach(Services* services);

    // Seconds between frames the program keeps to while it has the focus: the cap, or with no
    // cap none (0).
    double FrameSeconds() const;

private:
    void Store(const char* key, std::int32_t value);
    void Apply() const;

    SettingsStore& store_;
    DesktopSettingsValues values_;
    Services* services_ = nullptr;
};

}  // namespace bm
