#pragma once

#include "saving/persistence_hooks.h"
#include "services/notification_utils.h"

#include <functional>

namespace bm {

// What loading and saving ask of the city view, done by the city view: the main menu rebuilt,
// the construction strips loaded with the loaded city's prices, the daily reward, rating,
// critical-error and one-button windows opened through the hub's window manager, achievements
// unlocked through the hub, the theme of its interface manager. What the city view has no part
// of yet (mansion items, welcome slides, review prompt, notifications, cars) goes to the
// stand-in, so whatever the stand-in learns to open the game opens too.
//
// The game's session registers one in the city's services; scenes without it (tests) keep the
// stand-in.
class CityViewPersistenceHooks final : public PersistenceHooks {
public:
    explicit CityViewPersistenceHooks(CityScene& scene);

    // The interface manager's theme; the stand-in's without one.
    void ApplyTheme(std::int32_t theme) override;
    std::optional<std::int32_t> SelectedTheme() const override;
    void BindMansionImprovements() override { standIn_.BindMansionImprovements(); }
    void LoadConstructionList() override;
    void OpenWelcomeSlide() override { standIn_.OpenWelcomeSlide(); }
    bool WelcomeScreenRunning() const override { return standIn_.WelcomeScreenRunning(); }
    bool EligibleForReviewPrompt() const override;
    bool RateAppActivated() const override { return standIn_.RateAppActivated(); }
    void OpenDailyRewardWindow() override;
    void OpenRatingWindow() override;
    void OpenCriticalError(const std::exception& error) override;
    void ReloadMenu() override;
    void UnlockAchievement(std::string_view achievement) override;
    void SetUpNotificationChannel() override;
    void SaveVehicles() override { standIn_.SaveVehicles(); }
    void OpenWelcomeBackReport(const WelcomeBackReport& report) override { standIn_.OpenWelcomeBackReport(report); }
    void PlanUpgradeNotification(const BuildingPropertiesList& buildings) override {
        services::NotificationUtils::SetLongestBuildingFinishedReminder(scene_, buildings);
    }
    void OpenSingleButtonDialog(const std::string& title, const std::string& message, const std::string& buttonText,
                                std::function<void()> onButton) override;
    void QuitApplication() override;

    // The program ends its run here (after the reset's restart dialog).
    std::function<void()> onQuit;
    bool QuitRequested() const { return quitRequested_; }

private:
    CityScene& scene_;
    DefaultPersistenceHooks standIn_;
    bool quitRequested_ = false;
};

}  // namespace bm
