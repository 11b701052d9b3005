#pragma once

#include "ui/building_window_behavior.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bm {
class CityScene;
class SettingsStore;
class TranslationManager;
}  // namespace bm

namespace bm::ui {

// Where the developer access code comes from: the stored setting "developerAccessCode", else
// the environment's BRIGHTMILL_DEVELOPER_CODE; none when neither gives one.
inline constexpr std::string_view kDeveloperAccessCodeSetting = "developerAccessCode";
std::optional<std::string> DeveloperAccessCode(const SettingsStore& settings);

// One line per language with a translation credit: "•", the language, ": ", the credit. The
// Arabic column is stored mirrored and is shown in reading order; on an Arabic device a fixed
// credit shaped for Arabic takes its place. The table is not changed.
std::string GetAllTranslationAuthors(const TranslationManager& translations);

// The credits: version, identifiers and translators. Holding the pointer on it for 2,001 ms or
// the key "z" opens the developer window.
class CreditsWindowBehavior final : public BuildingWindowBehavior {
public:
    static constexpr std::int64_t kHoldMilliseconds = 2001;

    CreditsWindowBehavior(CityScene& scene, const WindowEnvironment& environment)
        : BuildingWindowBehavior(environment), scene_(scene) {}

    void Start() override;
    void Update(double deltaSeconds) override;
    std::string GetAllTranslationAuthors() const;
    void OpenDebugWindow();

    Text* text = nullptr;
    std::int64_t milisecondsTouchBegan = 0;

private:
    std::int64_t NowMilliseconds() const;
    CityScene& scene_;
    bool opened_ = false;
};

// The developer window: its `hidden` elements show once the access code was entered.
class DebugWindowBehavior final : public BuildingWindowBehavior {
public:
    DebugWindowBehavior(CityScene& scene, const WindowEnvironment& environment)
        : BuildingWindowBehavior(environment), scene_(scene) {}

    void Start() override;
    // Unlocks developer mode for good when the typed code is the access code.
    void EnterDeveloperCode();
    // The player's money := the typed whole number; anything else changes nothing.
    void ChangeMoney();
    void OpenRatingWindow();

    std::vector<Node*> hidden;
    InputField* devCode = nullptr;
    InputField* changeMoney = nullptr;

private:
    void ShowHidden(bool show);
    CityScene& scene_;
};

Node& BuildCreditsWindow(Node& container, const WindowEnvironment& environment);
Node& BuildDebugWindow(Node& container, const WindowEnvironment& environment);

}  // namespace bm::ui
