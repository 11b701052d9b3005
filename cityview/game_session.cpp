/*
 * Assembles one launch of the game: first the folders and the log, then the stores on the save
 * database, then a city scene wired to all of them. The constructor only resolves paths and picks
 * the log; StartLoading opens the database and builds what rests on it, and CreateCity hands those
 * objects to the scene's services as plain pointers, with the session staying the owner. That
 * ownership dictates the order in the destructor. The pointer loading_ doubles as the mark that
 * the stores exist, and the accessors check it through RequireStores. Focus, pause and quit events
 * pass through two flags on their way to the persistence owner, so that the time away is counted
 * from the right save.
 */
#include "cityview/game_session.h"

#include "cityview/city_camera_behavior.h"
#include "cityview/city_scene.h"
#include "cityview/city_statistics_recorder.h"
#include "cityview/desktop_settings.h"
#include "cityview/city_view_manager.h"
#include "cityview/city_view_persistence_hooks.h"
#include "cityview/plot_behavior.h"
#include "cityview/plot_touch_selector.h"
#include "cityview/screenshot_camera_manager.h"
#include "cityview/soundtrack.h"
#include "economy/building_behavior.h"
#include "economy/math_utils.h"
#include "engine/clock.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "localization/translation_manager.h"
#include "platform/advertising.h"
#include "platform/audio.h"
#include "platform/browser.h"
#include "platform/culture.h"
#include "platform/crash_reporter.h"
#include "platform/dbus_notifications.h"
#include "platform/http_client.h"
#include "platform/realtime_database.h"
#include "platform/game_services.h"
#include "platform/notifications.h"
#include "platform/user_timers.h"
#include "platform/local_analytics.h"
#include "platform/save_backups.h"
#include "platform/save_database.h"
#include "platform/sqlite_save_store.h"
#include "saving/loading_progress.h"
#include "saving/save_load_manager.h"
#include "services/ad_manager.h"
#include "services/online_services_manager.h"
#include "ui/demo_advertising.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"

#include <exception>

