// Steps of purchases and upgrades that belong to the construction list, the tutorial, the
// achievements, the local notifications and the effects. Each hook logs what it stands for;
// the construction list and the effects are the interface's, the others answer as a city
// without them would until they are in.
#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "engine/log.h"
#include "platform/game_services.h"
#include "services/achievements.h"
#include "services/city_upload.h"
#include "services/notification_utils.h"
#include "ui/city_interface.h"
#include "ui/construction_effects.h"
#include "ui/tutorial_manager.h"
#include "ui/window_manager.h"

namespace bm {

bool CityViewManager::ConstructionListOffersFittingSize(const PlotBehavior& plot) const {
    return interface_->ConstructionListOffersFittingSize(plot);
}

void CityViewManager::ConstructionListBuildingBuilt(PlotBehavior& plot, std::int64_t price) {
    scene_.GetLog().Info("Construction list: built on " + plot.GetPlotId() + " for " + std::to_string(price));
    interface_->ConstructionListBuildingBuilt(plot, price);
}

bool CityViewManager::WindowOpened() const {
    return interface_->Windows().WindowOpened();
}

bool CityViewManager::FirstBuildingTutorialStepRunning() const {
    const auto* tutorial = ui::TutorialManager::FindTutorialManager(scene_);
    return tutorial != nullptr && tutorial->FirstBuildingStepRunning();
}

void CityViewManager::UnlockAndRevealAchievement(std::string_view achievement) {
    if (GameServices* services = scene_.GetServices().Find<GameServices>()) services->RevealAchievement(achievement);
    UnlockAchievement(achievement);
}

void CityViewManager::UnlockAchievement(std::string_view achievement) {
    // The platform remembers what was unlocked before; without one, this run does.
    GameServices* services = scene_.GetServices().Find<GameServices>();
    const bool unlockedNow = services != nullptr ? services->UnlockAchievement(achievement)
                                                 : unlockedAchievements_.emplace(achievement).second;
    if (unlockedNow) scene_.GetLog().Info("Achievement unlocked: " + std::string(achievement));
}

void CityViewManager::PostLeaderboardScores() { services::PostLeaderboardScores(scene_); }

void CityViewManager::Upload() { services::UploadToGoogleSheets(scene_); }

void CityViewManager::CancelUpgradeNotification(const std::string& plotId) {
    scene_.GetLog().Info("Upgrade notification cancelled for " + plotId);
    services::NotificationUtils::CancelBuildingFinishedReminder(scene_, plotId);
}

void CityViewManager::PlayBuildingConstructedEffect(PlotBehavior& plot, Node& buildingOnPlot, Vec3 buildingSize) {
    scene_.GetLog().Info("Effect: building constructed on " + plot.GetPlotId());
    ui::PlayBuildingConstructedEffect(plot, buildingOnPlot, buildingSize);
}

void CityViewManager::PlayBuildingUpgradeFinishedEffect(PlotBehavior& plotBehavior) {
    scene_.GetLog().Info("Effect: upgrade finished on " + plotBehavior.GetPlotId());
    ui::PlayBuildingUpgradeFinishedEffect(plotBehavior);
}

}  // namespace bm
