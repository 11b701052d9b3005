/*
 * Builds the city's objects in one pass and takes them down again. The constructor goes from what
 * others depend on to what depends on it: services, plot layouts, plot nodes under two parents,
 * then the hub, the persistence owner and the money ledger. A layout that cannot be read does not
 * stop construction: its message is kept for the launch to check, and that layout simply has no
 * plots. The destructor's steps are ordered as well, because objects still use the scene while
 * they go.
 */
#include "cityview/city_scene.h"

#include "cityview/city_view_manager.h"
#include "cityview/environment_sounds.h"
#include "cityview/plot_behavior.h"
#include "cityview/postcard_maker.h"
#include "cityview/traffic/vehicle_manager.h"
#include "economy/ceo_static.h"
#include "economy/money_manager.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/model_library.h"
#include "features/stock_data.h"
#include "localization/translation_manager.h"
#include "platform/device_info.h"
#include "ui/text_metrics.h"
#include "saving/save_load_manager.h"

namespace bm {

namespace {
// Turns an exception into an empty result and a message, so one unreadable layout leaves the other
// usable. Both calls share the failure argument and the first message stays: if both layouts fail,
// the one read first is reported and the second appears only in the log.
std::optional<SceneData> LoadLayout(const AssetStore& assets, Log& log, std::string_view assetPath,
                                   std::optional<std::string>& failure) {
    try {
        return LoadSceneData(assets, assetPath);
    } catch (const std::exception& error) {
        log.Error("Could not load the plot layout " + std::string(assetPath), error);
        if (!failure) failure = "The city's plot layout cannot be read: " + PlainMessage(error);
        return std::nullopt;
    }
}
}  // namespace

CityScene::CityScene(CitySceneOptions options)
    : Scene(SceneOptions{options.clock, options.log, options.assets, options.seed}),
      services_(GetServices()),
      saveStore_(options.saveStore),
      settings_(options.settings),
      applicationVersion_(std::move(options.applicationVersion)),
      models_(std::make_unique<ModelLibrary>(options.assets)) {
    // Registered before any node exists, because the hub's constructor below already uses the
    // services and builds the interface.
    GetServices().Register<CityScene>(this);
    environmentSounds_ = std::make_unique<EnvironmentSounds>();
    GetServices().Register<EnvironmentSounds>(environmentSounds_.get());
    if (options.device != nullptr) GetServices().Register<DeviceInfo>(options.device);
    if (options.textMeasurer != nullptr) GetServices().Register<ui::TextMeasurer>(options.textMeasurer);

    PlotLayouts layouts;
    // Layouts handed in leave both scene data members empty, so LayoutSceneData returns null and
    // ContentFailure stays unset.
    if (options.plotLayouts) {
        layouts = std::move(*options.plotLayouts);
    } else {
        currentSceneData_ = LoadLayout(Assets(), GetLog(), kCurrentLayoutAsset, contentFailure_);
        legacySceneData_ = LoadLayout(Assets(), GetLog(), kLegacyLayoutAsset, contentFailure_);
        if (currentSceneData_) {
            // Copied, not moved, because LayoutSceneData hands out the whole scene data later.
            layouts.current = currentSceneData_->plots;
            layouts.currentAirport = {currentSceneData_->runways, currentSceneData_->parkingSpots};
        }
        if (legacySceneData_) {
            layouts.legacy = legacySceneData_->plots;
            layouts.legacyAirport = {legacySceneData_->runways, legacySceneData_->parkingSpots};
        }
    }
    currentAirport_ = std::move(layouts.currentAirport);
    legacyAirport_ = std::move(layouts.legacyAirport);
    plotParent_ = &CreateNode("plotParent");
    plotLegacyParent_ = &CreateNode("plotLegacyParent");
    CreatePlots(*plotParent_, layouts.current);
    CreatePlots(*plotLegacyParent_, layouts.legacy);

    Node& hubNode = CreateNode("CityViewManager");
    hubNode.AddTag(kCityViewManagerTag);
    // The hub's constructor activates one of the two parents, so both must exist by now. hub_ is
    // set only once AddBehavior returns, so Hub() cannot be used from within that constructor.
    hub_ = &hubNode.AddBehavior<CityViewManager>(*this, *plotParent_, *plotLegacyParent_);

    persistence_ = &CreateNode("SaveLoadManager").AddBehavior<SaveLoadManager>(*this);

    auto& counter = CreateNode("MoneyCounter").AddBehavior<MoneyCounter>(*this);
    Node& moneyNode = CreateNode("MoneyManager");
    moneyNode.AddTag(kMoneyManagerTag);
    money_ = &moneyNode.AddBehavior<MoneyManager>(*this, counter);

    ceoStatic_ = std::make_unique<CeoStatic>(*this);
    stockData_ = std::make_unique<StockData>(*this);

    CreatePostCardMaker(*this);

    if (options.traffic) CreateNode("VehicleManager").AddBehavior<VehicleManager>(*this, VehicleManager::Options{});
}

CityScene::~CityScene() {
    // Drops the completions of transfers still under way.
    stockData_.reset();
    ceoStatic_.reset();
    // The city's objects go while the services they use still exist. Ending every timer first
    // keeps taking down thousands of buildings linear.
    GetScheduler().EndAll();
    // The hub's destructor unregisters itself through this scene, so the nodes are destroyed here
    // and not left to the base class, whose destructor runs after this class's members are gone.
    Root().Destroy();
    GetServices().Unregister<CityScene>(this);
}

void CityScene::CreatePlots(Node& parent, const std::vector<ScenePlot>& plots) {
    for (const ScenePlot& scenePlot : plots) {
        Node& node = parent.CreateChild(scenePlot.name);
        node.World().position = scenePlot.position;
        node.World().rotation = scenePlot.Rotation();
        // The bounds are flat and centred on the node: a collider of 20 by 30 spans x from -10 to
        // 10 and z from -15 to 15, with y at 0.
        node.SetLocalBounds(Bounds{{-0.5f * scenePlot.colliderSize.x, 0.0f, -0.5f * scenePlot.colliderSize.z},
                                   {0.5f * scenePlot.colliderSize.x, 0.0f, 0.5f * scenePlot.colliderSize.z}});
        auto& plot = node.AddBehavior<PlotBehavior>(*this, scenePlot.name, scenePlot.colliderSize);
        if (scenePlot.HasDefaultBuilding()) {
            // A kind that does not parse costs the plot only its default building; the plot itself
            // stays.
            if (const auto kind = ParseBuildingType(scenePlot.defaultBuildingType)) {
                plot.hasDefaultBuilding = true;
                plot.defaultBuildingType = *kind;
                plot.defaultBuilding = scenePlot.defaultBuildingModel;
            } else {
                GetLog().Warning("Plot " + scenePlot.name + " names an unknown default building kind " +
                                 scenePlot.defaultBuildingType);
            }
        }
    }
}

const SceneData* CityScene::LayoutSceneData(bool legacy) const {
    const auto& data = legacy ? legacySceneData_ : currentSceneData_;
    return data ? &*data : nullptr;
}

std::string CityScene::Translate(std::string_view key) const {
    if (const auto* translations = services_.Find<TranslationManager>()) return translations->GetTranslatedText(key);
    return std::string(key);
}

}  // namespace bm
