#pragma once

#include "saving/welcome_back_report.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

class BuildingPropertiesList;
class CityScene;

// What loading and saving ask of the rest of the game: the interface manager's theme, the
// mansion improvements, the construction list, the welcome slides, the daily reward and rating
// windows, the critical-error window, the main menu, the cars, the upgrade reminder and the
// end of the application. The city view registers an implementation in the scene's services
// (as PersistenceHooks); without one the persistence owner uses DefaultPersistenceHooks.
class PersistenceHooks {
public:
    virtual ~PersistenceHooks() = default;

    virtual void ApplyTheme(std::int32_t theme) = 0;
    // The interface manager's selected theme; none keeps the stored one.
    virtual std::optional<std::int32_t> SelectedTheme() const = 0;
    // The hub's mansion improvements bind their stored ownership.
    virtual void BindMansionImprovements() = 0;
    virtual void LoadConstructionList() = 0;
    virtual void OpenWelcomeSlide() = 0;
    virtual bool WelcomeScreenRunning() const = 0;
    // The rating prompt's eligibility with its time limit applied.
    virtual bool EligibleForReviewPrompt() const = 0;
    virtual bool RateAppActivated() const = 0;
    // Opens the daily reward window even when other windows are open.
    virtual void OpenDailyRewardWindow() = 0;
    virtual void OpenRatingWindow() = 0;
    virtual void OpenCriticalError(const std::exception& error) = 0;
    // Destroys the main menu if present and creates it anew as the first child of its parent.
    virtual void ReloadMenu() = 0;
    virtual void UnlockAchievement(std::string_view achievement) = 0;
    virtual void SetUpNotificationChannel() = 0;
    // The cars on the streets are written to the stored settings.
    virtual void SaveVehicles() = 0;
    // Plans the reminder for the building whose stored upgrade ends last.
    virtual void PlanUpgradeNotification(const BuildingPropertiesList& buildings) = 0;
    // A one-button dialog that cannot be cancelled.
    virtual void OpenSingleButtonDialog(const std::string& title, const std::string& message,
                                        const std::string& buttonText, std::function<void()> onButton) = 0;
    virtual void QuitApplication() = 0;
    // After a catch-up worth telling about: the welcome-back report.
    virtual void OpenWelcomeBackReport(const WelcomeBackReport& /*report*/) {}
};

// Stand-in until the city view registers its own: windows go to the scene's window manager
// when one is registered, and everything else is logged as what it stands for.
class DefaultPersistenceHooks final : public PersistenceHooks {
public:
    explicit DefaultPersistenceHooks(CityScene& scene) : scene_(scene) {}

    void ApplyTheme(std::int32_t theme) override;
    std::optional<std::int32_t> SelectedTheme() const override { return std::nullopt; }
    void BindMansionImprovements() override {}
    void LoadConstructionList() override;
    void OpenWelcomeSlide() override;
    bool WelcomeScreenRunning() const override;
    bool EligibleForReviewPrompt() const override { return false; }
    bool RateAppActivated() const override;
    void OpenDailyRewardWindow() override;
    void OpenRatingWindow() override;
    void OpenCriticalError(const std::exception& error) override;
    void ReloadMenu() override;
    void UnlockAchievement(std::string_view achievement) override;
    void SetUpNotificationChannel() override;
    void SaveVehicles() override;
    void PlanUpgradeNotification(const BuildingPropertiesList& buildings) override;
    void OpenSingleButtonDialog(const std::string& title, const std::string& message, const std::string& buttonText,
                                std::function<void()> onButton) override;
    void QuitApplication() override;
    void OpenWelcomeBackReport(const WelcomeBackReport& report) override;

    // What happened, for tools that run the city without windows (simulate).
    bool QuitRequested() const { return quitRequested_; }
    int MenuReloads() const { return menuReloads_; }
    // The button of the last single-button dialog that had no window manager to show it.
    const std::function<void()>& PendingDialogButton() const { return pendingDialogButton_; }

private:
    CityScene& scene_;
    bool welcomeSlideOpened_ = false;
    bool quitRequested_ = false;
    int menuReloads_ = 0;
    std::function<void()> pendingDialogButton_;
};

}  // namespace bm
