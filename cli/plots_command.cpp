/*
 * Prints the plots of a data folder's city as a JSON array by starting a real city scene over
 * in-memory copies of the save. RunPlots fills the memory stores from a database opened read-only,
 * builds the scene on them, hands it the decoded building records and runs the start and load
 * steps in that order. PlotsJson then walks the hub's plots and joins each with its building
 * record by plot id. An exception on the way becomes one message on err and exit code 1.
 */
#include "cli/plots_command.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "engine/game_error.h"
#include "cityview/plot_behavior.h"
#include "economy/building_properties.h"
#include "economy/money_manager.h"
#include "engine/asset_store.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/node.h"
#include "localization/translation_manager.h"
#include "platform/culture.h"
#include "platform/memory_save_store.h"
#include "platform/paths.h"
#include "platform/save_database.h"
#include "saving/record_codec.h"
#include "saving/record_codec_json.h"
#include "saving/save_load_manager.h"

#include <iostream>

namespace bm::cli {

namespace {
constexpr std::string_view kBuildingPropertiesKey = "buildingProperties";

// Copies the data folder's values and settings into memory, so nothing the city does while
// it is inspected reaches the files.
void ReadDataFolder(const PlotsOptions& options, MemorySaveStore& values, MemorySettingsStore& settings) {
    const std::filesystem::path file = DataDirectory(options.common.dataDir) / kSaveDatabaseFileName;
    std::error_code error;
    // A folder without a save is no error: both stores stay empty and StoredBuildings later yields
    // no records. This overload of exists does not throw, so a path that cannot be examined counts
    // as absent too.
    if (!std::filesystem::exists(file, error)) return;
    SaveDatabaseOptions readOnly;
    readOnly.readOnly = true;
    const auto database = SaveDatabase::Open(file, readOnly);
    for (const SaveEntry& entry : database->LoadValues()) {
        values.Write(entry.stored.key, entry.stored.policy, entry.stored.value);
    }
    for (const StoredSetting& setting : database->LoadSettings()) {
        // Each setting goes through the setter of the type it was stored with, so a stored number
        // stays a number instead of turning into text.
        if (const auto* text = std::get_if<std::string>(&setting.value)) {
            settings.SetString(setting.key, *text);
        } else if (const auto* number = std::get_if<std::int32_t>(&setting.value)) {
            settings.SetInt(setting.key, *number);
        } else if (const auto* real = std::get_if<float>(&setting.value)) {
            settings.SetFloat(setting.key, *real);
        }
    }
}

// An absent key and a value that is not text both give an empty list.
std::vector<BuildingProperties> StoredBuildings(const SaveStore& values) {
    const auto stored = values.Read(std::string(kBuildingPropertiesKey));
    if (!stored) return {};
    const auto* text = std::get_if<std::string>(&stored->value);
    return text != nullptr ? DecodeList<BuildingProperties>(*text) : std::vector<BuildingProperties>{};
}
}  // namespace

std::string PlotsJson(CityScene& scene) {
    std::string json = "[";
    record_json::JsonOut out(json);
    // Decides the separators: two plots give "[", a line for each with a comma after the first,
    // then "]" on its own line, while no plots give "[]".
    bool firstPlot = true;
    for (const PlotBehavior* plot : scene.Hub().PlotBehaviors()) {
        out.Raw(firstPlot ? "\n" : ",\n");
        firstPlot = false;
        const Node& node = plot->GetNode();
        const Vec3 position = node.WorldPosition();
        out.Raw('{');
        out.Key("id", true);
        out.String(plot->GetPlotId());
        out.Key("x", false);
        out.Float(position.x);
        out.Key("z", false);
        out.Float(position.z);
        out.Key("sizeX", false);
        out.Float(plot->plotSize.x);
        out.Key("sizeZ", false);
        out.Float(plot->plotSize.z);
        out.Key("rotationY", false);
        out.Float(node.WorldRotation().ToEulerDegrees().y);
        out.Key("defaultBuilding", false);
        if (plot->HasDefaultBuilding()) {
            out.String(BuildingTypeName(plot->defaultBuildingType));
        } else {
            out.Raw("null");
        }
        out.Key("building", false);
        // The lookup starts from the plot, so a record whose id belongs to no plot of this layout
        // is not printed.
        if (const BuildingProperties* record = scene.Persistence().FindBuildingProperties(plot->GetPlotId())) {
            out.Raw(ToJson(*record));
        } else {
            out.Raw("null");
        }
        out.Raw('}');
    }
    out.Raw(firstPlot ? "]\n" : "\n]\n");
    return json;
}

int RunPlots(const PlotsOptions& options) {
    return RunPlots(options, std::cout, std::cerr);
}

int RunPlots(const PlotsOptions& options, std::ostream& out, std::ostream& err) {
    try {
        SystemClock clock;
        Log log(true, "");
        AssetStore assets(AssetStore::DefaultRoot());
        MemorySaveStore values(&clock);
        MemorySettingsStore settings;
        ReadDataFolder(options, values, settings);

        const std::unique_ptr<Culture> culture = SelectCulture(options.common.culture, log);
        CityScene scene(CitySceneOptions{clock, log, assets, values, settings});
        // The interface starts with the city and translates its texts as the game does.
        const TranslationManager translations(scene, *culture);
        // The records must be in place before the start and the building load below, which work on
        // the scene as it stands then.
        scene.Persistence().buildingProperties.Assign(StoredBuildings(values));
        scene.StartPending();
        scene.MoneyLedger().LoadMoney();
        scene.Hub().LoadAllBuildings();

        out << PlotsJson(scene);
        out.flush();
        // The flush comes first so that a failed write, such as to a full disk, shows in the
        // stream's state and gives 1.
        return out ? 0 : 1;
    } catch (const std::exception& error) {
        err << "brightmill plots: " << PlainMessage(error) << "\n";
        return 1;
    }
}

}  // namespace bm::cli
