#include "cityview/city_view_persistence_hooks.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "engine/log.h"
#include "services/rating.h"
#include "ui/city_interface.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/user_interface_manager.h"
#include "ui/window_manager.h"

namespace bm {

CityViewPersistenceHooks::CityViewPersistenceHooks(CityScene& scene) : scene_(scene), standIn_(scene) {}

void CityViewPersistenceHooks::ApplyTheme(std::int32_t theme) {
    if (auto* manager = ui::UserInterfaceManager::FindUserInterfaceManager(scene_)) {
        manager->SetSelectedTheme(theme);
        return;
    }
    standIn_.ApplyTheme(theme);
}

// Looks in the same order as ApplyTheme, so a theme is read back from the side that took it as
// long as the manager's presence has not changed in between.
std::optional<std::int32_t> CityViewPersistenceHooks::SelectedTheme() const {
    if (const auto* manager = ui::UserInterfaceManager::FindUserInterfaceManager(scene_)) {
        return static_cast<std::int32_t>(manager->SelectedTheme());
    }
    return standIn_.SelectedTheme();
}

void CityViewPersistenceHooks::LoadConstructionList() {
    // The strips were filled before the load; their prices count the loaded buildings now.
    scene_.Hub().Interface().LoadConstructionList();
}

// Goes straight to the window manager, so the hub's own OpenDailyRewardWindow and its "Window
// requested" log line are bypassed.
void CityViewPersistenceHooks::OpenDailyRewardWindow() {
    scene_.Hub().Interface().Windows().OpenDailyRewardWindow(true);
}

void CityViewPersistenceHooks::SetUpNotificationChannel() { services::NotificationUtils::SetNotificationChannel(scene_); }

bool CityViewPersistenceHooks::EligibleForReviewPrompt() const {
    return services::RatingUtils::EligibleForReview(scene_.GetSettingsStore(), scene_.GetClock(), true);
}

void CityViewPersistenceHooks::OpenRatingWindow() { scene_.Hub().Interface().Windows().OpenRatingWindow(); }

void CityViewPersistenceHooks::OpenCriticalError(const std::exception& error) {
    scene_.Hub().Interface().Windows().OpenCriticalError(error);
}

void CityViewPersistenceHooks::ReloadMenu() {
    scene_.Hub().Interface().ReloadMenu();
    scene_.GetLog().Info("Main menu rebuilt");
}

void CityViewPersistenceHooks::UnlockAchievement(std::string_view achievement) {
    scene_.Hub().UnlockAchievement(achievement);
}

void CityViewPersistenceHooks::OpenSingleButtonDialog(const std::string& title, const std::string& message,
                                                      const std::string& buttonText, std::function<void()> onButton) {
    // Only the first choice gets a handler; the second is passed an empty one.
    ui::TwoChoiceDialogBehavior& dialog = scene_.Hub().Interface().Windows().OpenTwoChoiceDialogWindow(
        title, message, buttonText, "", std::move(onButton), {});
    dialog.SetNotCancelable();
}

void CityViewPersistenceHooks::QuitApplication() {
    // Set before the callback runs, so QuitRequested() is already true inside onQuit.
    quitRequested_ = true;
    scene_.GetLog().Info("Quit requested");
    // onQuit is optional, and calling an empty std::function would throw std::bad_function_call.
    if (onQuit) onQuit();
}

}  // namespace bm
