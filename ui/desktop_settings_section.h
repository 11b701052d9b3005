#pragma once

#include "engine/behavior.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace bm {
class DesktopSettings;
class Node;
}  // namespace bm

namespace bm::ui {

class Dropdown;
class TextSource;
class Toggle;

inline constexpr std::string_view kDesktopSettingsSectionName = "DesktopSettings";
// The interface sizes the player picks from, in percent.
inline constexpr std::array<std::int32_t, 8> kInterfaceScaleChoices{75, 90, 100, 110, 125, 150, 175, 200};
inline constexpr int kDesktopSettingsRows = 7;

// The settings window's desktop switches. Every choice goes through the named operations of
// the player's DesktopSettings and counts at once; full screen also follows F11.
class DesktopSettingsSectionBehavior final : public Behavior {
public:
    explicit DesktopSettingsSectionBehavior(DesktopSettings& settings) : settings_(settings) {}
    void Start() override;
    void Update(double deltaSeconds) override;

    // Index of the nearest choice of kInterfaceScaleChoices (a stored 130 shows as 125).
    static std::int32_t ScaleChoiceIndex(std::int32_t percent);
    static std::int32_t FrameCapChoiceIndex(std::int32_t framesPerSecond);

    Dropdown* interfaceScaleDropdown = nullptr;
    Toggle* toggleFullscreen = nullptr;
    Toggle* toggleVsync = nullptr;
    Dropdown* frameCapDropdown = nullptr;
    Toggle* toggleLowPower = nullptr;
    Dropdown* numberNotationDropdown = nullptr;

private:
    void ShowValues();
    DesktopSettings& settings_;
};

// Adds the section ("DesktopSettings", kDesktopSettingsRows rows of rowHeight + padding from
// `top` down) to the window's content, when the scene has the player's desktop settings.
// Returns whether it did.
bool AddDesktopSettingsSection(Node& content, const TextSource& texts, float top, float width, float rowHeight,
                               float padding);

}  // namespace bm::ui
