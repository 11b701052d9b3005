/*
 * Answers the requests of loading and saving with whatever services the scene has registered. Each
 * call looks its service up anew, so nothing is cached here and no pointer can go stale between
 * calls. Where a window service is absent the request is logged instead, and a few calls also
 * leave state behind (slide opened, quit requested, menu reloads, pending button) for a caller to
 * read back.
 */
#include "saving/persistence_hooks.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/traffic/vehicle_manager.h"
#include "economy/building_properties_list.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "platform/config.h"
#include "saving/welcome_sequence.h"
#include "services/notification_utils.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/welcome_back_window.h"
#include "ui/window_manager.h"

namespace bm {

// The theme is only logged; SelectedTheme likewise returns none, which keeps the stored one.
void DefaultPersistenceHooks::ApplyTheme(std::int32_t theme) {
    scene_.GetLog().Info("Theme applied: " + std::to_string(theme));
}

void DefaultPersistenceHooks::LoadConstructionList() { scene_.GetLog().Info("Construction list loaded"); }

void DefaultPersistenceHooks::OpenWelcomeSlide() {
    if (auto* welcome = scene_.GetServices().Find<WelcomeSequence>()) {
        welcome->OpenFirstSlide();
        return;
    }
    // Set only when no WelcomeSequence took the request, as the branch above returns first.
    welcomeSlideOpened_ = true;
    scene_.GetLog().Info("Would open the first welcome slide");
}

bool DefaultPersistenceHooks::WelcomeScreenRunning() const {
    if (const auto* welcome = scene_.GetServices().Find<WelcomeSequence>()) return welcome->WelcomeScreenRunning();
    // Nothing here clears this flag, so once the slide was requested the screen counts as running
    // for the life of this object.
    return welcomeSlideOpened_;
}

bool DefaultPersistenceHooks::RateAppActivated() const {
    const GameConfig* config = scene_.GetServices().Find<GameConfig>();
    // A missing configuration counts as switched off.
    return config != nullptr && config->rateAppActivated;
}

void DefaultPersistenceHooks::OpenDailyRewardWindow() {
    if (auto* windows = scene_.GetServices().Find<ui::WindowManager>()) {
        windows->OpenDailyRewardWindow(true);
        return;
    }
    scene_.GetLog().Info("Would open the daily reward window");
}

void DefaultPersistenceHooks::OpenRatingWindow() {
    if (auto* windows = scene_.GetServices().Find<ui::WindowManager>()) {
        windows->OpenRatingWindow();
        return;
    }
    scene_.GetLog().Info("Would open the rating window");
}

void DefaultPersistenceHooks::OpenCriticalError(const std::exception& error) {
    if (auto* windows = scene_.GetServices().Find<ui::WindowManager>()) {
        windows->OpenCriticalError(error);
        return;
    }
    // Without a window the log is the one place the error shows, so the stack trace goes with the
    // message.
    scene_.GetLog().Error("Critical error window: " + std::string(error.what()) + "\n" + StackTraceOf(error));
}

void DefaultPersistenceHooks::ReloadMenu() {
    // No menu is touched here; the count lets tools see that a rebuild was asked for.
    ++menuReloads_;
    scene_.GetLog().Info("Main menu rebuilt");
}

void DefaultPersistenceHooks::OpenWelcomeBackReport(const WelcomeBackReport& report) {
    if (auto* windows = scene_.GetServices().Find<ui::WindowManager>()) {
        ui::OpenWelcomeBackWindow(*windows, report, &scene_.GetSettingsStore());
        return;
    }
    scene_.GetLog().Info("Welcome back: " + std::to_string(report.creditedSeconds) + " s credited, money " +
                         std::to_string(report.moneyBefore) + " -> " + std::to_string(report.moneyAfter));
}

void DefaultPersistenceHooks::SaveVehicles() {
    // Without a vehicle manager nothing is saved, and unlike the window requests nothing is
    // logged.
    if (auto* vehicles = scene_.GetServices().Find<VehicleManager>()) vehicles->Save();
}

void DefaultPersistenceHooks::UnlockAchievement(std::string_view achievement) {
    scene_.Hub().UnlockAchievement(achievement);
}

void DefaultPersistenceHooks::SetUpNotificationChannel() { services::NotificationUtils::SetNotificationChannel(scene_); }

void DefaultPersistenceHooks::PlanUpgradeNotification(const BuildingPropertiesList& buildings) {
    services::NotificationUtils::SetLongestBuildingFinishedReminder(scene_, buildings);
}

void DefaultPersistenceHooks::OpenSingleButtonDialog(const std::string& title, const std::string& message,
                                                     const std::string& buttonText, std::function<void()> onButton) {
    if (auto* windows = scene_.GetServices().Find<ui::WindowManager>()) {
        ui::TwoChoiceDialogBehavior& dialog =
            windows->OpenTwoChoiceDialogWindow(title, message, buttonText, "", std::move(onButton), {});
        // The interface promises a dialog that cannot be cancelled, which the two-choice window
        // has to be told.
        dialog.SetNotCancelable();
        return;
    }
    scene_.GetLog().Info("Would open the dialog \"" + title + "\"");
    // onButton is still intact here because the move above happens only in the branch that
    // returns. The action is kept, not run: whoever drives the city must call it, and a second
    // dialog replaces the first one's action.
    pendingDialogButton_ = std::move(onButton);
}

void DefaultPersistenceHooks::QuitApplication() {
    // Only records the wish; the application ends when its owner reads QuitRequested and acts on
    // it.
    quitRequested_ = true;
    scene_.GetLog().Info("Quit requested");
}

}  // namespace bm
