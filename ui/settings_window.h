#pragma once

#include "engine/behavior.h"
#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <cstdint>
#include <string_view>

namespace bm {
class CityScene;
}

namespace bm::ui {

class CityInterface;
class UserInterfaceManager;

inline constexpr std::string_view kSettingsWindowName = "SettingsWindow";
inline constexpr std::string_view kSelectAccentColorWindowName = "SelectAccentColorWindow";
inline constexpr std::string_view kCreditsWindowName = "CreditsWindow";
inline constexpr std::string_view kDebugWindowName = "DebugWindow";
// The graphics quality the player chose, kept on this device.
inline constexpr std::string_view kQualityLevelSetting = "qualityLevel";
inline constexpr std::int32_t kQualityLevels = 6;

class SettingsWindowBehavior;

// The three switches of the settings record.
class GameplaySettingsBehavior final : public Behavior {
public:
    explicit GameplaySettingsBehavior(SettingsWindowBehavior& window) : window_(window) {}
    // Shows the record's values, then listens to the player.
    void Start() override;

    Toggle* toggleMusic = nullptr;
    Toggle* toggleEnvironmentSounds = nullptr;
    Toggle* toggleAutoUpgrade = nullptr;

private:
    SettingsWindowBehavior& window_;
};

// The settings window: sound, automatic upgrades, graphics quality, the theme, the accent
// colour, the credits, the community link and the reset of all progress.
class SettingsWindowBehavior final : public BuildingWindowBehavior {
public:
    static constexpr double kChoiceDelaySeconds = 0.2;

    SettingsWindowBehavior(CityScene& scene, const WindowEnvironment& environment)
        : BuildingWindowBehavior(environment), scene_(scene) {}

    void Start() override;
    void Update(double deltaSeconds) override;
    void FillUserInterface() override;
    void InstantiateQualityDropdown();
    void InstantiateThemeDropdown();
    // 0.2 s after a choice: the platform's quality level (0 also stops window animations).
    void SetQuality();
    // 0.2 s after a choice: the theme is applied, this window closes and opens again 0.5 s later.
    void SetTheme();
    // Asks first; yes closes this window and resets all progress.
    void ResetProgress();
    void OpenSelectAccentColorWindow();
    // Opens the configured community link ("community_url") in the browser.
    void JoinDiscord();
    void OpenCredits();
    void PlayMusicChanged(bool on);
    void PlayEnvironmentSoundsChanged(bool on);
    void UpgradeBuildingsAutomatically(bool on);
    void SubmitCode() {}

    Text* productInformation = nullptr;
    Dropdown* qualityDropdown = nullptr;
    Dropdown* themeDropdown = nullptr;
    Text* autoUpgradeText = nullptr;
    Toggle* autoUpgradeCheckbox = nullptr;
    InputField* inputCode = nullptr;
    Button* buttonAccentColor = nullptr;
    Button* buttonCredits = nullptr;
    Button* buttonCommunity = nullptr;
    Button* buttonResetProgress = nullptr;
    DialogHandle confirmResetProgress;

private:
    void ConfirmReset();
    void CancelReset();
    CityScene& scene_;
    bool filling_ = false;
};

// The accent colour window: a picker whose choice restyles the city 0.05 s later.
class SelectAccentColorWindowBehavior final : public BuildingWindowBehavior {
public:
    static constexpr double kChangeDelaySeconds = 0.05;

    SelectAccentColorWindowBehavior(CityScene& scene, const WindowEnvironment& environment)
        : BuildingWindowBehavior(environment), scene_(scene) {}

    void Start() override;
    void ChangeAccentColor(Color newColor);
    void RevertToOriginal();

    ColorPicker* colorPalette = nullptr;
    BehaviorHandle<BuildingWindowBehavior> settingsWindowBehavior;

private:
    CityScene& scene_;
};

Node& BuildSettingsWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildSelectAccentColorWindow(Node& container, const WindowEnvironment& environment);

// The interface manager on the canvas and the settings windows' templates.
void InstallSettingsInterface(CityInterface& interface);

}  // namespace bm::ui
