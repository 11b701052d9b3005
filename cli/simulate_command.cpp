#include "cli/simulate_command.h"

#include "cli/play_script.h"
#include "cityview/city_scene.h"
#include "economy/math_utils.h"
#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "localization/translation_manager.h"
#include "platform/config.h"
#include "platform/culture.h"
#include "platform/data_folder_lock.h"
#include "platform/paths.h"
#include "platform/save_database.h"
#include "platform/sqlite_save_store.h"
#include "saving/loading_progress.h"
#include "saving/save_load_manager.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>

namespace bm::cli {

namespace {

// Beyond this a run is surely a typo (it would take hours of frames).
constexpr double kMaximumSeconds = 30.0 * 86'400.0;
// The loading scene gives up waiting for the store after this many frames.
constexpr int kMaximumLoadingFrames = 600;

// The device's offset from UTC at that moment, from the process's TZ.
std::int32_t UtcOffsetAt(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace

std::optional<SimulateArguments> ParseSimulateArguments(const SimulateOptions& options, std::string& problem) {
    SimulateArguments arguments;
    if (options.now.empty()) {
        const SystemClock system;
        arguments.nowUnixSeconds = system.UnixSeconds();
    } else {
        const char* first = options.now.data();
        const char* last = first + options.now.size();
        const auto [end, error] = std::from_chars(first, last, arguments.nowUnixSeconds);
        if (error != std::errc() || end != last || arguments.nowUnixSeconds <= 0 ||
            !IsMomentInRange(arguments.nowUnixSeconds)) {
            problem = "--now must be a whole number of Unix seconds from 1 to " + std::to_string(kLatestUnixSeconds) +
                      " (the year 9999), not " + QuoteForMessage(options.now);
            return std::nullopt;
        }
    }
    const char* first = options.seconds.data();
    const char* last = first + options.seconds.size();
    const auto [end, error] = std::from_chars(first, last, arguments.seconds);
    if (options.seconds.empty() || error != std::errc() || end != last || !std::isfinite(arguments.seconds) ||
        arguments.seconds < 0.0 || arguments.seconds > kMaximumSeconds) {
        problem = "--seconds must be a number of seconds from 0 to 2592000, not " + QuoteForMessage(options.seconds);
        return std::nullopt;
    }
    return arguments;
}

struct SimulateRun::Stores {
    std::shared_ptr<SaveDatabase> database;
    std::unique_ptr<SqliteSaveStore> saveStore;
    std::unique_ptr<SqliteSettingsStore> settings;
    AssetStore assets{AssetStore::DefaultRoot()};
    std::unique_ptr<Culture> culture;
    GameConfig config;
    std::unique_ptr<CityScene> scene;
    // Registered in the scene's services: they go before it.
    std::unique_ptr<TranslationManager> translations;
    std::unique_ptr<MathUtils> formatting;
};

SimulateRun::SimulateRun(const std::string& dataDir, std::int64_t nowUnixSeconds, std::string culture, Log& log)
    : clock_(static_cast<double>(nowUnixSeconds), UtcOffsetAt(nowUnixSeconds)),
      log_(log),
      dataDirectory_(DataDirectory(dataDir)),
      configDirectory_(ConfigDirectory(dataDir)),
      culture_(std::move(culture)),
      stores_(std::make_unique<Stores>()) {}

SimulateRun::~SimulateRun() {
    if (stores_) {
        stores_->formatting.reset();
        stores_->translations.reset();
        stores_->scene.reset();
    }
}

bool SimulateRun::Launch() {
    Stores& stores = *stores_;
    EnsureDirectory(dataDirectory_, "saves");
    stores.database = SaveDatabase::Open(dataDirectory_ / kSaveDatabaseFileName);
    // No cloud copy: a replay must never push simulated progress to the player's other devices.
    SqliteSaveStoreOptions storeOptions;
    storeOptions.clock = &clock_;
    storeOptions.log = &log_;
    stores.saveStore = std::make_unique<SqliteSaveStore>(stores.database, storeOptions);
    stores.settings = std::make_unique<SqliteSettingsStore>(stores.database, &log_);
    ConfigReport configReport;
    stores.config = LoadGameConfig(ShippedConfigFile(stores.assets.Root()), configDirectory_ / kConfigFileName,
                                   ProcessEnvironment(), &configReport);
    for (const std::string& warning : configReport.warnings) log_.Warning("Configuration: " + warning);
    for (const std::string& file : configReport.unreadableFiles) {
        log_.Warning("Configuration file not used (its values stay at the defaults): " + file);
    }
    stores.culture = SelectCulture(culture_, log_);

    // The loading scene: the store reports, the city loads held at 0.9 and is released.
    LoadingProgress loading(4096);
    loading.StartSaveStore(*stores.saveStore, log_);
    for (int frame = 0; !loading.ActivationAllowed(); ++frame) {
        if (frame == kMaximumLoadingFrames) throw GameError("The save store never reported back");
        loading.Frame(kFrameSeconds, LoadingProgress::kHeldProgress);
    }

    stores.scene = std::make_unique<CityScene>(
        CitySceneOptions{clock_, log_, stores.assets, *stores.saveStore, *stores.settings});
    CityScene& scene = *stores.scene;
    scene.GetServices().Register<GameConfig>(&stores.config);
    stores.translations = std::make_unique<TranslationManager>(scene, *stores.culture);
    stores.formatting = std::make_unique<MathUtils>(scene);
    scene.Persistence().loadOnStart = true;
    // The hub and plots start, then the persistence owner loads; then what the load placed.
    scene.StartPending();
    scene.StartPending();
    return !scene.Persistence().LoadFailed();
}

void SimulateRun::RunSeconds(double seconds) {
    CityScene& scene = City();
    while (seconds > 1e-9) {
        const double frame = seconds < kFrameSeconds ? seconds : kFrameSeconds;
        scene.Frame(frame);
        seconds -= frame;
    }
}

void SimulateRun::LoseFocus() { City().Persistence().Save(); }

CityScene& SimulateRun::City() {
    if (!stores_->scene) throw GameError("The city has not been launched");
    return *stores_->scene;
}

std::string SimulateRun::CriticalErrorText() const {
    if (!stores_->scene) return {};
    return stores_->scene->Persistence().LoadFailure().value_or("");
}

int RunSimulate(const SimulateOptions& options) { return RunSimulate(options, std::cerr); }

int RunSimulate(const SimulateOptions& options, std::ostream& err) {
    std::string problem;
    const std::optional<SimulateArguments> arguments = ParseSimulateArguments(options, problem);
    if (!arguments) {
        err << "brightmill simulate: " << problem << "\n";
        return kSimulateBadArguments;
    }
    std::ifstream script;
    if (!options.scriptFile.empty()) {
        script.open(options.scriptFile);
        if (!script) {
            err << "brightmill simulate: cannot read the play script " << options.scriptFile << "\n";
            return kSimulateBadArguments;
        }
    }
    Log log(true, "");
    try {
        // Held for the whole run: the game or another tool on this save must not mix its changes in.
        const auto lock = LockDataFolderForTool(EnsureDirectory(DataDirectory(options.common.dataDir), "saves"),
                                                "brightmill simulate", options.wait);
        SimulateRun run(options.common.dataDir, arguments->nowUnixSeconds, options.common.culture, log);
        const bool clean = run.Launch();
        // A play script (--script) runs here, against the city as the load left it. One that
        // stops on a line ends the run without saving.
        if (script.is_open()) {
            PlayScript play(run.City(), [&run](double seconds) { run.RunSeconds(seconds); }, std::cout, err);
            if (const int code = play.Run(script); code != 0) return code;
        }
        run.RunSeconds(arguments->seconds);
        run.LoseFocus();
        if (!clean) {
            err << "Critical error: " << run.CriticalErrorText() << "\n";
            return kSimulateCriticalError;
        }
        return kSimulateCleanLoad;
    } catch (const std::exception& error) {
        err << "brightmill simulate: " << PlainMessage(error) << "\n";
        log.Error("simulate failed", error);
        return kSimulateFailure;
    }
}

}  // namespace bm::cli
