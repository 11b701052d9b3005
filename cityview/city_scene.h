#pragma once

#include "cityview/scene_data.h"
#include "engine/scene.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class AssetStore;
class CeoStatic;
class CityViewManager;
class EnvironmentSounds;
class Clock;
class Log;
class ModelLibrary;
class MoneyManager;
class SaveLoadManager;
class SaveStore;
class SettingsStore;
class StockData;
struct DeviceInfo;
namespace ui {
class TextMeasurer;
}

// The two plot layouts of the city, plots in registration order.
struct PlotLayouts {
    std::vector<ScenePlot> current;
    std::vector<ScenePlot> legacy;
    // The airport's runways and stands of each layout.
    AirportPoints currentAirport;
    AirportPoints legacyAirport;
};

struct CitySceneOptions {
    Clock& clock;
    Log& log;
    AssetStore& assets;
    SaveStore& saveStore;
    SettingsStore& settings;
    std::uint64_t seed = 1;
    std::string applicationVersion = BRIGHTMILL_VERSION;
    // Layouts to use instead of the scene data assets (tests and benchmarks).
    std::optional<PlotLayouts> plotLayouts;
    // The device's facts and the interface's text measurer, registered in the services before
    // any object of the city is created (the interface sizes itself by them). Optional.
    DeviceInfo* device = nullptr;
    ui::TextMeasurer* textMeasurer = nullptr;
    // Cars on the streets (a physics world of their own); tests of other rules may leave it out.
    bool traffic = true;
};

// The city scene: its plots (both layouts, one of them active), the hub, the persistence
// owner, the money ledger and counter, and the platform services they are given. Every
// object is created in the constructor; they start with the first frame (or StartPending),
// the hub and plots before the persistence owner.
//
// A translation manager or money formatting built on this scene register themselves in its
// services and are used from then on.
class CityScene : public Scene {
public:
    explicit CityScene(CitySceneOptions options);
    ~CityScene() override;

    SaveStore& GetSaveStore() const { return saveStore_; }
    // Why the scene's own content (its plot layouts) could not be read, or none. A launch on such
    // a scene must stop before it saves: its load fails with this message.
    const std::optional<std::string>& ContentFailure() const { return contentFailure_; }
    SettingsStore& GetSettingsStore() const { return settings_; }
    const std::string& ApplicationVersion() const { return applicationVersion_; }
    ModelLibrary& Models() const { return *models_; }

    CityViewManager& Hub() const { return *hub_; }
    SaveLoadManager& Persistence() const { return *persistence_; }
    MoneyManager& MoneyLedger() const { return *money_; }
    // The listed stocks and their downloads.
    StockData& Stocks() const { return *stockData_; }

    // The scene data of a layout (streets, traffic network, airport points); none when the
    // scene was given its plots directly (tests) or the layout could not be read.
    const SceneData* LayoutSceneData(bool legacy) const;

    Node& PlotParent() const { return *plotParent_; }
    Node& PlotLegacyParent() const { return *plotLegacyParent_; }

    // The airport's runways and stands of the layout whose plots hang under plotParent.
    const AirportPoints& AirportPointsOf(const Node* plotParent) const {
        return plotParent == plotLegacyParent_ ? legacyAirport_ : currentAirport_;
    }

    // The text for a translation key in the player's language; the key itself while the
    // scene has no translation manager.
    std::string Translate(std::string_view key) const;

private:
    std::optional<std::string> contentFailure_;
    void CreatePlots(Node& parent, const std::vector<ScenePlot>& plots);

    Services& services_;
    SaveStore& saveStore_;
    SettingsStore& settings_;
    std::string applicationVersion_;
    std::unique_ptr<ModelLibrary> models_;
    AirportPoints currentAirport_;
    AirportPoints legacyAirport_;
    std::optional<SceneData> currentSceneData_;
    std::optional<SceneData> legacySceneData_;
    Node* plotParent_ = nullptr;
    Node* plotLegacyParent_ = nullptr;
    CityViewManager* hub_ = nullptr;
    SaveLoadManager* persistence_ = nullptr;
    MoneyManager* money_ = nullptr;
    // The gate of the chief executive's decisions (registered in the services).
    std::unique_ptr<CeoStatic> ceoStatic_;
    // The sounds whose volume follows the camera (registered in the services).
    std::unique_ptr<EnvironmentSounds> environmentSounds_;
    std::unique_ptr<StockData> stockData_;
};

}  // namespace bm
