#pragma once

#include "engine/asset_store.h"
#include "platform/config.h"
#include "platform/device_info.h"
#include "platform/night_mode.h"
#include "platform/paths.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace bm {

class AdManager;
class Advertising;
class AdvertisingSdk;
class Analytics;
class AudioDevice;
class AudioSource;
class Browser;
class CityScene;
class CityViewCameraBehavior;
class ScreenshotCameraManager;
class CityViewPersistenceHooks;
class DesktopSettings;
class GameServices;
class DesktopNotifications;
class NotificationPresenter;
class Clock;
class Culture;
class HttpClient;
class LoadingProgress;
class Log;
class CityStatisticsStore;
class SaveBackupKeeper;
class MathUtils;
class Node;
class PlotTouchSelectorBehavior;
class SaveDatabase;
class SoundtrackBehavior;
class SqliteSaveStore;
class SqliteSettingsStore;
class TranslationManager;
namespace ui {
class TextMeasurer;
}

inline constexpr const char* kLogFileName = "brightmill.log";

struct GameSessionOptions {
    // --data-dir ("" for the player's own XDG folders).
    std::string dataDir;
    // --culture ("" for the environment's).
    std::string culture;
    // Keep the save in step with the configured sync folder. A replay (simulate) must never
    // push its progress to the player's other devices.
    bool cloudSync = true;
    // An outside log to use instead of the session's own (stderr + the state folder's file).
    Log* log = nullptr;
    // The device's memory (decides the terrain scene and the tunnels).
    std::int32_t systemMemoryMb = 4096;
    // The game's random seed; none draws one from the clock.
    std::optional<std::uint64_t> seed;
    // The screen in drawable pixels at start (portrait when taller than wide). The desktop
    // program keeps it up to date from its window; a headless run keeps what it was given.
    std::int32_t screenWidth = 1280;
    std::int32_t screenHeight = 720;
    // Due reminders pop up on the desktop (notify-send); off for headless runs.
    bool desktopNotifications = false;
};

// What the city view adds to the city scene when a player looks at it: the city camera (its
// record saved and restored through the persistence owner), the tap selector turning taps into
// plot and building selections, and the soundtrack on the camera's audio source.
struct CityViewParts {
    AudioSource* music = nullptr;  // none: no camera, tap selector nor soundtrack
    // Where environment voices (airplane engines) come from; none: silent ones.
    AudioDevice* audio = nullptr;
    // How the program's fonts measure texts (windows fit themselves to them); none: estimated.
    ui::TextMeasurer* textMeasurer = nullptr;
};

// One launch of the game from a data folder and a culture: the folders, the log, the save
// database with the save store (cloud copy in the configured sync folder) and the stored
// settings, the asset store, the culture, the configuration, analytics and advertising, the
// loading scene's progress, then the city scene with its translations, number formats and the
// load at its start. Time comes from the injected clock (the system clock in the game, a manual
// clock in replays).
//
// The order of a launch:
//   GameSession session(clock, options);
//   session.StartLoading();            // stores open, the save store starts and reports
//   session.CreateCity(parts);         // every object of the city created, none started
//   while (!session.ActivationAllowed()) session.LoadingFrame(dt);
//   city.Frame(dt) ...                 // the first frame starts the city and runs the load
class GameSession {
public:
    GameSession(Clock& clock, GameSessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The loading scene's start: opens the save database (GameError "SaveStoreException: ..."
    // when it cannot), reads the configuration (the defaults, with a warning, when it cannot),
    // selects the culture and starts the save store.
    void StartLoading();
    // One frame of the city-loading routine: the progress stops at 0.9 while the city is built
    // and held (0.3 before it exists).
    void LoadingFrame(double deltaSeconds);
    LoadingProgress& Loading();
    bool ActivationAllowed() const;

    // Creates the city scene and registers what it needs (device facts, configuration,
    // analytics, advertising, translations, number formats, the city view's persistence hooks);
    // the persistence owner loads at the scene's start. Requires StartLoading.
    CityScene& CreateCity(const CityViewParts& parts = {});
    // StartLoading, the loading frames and CreateCity, then starts the city (the hub and plots,
    // then the persistence owner's load, then what the load placed), all without running a
    // frame. False when the load failed (the critical-error window is open). GameError when
    // the store never reports within maxLoadingFrames.
    bool LaunchHeadless(double frameSeconds, int maxLoadingFrames = 600, const CityViewParts& parts = {});

    bool HasCity() const { return scene_ != nullptr; }
    // GameError while no city exists.
    CityScene& City() const;
    CityViewCameraBehavior* Camera() const { return camera_; }
    // The screenshot rig over the camera (with the camera).
    ScreenshotCameraManager* ScreenshotCameras() const { return screenshotCameras_; }
    PlotTouchSelectorBehavior* TapSelector() const { return selector_; }
    SoundtrackBehavior* Soundtrack() const { return soundtrack_; }
    // What loading and saving ask of the city view (menu, construction strips, windows).
    CityViewPersistenceHooks* Hooks() const { return hooks_.get(); }
    // The game asked to end (the reset's restart button).
    bool QuitRequested() const;

    // The application's focus and pause (minimised). Losing focus saves; pausing saves too,
    // whatever the focus did before, because the game ran until the pause and the time away
    // starts there; a focus loss while paused saves nothing (the game has not run since the
    // pause saved); resuming catches up the time since that save. So a resume credits exactly
    // the time the game did not run, in either order of focus loss and pause. Repeated events
    // change nothing; before the city exists only the state is kept.
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);
    // The program ends: a save, unless the pause already saved and nothing ran since.
    void OnApplicationQuit();
    bool Focused() const { return focused_; }
    bool Paused() const { return paused_; }

