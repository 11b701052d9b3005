// Steps of purchases and upgrades that belong to the construction list, the tutorial, the
// achievements, the local notifications and the effects. Until those are in, each hook logs
// what it stands for and answers as a city without them would.
#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "engine/log.h"

namespace bm {

bool CityViewManager::ConstructionListOffersFittingSize(const PlotBehavior&) const {
    return true;
}

void CityViewManager::ConstructionListBuildingBuilt(PlotBehavior& plot, std::int64_t price) {
    scene_.GetLog().Info("Construction list: built on " + plot.GetPlotId() + " for " + std::to_string(price));
}

bool CityViewManager::FirstBuildingTutorialStepRunning() const {
    return false;
}

void CityViewManager::UnlockAndRevealAchievement(std::string_view achievement) {
    scene_.GetLog().Info("Achievement unlocked: " + std::string(achievement));
}

void CityViewManager::CancelUpgradeNotification(const std::string& plotId) {
    scene_.GetLog().Info("Upgrade notification cancelled for " + plotId);
}

void CityViewManager::PlayBuildingConstructedEffect(PlotBehavior& plot, Node&, Vec3) {
    scene_.GetLog().Info("Effect: building constructed on " + plot.GetPlotId());
}

void CityViewManager::PlayBuildingUpgradeFinishedEffect(PlotBehavior& plotBehavior) {
    scene_.GetLog().Info("Effect: upgrade finished on " + plotBehavior.GetPlotId());
}

}  // namespace bm
