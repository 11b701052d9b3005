#include "saving/save_load_manager.h"

#include "cityview/city_scene.h"
#include "engine/game_error.h"
#include "engine/log.h"

namespace bm {

namespace {
[[noreturn]] void BuildingNotFound(std::string_view id) {
    throw GameError("BuildingPropertiesNotFoundException: Could not find BuildingProperties with id " + std::string(id) +
                    "!");
}
}  // namespace

SaveLoadManager::SaveLoadManager(CityScene& scene) : scene_(scene) {
    // A stored value of the wrong type must not end the program here, outside the load's
    // failure guard: the handle stays unbound (reading its default) and the load declares every
    // key again inside the guard, where the same problem opens the critical-error window.
    SaveStore& store = scene.GetSaveStore();
    try {
        multiplier_ = SaveValue<std::int32_t>(store, std::string(kClickerMultiplierKey), ConflictPolicy::Highest, 1);
        buildingCostsReduction_ =
            SaveValue<float>(store, std::string(kBuildingCostsReductionKey), ConflictPolicy::Latest, 0.0f);
        earningsMultiplier_ = SaveValue<float>(store, std::string(kEarningsMultiplierKey), ConflictPolicy::Latest, 1.0f);
    } catch (const std::exception& error) {
        scene.GetLog().Warning(std::string("A stored multiplier has the wrong type: ") + error.what());
    }
    scene_.GetServices().Register<SaveLoadManager>(this);
}

SaveLoadManager::~SaveLoadManager() { scene_.GetServices().Unregister<SaveLoadManager>(this); }

BuildingProperties& SaveLoadManager::GetBuildingProperties(std::string_view id) {
    if (BuildingProperties* record = buildingProperties.Find(id)) return *record;
    BuildingNotFound(id);
}

const BuildingProperties& SaveLoadManager::GetBuildingProperties(std::string_view id) const {
    if (const BuildingProperties* record = buildingProperties.Find(id)) return *record;
    BuildingNotFound(id);
}

BuildingProperties& SaveLoadManager::AddBuildingProperties(BuildingProperties newBuildingProperties) {
    return buildingProperties.Add(std::move(newBuildingProperties));
}

void SaveLoadManager::RemoveBuildingProperties(std::string_view plotId) {
    if (!buildingProperties.Remove(plotId)) BuildingNotFound(plotId);
}

bool SaveLoadManager::BuildingsOnMaxLevel() const {
    try {
        for (const BuildingProperties& record : buildingProperties) {
            // The buildings a plot starts with have no entry and no levels to reach.
            if (record.buildingPropertiesId.empty()) continue;
            if (record.level >= record.GetMaxBuildingLevel(scene_)) return true;
        }
    } catch (const std::exception&) {
        return false;
    }
    return false;
}

const std::string& SaveLoadManager::GetCompanyName(std::int32_t id) const { return GetCompanyProperties(id).name; }

std::int32_t SaveLoadManager::GetPlotId(std::string_view plotName) const {
    std::int32_t value = 0;
    plotProperties.TryGetValue(plotName, value);
    return value;
}

std::string SaveLoadManager::CityName() const { return cityProperties ? cityProperties->name : std::string(); }

}  // namespace bm