namespace bm {

namespace {

// Before the city exists the loading scene's background load is still under way.
constexpr float kProgressBeforeCity = 0.3f;
// Where a new player's camera opens: over the town square with the founding buildings.
constexpr Vec3 kCameraStartPosition{-5.0f, 5.0f, 15.0f};
constexpr float kCameraStartSize = 48.0f;

// A logs folder that cannot be made does not stop the launch: the exception ends here, and the
// fallback log, opened with no file, carries the reason as its first warning.
std::unique_ptr<Log> OpenSessionLog(const GamePaths& paths) {
    std::string file;
    try {
        file = (EnsureDirectory(paths.stateDirectory, "logs") / kLogFileName).string();
    } catch (const std::exception& error) {
        auto log = std::make_unique<Log>(true, "");
        log->Warning(std::string("Logging to stderr only: ") + error.what());
        return log;
    }
    return std::make_unique<Log>(true, file);
}

}  // namespace

// paths_ is resolved from the member options_, because the parameter has already been moved from.
// This relies on options_ being declared before paths_ in the class, since members are initialised
// in declaration order.
GameSession::GameSession(Clock& clock, GameSessionOptions options)
    : clock_(clock), options_(std::move(options)), paths_(ResolveGamePaths(options_.dataDir, ProcessEnvironment())) {
    // An outside log is borrowed and ownLog_ stays empty; otherwise the session owns the log.
    // Either way log_ is set from here on, and the rest of the class uses it without a check.
    if (options_.log != nullptr) {
        log_ = options_.log;
    } else {
        ownLog_ = OpenSessionLog(paths_);
        log_ = ownLog_.get();
    }
    device_.systemMemoryMb = options_.systemMemoryMb;
    device_.screenWidth = options_.screenWidth;
    device_.screenHeight = options_.screenHeight;
    device_.applicationVersion = BRIGHTMILL_VERSION;
}

GameSession::~GameSession() {
    // desktop_ outlives the scene whose services it was given in CreateCity, so that pointer is
    // taken back while the services still exist.
    if (desktop_) desktop_->Attach(nullptr);
    // The city's services point at these; the city goes first, then what it used.
    adManager_.reset();
    // The manager was built on a reference to this object, so it has to go after the manager.
    advertisingSdk_.reset();
    formatting_.reset();
    translations_.reset();
    // Its transfers post to the city's queue: they are cancelled before the queue goes.
    invitationDatabase_.reset();
    scene_.reset();
    hooks_.reset();
    // A daily copy still reading the save holds the database open: the game's own connection,
    // closing beside it, could not merge its write-ahead log into the file, and the last
    // session would stay in the log alone. The copy ends first; the stores close after it.
    backups_.reset();
}

void GameSession::StartLoading() {
    // A second start would replace stores that the city and the callers already point at.
    if (loading_) throw GameError("The loading scene has already started");
    EnsureDirectory(paths_.dataDirectory, "saves");
    ConfigReport configReport;
    config_ = LoadGameConfig(ShippedConfigFile(assets_.Root()), paths_.configDirectory / kConfigFileName,
                             ProcessEnvironment(), &configReport);
    for (const std::string& warning : configReport.warnings) log_->Warning("Configuration: " + warning);
    for (const std::string& file : configReport.unreadableFiles) {
        log_->Warning("Configuration file not used (its values stay at the defaults): " + file);
    }
    // The player hears of it once, when the city shows: a silently disabled cloud copy loses progress.
    if (!configReport.unreadableFiles.empty()) unreadableConfig_ = configReport.unreadableFiles.front();
    culture_ = SelectCulture(options_.culture, *log_);
    device_.culture = culture_->Tag();
    device_.language = culture_->LanguageName();

    const std::filesystem::path databaseFile = paths_.dataDirectory / kSaveDatabaseFileName;
    std::error_code missing;
    // Asked before the database is opened, since afterwards the file could no longer tell a new
    // city from an old one. The overload with an error code returns false for a path that cannot
    // be examined instead of throwing.
    const bool existed = std::filesystem::exists(databaseFile, missing);
    backups_ = std::make_unique<SaveBackupKeeper>(paths_.dataDirectory, databaseFile, clock_, *log_);
    SaveDatabaseOptions databaseOptions;
    // Handed to Open, so the backup keeper must already exist when the database is opened. Going
    // from format 3 to 4, for example, labels the backup "before the save's format 3 becomes 4".
    databaseOptions.beforeMigration = [this](int from, int to) {
        backups_->BackUpNow("before the save's format " + std::to_string(from) + " becomes " + std::to_string(to));
    };
    database_ = SaveDatabase::Open(databaseFile, databaseOptions);
    // A day's backup of what the last session saved; a new city has nothing to keep yet.
    if (existed) backups_->StartDailyBackupIfDue();
    SqliteSaveStoreOptions storeOptions;
    storeOptions.clock = &clock_;
    storeOptions.log = log_;
    // With cloudSync off the folder keeps its default in the store's options, and the configured
    // one never reaches the store.
    if (options_.cloudSync) storeOptions.syncFolder = config_.syncFolder;
    // The save store, the city statistics and the settings share this one database object, each
    // being handed the same shared pointer.
    saveStore_ = std::make_unique<SqliteSaveStore>(database_, storeOptions);
    statistics_ = MakeSqliteCityStatistics(database_);
    settings_ = std::make_unique<SqliteSettingsStore>(database_, log_);
    // The quality and scale the player chose last time count from the loading screen on.
    desktop_ = std::make_unique<DesktopSettings>(*settings_);
    device_.qualityLevel = desktop_->Values().qualityLevel;
    device_.interfaceScale = desktop_->Values().InterfaceScale();
    analytics_ = std::make_unique<LocalAnalytics>(paths_.dataDirectory / LocalAnalytics::kFileName, clock_);
    // Stands in until CreateCity builds the real manager, so GetAdvertising has something to
    // return during loading.
    advertising_ = std::make_unique<NoAdvertising>();
    http_ = MakeCurlHttpClient();
    logBrowser_ = std::make_unique<LogBrowser>(*log_);
    // A browser given through SetBrowser before loading is kept; the logging one only fills the
    // gap.
    if (browser_ == nullptr) browser_ = logBrowser_.get();
    gameServices_ = std::make_unique<LocalGameServices>(*settings_, clock_);
    if (options_.desktopNotifications) {
        busPresenter_ = std::make_unique<DbusNotificationPresenter>();
        notifySendPresenter_ = std::make_unique<NotifySendPresenter>();
        // Takes the two presenters by reference and does not own them, which is why the session
        // holds all three.
        notificationPresenter_ = std::make_unique<FallbackNotificationPresenter>(*busPresenter_, *notifySendPresenter_);
    }
    // Created with or without desktop notifications; without them the presenter passed here is
    // null.
    notifications_ = std::make_unique<DesktopNotifications>(*log_, notificationPresenter_.get());
    if (options_.desktopNotifications) {
        programRunner_ = std::make_unique<SpawnProgramRunner>();
        userTimers_ = std::make_unique<UserTimerReminders>(*programRunner_, *log_);
        // While the game runs it shows due reminders itself.
        userTimers_->CancelAll();
        notifications_->SetClosedGameTimers(userTimers_.get());
    }

    // From this assignment on RequireStores lets callers through, so it comes after every store
    // has been built. If an earlier step throws, loading_ stays empty and the accessors go on
    // refusing.
    loading_ = std::make_unique<LoadingProgress>(options_.systemMemoryMb);
    loading_->StartSaveStore(*saveStore_, *log_);
}

void GameSession::LoadingFrame(double deltaSeconds) {
    Loading().Frame(deltaSeconds, scene_ ? LoadingProgress::kHeldProgress : kProgressBeforeCity);
}

LoadingProgress& GameSession::Loading() {
    RequireStores("The loading progress");
    return *loading_;
}

// Unlike Loading(), this may be asked before StartLoading: the answer is then false and not a
// GameError.
bool GameSession::ActivationAllowed() const {
    return loading_ && loading_->ActivationAllowed();
}

// Builds the scene, registers the session's objects with it and adds the view's parts, but starts
// nothing. It can run once per session, because the objects made here are bound to this one scene.
CityScene& GameSession::CreateCity(const CityViewParts& parts) {
    RequireStores("The city");
    if (scene_) throw GameError("The city has already been created");
    CitySceneOptions sceneOptions{clock_, *log_, assets_, *saveStore_, *settings_};
    // Without a given seed the clock's whole seconds serve as one. A manual clock standing at 1000
    // therefore gives the seed 1000 on every run, and a replay repeats itself.
    sceneOptions.seed = options_.seed ? *options_.seed : static_cast<std::uint64_t>(clock_.UnixSeconds());
    // The address and not a copy, so the scene looks at the same device facts that the program
    // keeps changing through Device().
    sceneOptions.device = &device_;
    sceneOptions.textMeasurer = parts.textMeasurer;
    scene_ = std::make_unique<CityScene>(std::move(sceneOptions));
    CityScene& scene = *scene_;
    Services& services = scene.GetServices();
    // The type in angle brackets is the one the city looks an object up by, so an implementation
    // is registered under its interface, for example the save database's statistics under
    // CityStatisticsStore.
    services.Register<GameConfig>(&config_);
    services.Register<Analytics>(analytics_.get());
    services.Register<Advertising>(advertising_.get());
    services.Register<HttpClient>(http_.get());
    services.Register<Browser>(browser_);
    services.Register<GameServices>(gameServices_.get());
    services.Register<NightMode>(activeNightMode_);
    services.Register<LocalNotifications>(notifications_.get());
    translations_ = std::make_unique<TranslationManager>(scene, *culture_);
    formatting_ = std::make_unique<MathUtils>(scene);
    services.Register<DesktopSettings>(desktop_.get());
    desktop_->Attach(&services);
    // The advertising manager replaces the stand-in as the city's Advertising.
    advertisingSdk_ = ui::MakeAdvertisingSdk(config_.adsProvider, scene);
    adManager_ = std::make_unique<AdManager>(
        scene, *advertisingSdk_, AdManager::Options{settings_->GetString(std::string(kAdsApplicationKeySetting), "")});
    hooks_ = std::make_unique<CityViewPersistenceHooks>(scene);
    services.Register<PersistenceHooks>(hooks_.get());
    services.Register<SaveBackupService>(backups_.get());
    services.Register<CityStatisticsStore>(statistics_.get());
    // The recorder is a behaviour on a node of the scene, so the scene owns it; only its address
    // is registered.
    services.Register<CityStatisticsRecorder>(&scene.CreateNode("CityStatistics").AddBehavior<CityStatisticsRecorder>(scene));
    invitationDatabase_ =
        MakeRealtimeDatabase(config_.Service(services::kInvitationDatabaseService), http_.get(), scene.Queue(), *log_);
    services.Register<RealtimeDatabase>(invitationDatabase_.get());
    // Without a reporter from the options an in-memory one is made, so the online services below
    // get a reporter in both cases.
    if (options_.crashReporter == nullptr) memoryCrashReporter_ = std::make_unique<MemoryCrashReporter>();
    services::OnlineServicesManager::Options online;
    online.database = invitationDatabase_.get();
    online.invitationAddress = config_.Service(services::kInvitationWebAddressService);
    online.daysUntilExpired = config_.invitationDaysUntilExpired;
    online.crashReporter = options_.crashReporter != nullptr ? options_.crashReporter : memoryCrashReporter_.get();
    services::AddOnlineServices(scene, std::move(online));
    AddCityViewParts(parts);
    // Only a flag: the load itself runs once the scene starts, and by then AddCityViewParts has
    // connected the camera whose record is to be restored.
    scene.Persistence().loadOnStart = true;
    if (unreadableConfig_) {
        // Nothing in the scene has started yet, so the message waits a second and looks up the
        // window manager only then; without one it is dropped. The text is copied into the
        // callback, while the scene is held by reference, as the scheduler belongs to it.
        scene.GetScheduler().Delay(&scene.Root(), 1.0, [&scene, where = *unreadableConfig_] {
            if (auto* windows = scene.GetServices().Find<ui::WindowManager>()) {
                windows->ShowPlayerMessage(scene.Translate("ConfigurationUnreadableTitle"),
                                           ui::FillPlaceholder(scene.Translate("ConfigurationUnreadableMessage"),
                                                           QuoteForMessage(where, 120), 0),
                                           8.0f);
            }
        });
    }
    return scene;
}

void GameSession::AddCityViewParts(const CityViewParts& parts) {
    if (parts.audio != nullptr) scene_->GetServices().Register<AudioDevice>(parts.audio);
    // The audio device above is registered independently of the music. Without music the function
    // ends here, and Camera(), ScreenshotCameras(), TapSelector() and Soundtrack() go on returning
    // null.
    if (parts.music == nullptr) return;
    CityScene& scene = *scene_;
    Node& cameraNode = scene.CreateNode("CityCamera");
    cameraNode.AddTag("MainCamera");
    // The scene's node owns the behaviour. camera_, like the selector and soundtrack pointers
    // below, only observes it and is valid as long as the scene is.
    camera_ = &cameraNode.AddBehavior<CityViewCameraBehavior>();
    camera_->Camera().position = kCameraStartPosition;
    camera_->Camera().orthographicSize = kCameraStartSize;
    camera_->Camera().AdaptClipping();
    scene.Persistence().ConnectCamera(*camera_);
    screenshotCameras_ = &CreateScreenshotCameraManager(scene, *camera_);

    soundtrack_ = &cameraNode.AddBehavior<SoundtrackBehavior>(*parts.music, Soundtrack::MusicClips(assets_));
    SaveLoadManager& persistence = scene.Persistence();
    CityViewManager& hub = scene.Hub();
    // A video playing holds the music off without changing the setting.
    soundtrack_->playMusic = [&persistence, &hub]() -> std::optional<bool> {
        // No answer, as distinct from "off", while the persistence owner has no settings
        // properties yet.
        if (!persistence.settingsProperties) return std::nullopt;
        // Both must agree: with the player's setting on and the hub's music held off the answer is
        // false, and the stored setting stays on.
        return persistence.settingsProperties->playMusic && hub.MusicEnabled();
    };

    selector_ = &scene.CreateNode("PlotTouchSelector").AddBehavior<PlotTouchSelectorBehavior>();
    selector_->onSelect = [](Node& node) { SelectTappedObject(node); };
    Services& services = scene.GetServices();
    selector_->timeSinceLastWindowClosed = [&services]() -> double {
        const auto* windows = services.Find<ui::WindowManager>();
        // Without a window manager no window can have closed, so the answer is a time longer than
        // any session.
        return windows != nullptr ? windows->TimeSinceLastWindowClosed() : 1e9;
    };
}

// Creates the city before the first loading frame, so the progress here runs against the held
// value and never against the one for a missing city.
bool GameSession::LaunchHeadless(double frameSeconds, int maxLoadingFrames, const CityViewParts& parts) {
    StartLoading();
    CreateCity(parts);
    for (int frame = 0; !ActivationAllowed(); ++frame) {
        // Checked before the frame runs, so at most maxLoadingFrames frames are spent: with 600,
        // frames 0 to 599 run, readiness is asked once more, and only then does it throw.
        if (frame == maxLoadingFrames) throw GameError("The save store never reported back");
        LoadingFrame(frameSeconds);
    }
    CityScene& scene = *scene_;
    // The hub and plots start, then the persistence owner loads; then what the load placed.
    scene.StartPending();
    scene.StartPending();
    return !scene.Persistence().LoadFailed();
}

CityScene& GameSession::City() const {
    if (!scene_) throw GameError("The city has not been created");
    return *scene_;
}

// False means the link was not delivered, for want of a city or of the online services. It is not
// kept, so the caller has to offer it again later.
bool GameSession::OpenLink(const std::string& url) {
    if (!scene_) return false;
    auto* online = services::OnlineServicesManager::FindOnlineServicesManager(*scene_);
    if (online == nullptr) return false;
    online->OnDynamicLink(url);
    return true;
}

bool GameSession::QuitRequested() const {
    return hooks_ != nullptr && hooks_->QuitRequested();
}

void GameSession::OnApplicationFocus(bool hasFocus) {
    if (hasFocus == focused_) return;
    // Recorded before the early return below. After a pause and then a focus loss, the loss is not
    // passed on, but the later return of focus still differs from the stored state and reaches the
    // persistence owner.
    focused_ = hasFocus;
    if (!hasFocus && paused_) return;
    if (scene_) scene_->Persistence().OnApplicationFocus(hasFocus);
    // Once a day of play, after the focus loss saved; the copy runs on a worker thread.
    if (backups_) {
        backups_->Poll();
        if (!hasFocus) backups_->StartDailyBackupIfDue();
    }
}

void GameSession::OnApplicationQuit() {
    // Goes straight to the persistence owner, because the session's own OnApplicationFocus would
    // ignore a loss it already knows of. A game that lost focus but was not paused has kept
    // running, so it needs this further save.
    if (scene_ && !paused_) scene_->Persistence().OnApplicationFocus(false);
    // The save planned the reminder; from now on the desktop shows it.
    if (notifications_) notifications_->HandOverPending(clock_.UnixSeconds());
}

void GameSession::OnApplicationPause(bool paused) {
    if (paused == paused_) return;
    // Kept even without a city, so that the later events are compared with the true state.
    paused_ = paused;
    if (!scene_) return;
    SaveLoadManager& persistence = scene_->Persistence();
    // Saves whatever focused_ says. With focus lost at second 100, a pause at 160 and a resume at
    // 400, the save at 160 makes the time away 240 seconds; counting from the first save would
    // credit 60 seconds already played.
    if (paused) persistence.OnApplicationFocus(false);
    persistence.OnApplicationPause(paused);
}

const Culture& GameSession::GetCulture() const {
    RequireStores("The culture");
    return *culture_;
}

HttpClient& GameSession::Http() const {
    RequireStores("The HTTP client");
    return *http_;
}

// The browser is borrowed and has to outlive its use here. Before the city exists it is only
// remembered, and CreateCity registers it; afterwards it is registered at once. SetNightMode works
// the same way.
void GameSession::SetBrowser(Browser& browser) {
    browser_ = &browser;
    if (scene_) scene_->GetServices().Register<Browser>(browser_);
}

void GameSession::SetNightMode(NightMode& nightMode) {
    activeNightMode_ = &nightMode;
    if (scene_) scene_->GetServices().Register<NightMode>(activeNightMode_);
}

SqliteSaveStore& GameSession::SaveStore() const {
    RequireStores("The save store");
    return *saveStore_;
}

DesktopSettings& GameSession::Desktop() const {
    RequireStores("The desktop settings");
    return *desktop_;
}

SqliteSettingsStore& GameSession::Settings() const {
    RequireStores("The stored settings");
    return *settings_;
}

Analytics& GameSession::GetAnalytics() const {
    RequireStores("Analytics");
    return *analytics_;
}

Advertising& GameSession::GetAdvertising() const {
    RequireStores("Advertising");
    // Once the city exists this is the same manager that answers in the city's services.
    if (adManager_) return *adManager_;
    return *advertising_;
}

// The operation opens the message, so pass it as a subject: "The city" gives "The city is not
// available before the loading scene started".
void GameSession::RequireStores(const char* operation) const {
    if (!loading_) throw GameError(std::string(operation) + " is not available before the loading scene started");
}

// A plot behaviour on the object hit wins and ends the search, so a building is looked for only
// when there is none.
void SelectTappedObject(Node& node) {
    if (auto* plot = node.GetBehavior<PlotBehavior>()) {
        plot->OnSelected();
        return;
    }
    BuildingBehavior* building = node.GetBehavior<BuildingBehavior>();
    if (building == nullptr) {
        // The root object above it: the last ancestor below the scene's root.
        Node* top = &node;
        while (top->Parent() != nullptr && top->Parent()->Parent() != nullptr) top = top->Parent();
        // With the chain scene root, mill, roof, chimney, a tap on the chimney climbs to the mill.
        // An object directly below the root is its own top; if no building turns up there either,
        // the tap does nothing.
        building = top->GetBehavior<BuildingBehavior>();
    }
    if (building != nullptr) building->OnSelected();
}

}  // namespace bm
