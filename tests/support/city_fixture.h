#pragma once

// A headless city for tests and benchmarks: the platform's in-memory save and settings
// stores, a manual clock, synthetic catalogue entries, models and plots. Header-only so that the benchmarks
// (which link the core library alone) can use it too.

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/building_properties.h"
#include "economy/money_manager.h"
#include "engine/asset_store.h"
#include "engine/clock.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "platform/memory_save_store.h"
#include "saving/save_load_manager.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bm::test {

// One visual stage of a synthetic catalogue entry.
struct StageSpec {
    std::int32_t level = 1;
    std::vector<std::string> models;
};

// The JSON of a catalogue entry asset.
inline std::string CatalogueEntryJson(std::int32_t price, std::int32_t maxBuildingLevel, BuildingType kind,
                                      const std::vector<StageSpec>& stages,
                                      const std::vector<std::string>& requirements = {}) {
    nlohmann::json json;
    json["price"] = price;
    json["maxBuildingLevel"] = maxBuildingLevel;
    json["buildingType"] = static_cast<std::int32_t>(kind);
    json["buildingUpgradeLevels"] = nlohmann::json::array();
    for (const StageSpec& stage : stages) {
        json["buildingUpgradeLevels"].push_back({{"level", stage.level}, {"assetPath", stage.models}});
    }
    if (!requirements.empty()) json["requirements"] = requirements;
    return json.dump();
}

// A model asset of one box, so its footprint is exactly x by z.
inline std::string BoxModelJson(float x, float z, float height = 3.0f) {
    return R"({"parts":[{"shape":"box","size":[)" + std::to_string(x) + "," + std::to_string(height) + "," +
           std::to_string(z) + R"(],"color":"#C0C0C0"}]})";
}

inline ScenePlot MakePlot(std::string name, Vec3 position, float sizeX, float sizeZ, float rotationY = 0.0f,
                          std::string defaultKind = "", std::string defaultModel = "") {
    ScenePlot plot;
    plot.name = std::move(name);
    plot.position = position;
    plot.rotationY = rotationY;
    plot.colliderSize = {sizeX, 0.0f, sizeZ};
    plot.defaultBuildingType = std::move(defaultKind);
    plot.defaultBuildingModel = std::move(defaultModel);
    return plot;
}

// A row of plots "Plot (1)" … "Plot (count)", 20 apart along x.
inline std::vector<ScenePlot> PlotRow(int count, float sizeX = 20.0f, float sizeZ = 20.0f) {
    std::vector<ScenePlot> plots;
    plots.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        plots.push_back(
            MakePlot("Plot (" + std::to_string(i) + ")", {20.0f * static_cast<float>(i), 0.0f, 0.0f}, sizeX, sizeZ));
    }
    return plots;
}

// Clock, log, assets and stores of one city, and the city scene over them. With synthetic
// assets the store has no files at all: only what the test adds with SetOverride is there.
struct CityWorld {
    enum class Content { Synthetic, Real };

    explicit CityWorld(Content content = Content::Synthetic, bool captureLog = true)
        : assets(content == Content::Real ? std::filesystem::path(BRIGHTMILL_SOURCE_ASSETS)
                                          : std::filesystem::path("/nonexistent/brightmill-synthetic-assets")) {
        if (captureLog) logCapture.emplace(log);
    }

    // A catalogue entry asset "BuildingPrefabProperties/<order>_<id>" holding json.
    void AddCatalogueEntry(const std::string& assetName, const std::string& json) {
        assets.SetOverride("BuildingPrefabProperties/" + assetName, json);
    }
    void AddBoxModel(const std::string& path, float x, float z) {
        assets.SetOverride("Models/" + path, BoxModelJson(x, z));
    }

    // Creates the scene; nothing has started yet.
    CityScene& Create(PlotLayouts layouts, std::uint64_t seed = 1) {
        scene = std::make_unique<CityScene>(
            CitySceneOptions{clock, log, assets, saveStore, settings, seed, "1.4.0", std::move(layouts)});
        return *scene;
    }
    // Creates the scene on the layouts of the scene data assets.
    CityScene& CreateFromSceneData(std::uint64_t seed = 1) {
        scene = std::make_unique<CityScene>(
            CitySceneOptions{clock, log, assets, saveStore, settings, seed, "1.4.0", std::nullopt});
        return *scene;
    }
    CityScene& Create(std::vector<ScenePlot> currentPlots, std::uint64_t seed = 1) {
        return Create(PlotLayouts{std::move(currentPlots), {}}, seed);
    }

    // What a launch does before the ticks run: the hub and plots start, money is bound, every
    // plot loads its building, and the new building behaviours start.
    void Launch() {
        scene->StartPending();
        scene->MoneyLedger().LoadMoney();
        scene->Hub().LoadAllBuildings();
        scene->StartPending();
    }

    // Adds a record for the plot and lets the plot show it (as loading a saved city does).
    BuildingProperties& PlaceBuilding(const std::string& plotId, const std::string& entryId, BuildingType kind,
                                      std::int32_t level = 1, std::int32_t variant = 0, std::int64_t price = 1000) {
        BuildingProperties record(plotId, plotId + " building", level, price, kind);
        record.buildingPropertiesId = entryId;
        record.buildingPrefabVariantIndex = variant;
        BuildingProperties& stored = Persistence().AddBuildingProperties(std::move(record));
        if (PlotBehavior* plot = Hub().GetPlotById(plotId)) plot->UpdatePlot(&stored);
        return stored;
    }

    CityScene& City() { return *scene; }
    CityViewManager& Hub() { return scene->Hub(); }
    SaveLoadManager& Persistence() { return scene->Persistence(); }
    MoneyManager& Money() { return scene->MoneyLedger(); }

    bool Logged(std::string_view fragment) const { return logCapture && logCapture->Contains(fragment); }

    ManualClock clock;
    Log log;
    std::optional<LogCapture> logCapture;
    AssetStore assets;
    MemorySaveStore saveStore{&clock};
    MemorySettingsStore settings;
    std::unique_ptr<CityScene> scene;
};

}  // namespace bm::test
