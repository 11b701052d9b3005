#include "cityview/city_view_manager.h"

#include "cityview/city_scene.h"
#include "cityview/plot_behavior.h"
#include "economy/building_properties.h"
#include "economy/clicker.h"
#include "economy/money_manager.h"
#include "economy/possesion_utils.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "features/stock_data.h"
#include "saving/app_version.h"
#include "saving/save_load_manager.h"
#include "services/achievements.h"
#include "services/notification_utils.h"
#include "ui/city_interface.h"

#include <unordered_set>

namespace bm {

namespace {
Routine MarkPlotsNormalAtEndOfFrame(CityViewManager& hub) {
    co_await WaitEndOfFrame{};
    hub.DisableAllPlotMarkings();
}
}  // namespace

CityViewManager::CityViewManager(CityScene& scene, Node& plotParent, Node& plotLegacyParent) : scene_(scene) {
    scene_.GetServices().Register<CityViewManager>(this);
    catalogue_ = BuildingCatalogue::Load(scene_.Assets(), scene_.GetLog());
    ChoosePlotLayout(plotParent, plotLegacyParent);
    interface_ = std::make_unique<ui::CityInterface>(scene_);
}

CityViewManager::~CityViewManager() {
    scene_.GetServices().Unregister<CityViewManager>(this);
}

void CityViewManager::ChoosePlotLayout(Node& plotParent, Node& plotLegacyParent) {
    bool legacy = false;
    try {
        legacy = AppVersion::GetFirstVersionPlayed(scene_.GetSettingsStore(), scene_.ApplicationVersion())
                     .OlderThan(kCurrentLayoutSinceVersion);
    } catch (const std::exception& error) {
        // A damaged stored version must not stop the city from opening; it is left as stored.
        scene_.GetLog().Error("Could not read the first version played, showing the current plot layout", error);
    }
    legacyLayout_ = legacy;
    plotLegacyParent.SetActive(legacy);
    plotParent.SetActive(!legacy);
}

void CityViewManager::Start() {
    saveLoadManager_ = &scene_.Persistence();
    scene_.GetScheduler().Start(&GetNode(), MarkPlotsNormalAtEndOfFrame(*this));
    scene_.GetScheduler().Repeat(&GetNode(), services::kLeaderboardPostingSeconds, services::kLeaderboardPostingSeconds,
                                 [this] { PostLeaderboardScores(); });
    scene_.GetScheduler().Repeat(&GetNode(), services::NotificationUtils::kDueCheckSeconds,
                                 services::NotificationUtils::kDueCheckSeconds,
                                 [this] { services::NotificationUtils::FireDueReminders(scene_); });
    // The stock table of this session; its answer (or the saved copy) arrives between frames.
    scene_.Stocks().DownloadStockData(*this);
}

const BuildingPrefabProperties& CityViewManager::GetBuildingPrefabProperties(std::string_view id) const {
    if (const BuildingPrefabProperties* entry = catalogue_.Find(id)) return *entry;
    throw GameError("Building properties with id " + std::string(id) + " not found!");
}

void CityViewManager::RegisterPlot(PlotBehavior& plot) {
    plotBehaviors_.push_back(&plot);
    plotsById_.try_emplace(plot.GetPlotId(), &plot);
}

PlotBehavior* CityViewManager::GetPlotById(std::string_view plotId) const {
    const auto it = plotsById_.find(plotId);
    return it == plotsById_.end() ? nullptr : it->second;
}

void CityViewManager::LoadAllBuildings() {
    for (PlotBehavior* plot : plotBehaviors_) plot->LoadBuilding();
}

bool CityViewManager::BuildingExists(BuildingType type) const {
    const SaveLoadManager& persistence = scene_.Persistence();
    for (const PlotBehavior* plot : plotBehaviors_) {
        const BuildingProperties* record = persistence.FindBuildingProperties(plot->GetPlotId());
        if (record != nullptr && record->buildingType == type) return true;
    }
    return false;
}

std::vector<BuildingProperties*> CityViewManager::GetAllBuildingProperties() const {
    SaveLoadManager& persistence = scene_.Persistence();
    std::vector<BuildingProperties*> records;
    std::unordered_set<std::string_view> seen;
    for (const PlotBehavior* plot : plotBehaviors_) {
        if (!seen.insert(plot->GetPlotId()).second) continue;
        BuildingProperties* record = persistence.FindBuildingProperties(plot->GetPlotId());
        if (record != nullptr && record->buildingPrefabVariantIndex != 0) records.push_back(record);
    }
    return records;
}

std::optional<std::vector<BuildingProperties*>> CityViewManager::GetAllBuildingPropertiesOfType(
    BuildingType buildingType, const std::vector<BuildingProperties*>& buildingProperties) {
    std::vector<BuildingProperties*> matching;
    for (BuildingProperties* record : buildingProperties) {
        if (record != nullptr && record->buildingType == buildingType) matching.push_back(record);
    }
    if (matching.empty()) return std::nullopt;
    return matching;
}

std::optional<std::vector<BuildingProperties*>> CityViewManager::GetAllBuildingPropertiesOfType(
    BuildingType buildingType) const {
    return GetAllBuildingPropertiesOfType(buildingType, GetAllBuildingProperties());
}

std::string CityViewManager::GetFirstBuildingIdOfType(BuildingType buildingType) const {
    const auto records = GetAllBuildingPropertiesOfType(buildingType);
    return records ? records->front()->plotId : std::string();
}

PlotBehavior* CityViewManager::GetFirstPlotBehaviorOfType(BuildingType buildingType) const {
    const SaveLoadManager& persistence = scene_.Persistence();
    for (PlotBehavior* plot : plotBehaviors_) {
        if (plot->buildingBehavior == nullptr) continue;
        const BuildingProperties* record = persistence.FindBuildingProperties(plot->GetPlotId());
        if (record != nullptr && record->buildingType == buildingType) return plot;
    }
    return nullptr;
}

std::int32_t CityViewManager::GetNumberOfBuildingsOfType(BuildingType buildingType) const {
    const SaveLoadManager& persistence = scene_.Persistence();
    std::int32_t count = 0;
    for (const PlotBehavior* plot : plotBehaviors_) {
        if (plot->buildingBehavior == nullptr) continue;
        const BuildingProperties* record = persistence.FindBuildingProperties(plot->GetPlotId());
        if (record != nullptr && record->buildingType == buildingType) ++count;
    }
    return count;
}

std::int64_t CityViewManager::GetTotalWealth() const {
    const std::int64_t money = scene_.MoneyLedger().Money();
    const std::int64_t buildings = PossesionUtils::GetAllBuildingsValue(*this);
    std::int64_t improvements = 0;
    for (const MansionImprovement& item : scene_.Persistence().mansionImprovementItems) {
        if (item.GetOwn()) improvements += item.price;
    }
    return money + buildings + improvements + Clicker::PriceIncreaseMultiplier(scene_.Persistence().Multiplier());
}

std::vector<MansionImprovement> CityViewManager::LoadImprovementItems() {
    if (mansionImprovementDatabase_ == nullptr) {
        Node& database = GetNode().CreateChild(std::string(kMansionImprovementDatabaseName));
        mansionImprovementDatabase_ =
            &database.AddBehavior<MansionImprovementDatabase>(MansionImprovementDatabase::LoadFromAssets(scene_.Assets()));
    }
    return mansionImprovementDatabase_->Items();
}

void CityViewManager::ShowPlotMarking() {
    for (PlotBehavior* plot : plotBehaviors_) {
        const bool unavailable = plot->PlotOccupied() || !ConstructionListOffersFittingSize(*plot);
        plot->HighlightPlot(unavailable ? PlotMarking::Unavailable : PlotMarking::Available);
    }
}

void CityViewManager::DisableAllPlotMarkings() {
    for (PlotBehavior* plot : plotBehaviors_) plot->HighlightPlot(PlotMarking::Normal);
}

void CityViewManager::SetPlotMarkerEmergency(PlotBehavior& plot, bool enableMarking) {
    plot.HighlightPlot(enableMarking ? PlotMarking::Emergency : PlotMarking::Normal);
}

}  // namespace bm