    Clock& GetClock() const { return clock_; }
    Log& GetLog() const { return *log_; }
    const GamePaths& Paths() const { return paths_; }
    AssetStore& Assets() { return assets_; }
    const GameConfig& Config() const { return config_; }
    // Culture, stores, analytics and advertising exist from StartLoading on.
    const Culture& GetCulture() const;
    SqliteSaveStore& SaveStore() const;
    SqliteSettingsStore& Settings() const;
    Analytics& GetAnalytics() const;
    Advertising& GetAdvertising() const;
    // The HTTP client (libcurl on a worker thread) and the browser (logs the address until the
    // program sets its own with SetBrowser); both registered in the city's services.
    HttpClient& Http() const;
    void SetBrowser(Browser& browser);
    // The night mode the city asks: BRIGHTMILL_COLOR_SCHEME, else light, until the program sets
    // the desktop's with SetNightMode (play scripts switch the headless one with `night`).
    void SetNightMode(NightMode& nightMode);
    FixedNightMode& HeadlessNightMode() { return nightMode_; }
    // Registered in the city's services; the program keeps its screen facts up to date.
    DeviceInfo& Device() { return device_; }
    // The player's desktop switches, from StartLoading on; registered in the city's services,
    // whose device facts and number forms follow them.
    DesktopSettings& Desktop() const;

private:
    void RequireStores(const char* operation) const;
    void AddCityViewParts(const CityViewParts& parts);

    Clock& clock_;
    GameSessionOptions options_;
    GamePaths paths_;
    std::unique_ptr<Log> ownLog_;
    Log* log_ = nullptr;
    AssetStore assets_{AssetStore::DefaultRoot()};
    GameConfig config_;
    DeviceInfo device_;
    std::unique_ptr<Culture> culture_;
    std::unique_ptr<SaveBackupKeeper> backups_;
    std::shared_ptr<SaveDatabase> database_;
    std::unique_ptr<SqliteSaveStore> saveStore_;
    std::unique_ptr<CityStatisticsStore> statistics_;
    std::unique_ptr<SqliteSettingsStore> settings_;
    std::unique_ptr<DesktopSettings> desktop_;
    FixedNightMode nightMode_;
    NightMode* activeNightMode_ = &nightMode_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Advertising> advertising_;
    // The configuration's advertising network and the city's manager over it (they go before
    // the city).
    std::unique_ptr<AdvertisingSdk> advertisingSdk_;
    std::unique_ptr<AdManager> adManager_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Browser> logBrowser_;
    Browser* browser_ = nullptr;
    std::unique_ptr<GameServices> gameServices_;
    std::unique_ptr<NotificationPresenter> notificationPresenter_;
    std::unique_ptr<DesktopNotifications> notifications_;
    std::unique_ptr<LoadingProgress> loading_;
    std::unique_ptr<CityScene> scene_;
    // Registered in the scene's services: they go before it.
    std::unique_ptr<TranslationManager> translations_;
    std::unique_ptr<MathUtils> formatting_;
    std::unique_ptr<CityViewPersistenceHooks> hooks_;
    bool focused_ = true;
    bool paused_ = false;
    CityViewCameraBehavior* camera_ = nullptr;
    ScreenshotCameraManager* screenshotCameras_ = nullptr;
    PlotTouchSelectorBehavior* selector_ = nullptr;
    SoundtrackBehavior* soundtrack_ = nullptr;
    // The first configuration file that could not be read ("FILE:LINE:COLUMN: why"), or none.
    std::optional<std::string> unreadableConfig_;
};

// Where a tap on the city goes: a plot takes it as its selection; a building (the object hit,
// or else the root object above it, carrying a building behaviour) handles it as its own.
void SelectTappedObject(Node& node);

}  // namespace bm
