#pragma once

#include "cityview/plot_properties.h"
#include "economy/building_properties.h"
#include "economy/building_properties_list.h"
#include "economy/company_properties_list.h"
#include "economy/mansion_improvement.h"
#include "engine/behavior.h"
#include "engine/clock.h"
#include "features/airplane_properties.h"
#include "platform/save_store.h"
#include "saving/camera_properties.h"
#include "saving/city_properties.h"
#include "saving/welcome_back_report.h"
#include "saving/record_fields.h"
#include "saving/settings_properties.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace bm {

class CityCamera;
class CityScene;
class CityViewCameraBehavior;
class DefaultPersistenceHooks;
class PersistenceHooks;

inline constexpr std::string_view kClickerMultiplierKey = "clickerMultiplier";
inline constexpr std::string_view kBuildingCostsReductionKey = "buildingCostsReduction";
inline constexpr std::string_view kEarningsMultiplierKey = "earningsMultiplier";

// The single owner of the player's persistent state in the city scene: the in-memory records
// and the save-store values behind the game's accessors. It starts after the hub and every
// plot.
class SaveLoadManager final : public Behavior {
public:
    static constexpr int kStartOrder = 100;

    explicit SaveLoadManager(CityScene& scene);
    ~SaveLoadManager() override;

    int StartOrder() const override { return kStartOrder; }

    // Building records. Lookups by plot id never scan the list; a returned reference stays
    // valid until that record is removed or the whole list is replaced.
    // GameError "BuildingPropertiesNotFoundException: ..." when there is none.
    BuildingProperties& GetBuildingProperties(std::string_view id);
    const BuildingProperties& GetBuildingProperties(std::string_view id) const;
    BuildingProperties* FindBuildingProperties(std::string_view id) { return buildingProperties.Find(id); }
    const BuildingProperties* FindBuildingProperties(std::string_view id) const { return buildingProperties.Find(id); }
    bool BuildingPropertiesDoesExist(std::string_view id) const { return buildingProperties.Contains(id); }
    BuildingProperties& AddBuildingProperties(BuildingProperties newBuildingProperties);
    void RemoveBuildingProperties(std::string_view plotId);
    // True when some building stands at or above its entry's highest level. Records without a
    // catalogue id are skipped; one whose entry is missing ends the search with false.
    bool BuildingsOnMaxLevel() const;

    // The name of the company with this id. GameError
    // "CompanyPropertiesNotFoundException: ..." when there is none.
    const std::string& GetCompanyName(std::int32_t id) const;

    // Company records (saving/save_load_manager_companies.cpp). Lookups by id never scan.
    // GameError "CompanyPropertiesNotFoundException: ..." when there is none.
    CompanyProperties& GetCompanyProperties(std::int32_t id);
    const CompanyProperties& GetCompanyProperties(std::int32_t id) const;
    bool CompanyExists(std::int32_t id) const { return companyProperties.Contains(id); }
    CompanyProperties& AddCompanyProperties(CompanyProperties newCompanyProperties);
    void RemoveCompanyProperties(std::int32_t companyId);
    // Per CompanyHQ or Warehouse record whose company exists, that company, in building order
    // (a company with two such buildings is listed twice).
    std::vector<CompanyProperties*> GetAllCompanyProperties();
    // The same for Warehouse records only.
    std::vector<CompanyProperties*> GetAllProductionCompanyProperties();
    // The largest total of employees of any company (never below 0); none without companies.
    std::optional<std::int64_t> GetBiggestCompany() const;

    // The integer the plot map holds for the plot name, or 0.
    std::int32_t GetPlotId(std::string_view plotName) const;

    // Save-store values of the economy (bound when the manager is created).
    std::int32_t Multiplier() const { return multiplier_.Get(); }
    void SetMultiplier(std::int32_t value) { multiplier_.Set(value); }
    float BuildingCostsReduction() const { return buildingCostsReduction_.Get(); }
    void SetBuildingCostsReduction(float value) { buildingCostsReduction_.Set(value); }
    float EarningsMultiplier() const { return earningsMultiplier_.Get(); }
    void SetEarningsMultiplier(float value) { earningsMultiplier_.Set(value); }

    // The player's auto-upgrade setting; off while no settings exist.
    bool AutoUpgrade() const { return settingsProperties && settingsProperties->autoUpgrade; }
    // The founded city's name, or "" while the city has none.
    std::string CityName() const;

    // --- Persisted state: loading, saving and the launch (saving/save_load_manager_persistence.cpp) ---

    // With loadOnStart: takes the step time stamp, sets up the notification channel, then Load.
    void Start() override;
    // Whether the start runs the launch's load. Scenes that drive loading step by step
    // themselves (tests of single rules) leave it off.
    bool loadOnStart = false;
    // The launch's load, in its fixed order. Any failure stops it, is logged and shows the
    // critical-error window; from then on nothing is saved in this run. The main menu is
    // rebuilt in every case.
    void Load();
    // Writes every record and LastTimeOnline, then asks the store to save now. Does nothing
    // before loading began, after a failed load and once the player confirmed a reset.
    void Save();
    // The player confirmed the reset: nothing is saved any more; after 1 s the restart dialog
    // opens, and its button deletes the save store and the stored settings and quits.
    void ResetProgress();
    // Puts a backup of the save back (the current state is backed up first, as `save restore`
    // does) and asks for a restart; from then on this run never saves, so the state in memory
    // cannot overwrite the restored one. False, with the reason, when the backup was refused
    // (unknown, damaged): nothing changed and play goes on.
    bool RestoreBackup(std::string_view id, std::string& problem);
    // Credits the time since LastTimeOnline to every building (see saving/offline_catch_up.h).
    void CatchUpTimeOffline();
    void CatchUpAchievements();
    // "Loading: <step>, Time passed (ms): <ms since the previous step>".
    void LogTimeSinceLastStep(std::string_view stepName);
    // The application's focus and pause events: losing focus saves; resuming catches up.
    // Failures are logged, never thrown at the caller.
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool pauseStatus);

    void LoadCityProperties();
    void LoadSettingsProperties();
    void LoadBuildingProperties();
    // The lengths of the running upgrades, kept beside the building records.
    void LoadUpgradeTimeTotals(std::vector<BuildingProperties>& records);
    void SaveUpgradeTimeTotals();
    void LoadCompanyProperties();
    void LoadAirplaneProperties();
    void LoadPlotProperties();
    void SaveCityProperties();
    void SaveSettingsProperties();
    void SaveBuildingProperties();
    void SaveCompanyProperties();
    void SaveAirplaneProperties();
    void SavePlotProperties();
    // The saved copy of the stock table ("stockData"), written after each successful download
    // and not part of Save; loading replaces the scene's list by it. Nothing stored, or a copy
    // that fails to read (logged), leaves the list as it is.
    void SaveStockData();
    void LoadStockData();
    // Copies the city camera (when one is running) into cameraProperties and writes the
    // stored setting "CameraProperties". Without a camera nothing is written.
    void SaveCameraProperties();
    // Called by the city camera at its start: the saved record, or one taken from the camera.
    void LoadCameraProperties(CityCamera& camera);
    // Lets the camera load and save through this owner (start hook and top-down flag).
    void ConnectCamera(CityViewCameraBehavior& camera);
    void SaveCameraTransform(const CityCamera& camera);
    void LoadCameraTransform(CityCamera& camera);
    std::int32_t GetTheme() const;
    void SaveTheme();
    // The city's user id, generated first when missing; "" while there is no city.
    std::string GetUserIdAndGenerateIfNeeded();

    // Airplane records (saving/save_load_manager_airplanes.cpp).
    // GameError "AirplanePropertiesNotFoundException: ..." when there is none.
    AirplaneProperties& GetAirplaneProperties(std::int32_t id);
    bool AirplanePropertiesDoesExist(std::int32_t id) const;
    AirplaneProperties& AddAirplaneProperties(AirplaneProperties newAirplaneProperties);
    std::vector<AirplaneProperties*> GetFreeAirplanes();

    // Save-store values bound at load; before that reading gives the default and writing is lost.
    std::int32_t BoosterTimeLeft() const { return boosterTimeLeft_.Get(); }
    void SetBoosterTimeLeft(std::int32_t value) { boosterTimeLeft_.Set(value); }
    std::int32_t TimesClicked() const { return timesClicked_.Get(); }
    void SetTimesClicked(std::int32_t value) { timesClicked_.Set(value); }
    bool CaughtCheating() const { return caughtCheating_.Get(); }
    void SetCaughtCheating(bool value) { caughtCheating_.Set(value); }
    std::int32_t WheelTickets() const { return wheelTickets_.Get(); }
    void SetWheelTickets(std::int32_t value) { wheelTickets_.Set(value); }
    DateTime LastTimeOnline() const { return lastTimeOnline_.Get(); }
    void SetLastTimeOnline(const DateTime& value) { lastTimeOnline_.Set(value); }
    bool LastTimeOnlineBound() const { return lastTimeOnline_.Bound(); }
    // Caught cheating, or more than 10,000,000 clicks.
    bool IsCheater() const;

    // Whether the launch's load failed, and the failure the critical-error window shows.
    bool LoadFailed() const { return loadFailure_.has_value(); }
    const std::optional<std::string>& LoadFailure() const { return loadFailure_; }
    bool ResetConfirmed() const { return resetConfirmed_; }
    // The hooks in use: the registered ones, else the stand-in.
    PersistenceHooks& Hooks();
    DefaultPersistenceHooks& FallbackHooks();

    std::optional<CityProperties> cityProperties;
    // What the last offline catch-up did (at launch or on resume).
    std::optional<WelcomeBackReport> lastWelcomeBack;
    std::vector<AirplaneProperties> airplaneProperties;
    CameraProperties cameraProperties;
    bool loaded = false;
    // Milliseconds on the scene's clock at the previous load step.
    std::int64_t timeSinceLastStep = 0;

    // The hub's improvement catalogue, each entry bound to its stored ownership at load.
    std::vector<MansionImprovement> mansionImprovementItems;
    BuildingPropertiesList buildingProperties;
    CompanyPropertiesList companyProperties;
    PlotProperties plotProperties;
    std::optional<SettingsProperties> settingsProperties;

private:
    CityScene& scene_;
    SaveValue<std::int32_t> multiplier_;
    SaveValue<float> buildingCostsReduction_;
    SaveValue<float> earningsMultiplier_;

    // Persisted state (saving/save_load_manager_persistence.cpp).
    void DeclareSaveValues();
    void LogStoredSizes();
    void RunDailyCheck();
    std::int64_t NowMilliseconds() const;
    SaveValue<DateTime> lastTimeOnline_;
    SaveValue<std::string> cityPropertiesSave_;
    SaveValue<std::string> settingsPropertiesSave_;
    SaveValue<std::string> buildingPropertiesSave_;
    SaveValue<std::string> companyPropertiesSave_;
    SaveValue<std::string> airplanePropertiesSave_;
    SaveValue<std::string> plotPropertiesSave_;
    SaveValue<std::string> stockDataSave_;
    SaveValue<std::int32_t> boosterTimeLeft_;
    SaveValue<std::int32_t> timesClicked_;
    SaveValue<bool> caughtCheating_;
    SaveValue<std::int32_t> wheelTickets_;
    std::optional<std::string> loadFailure_;
    bool resetConfirmed_ = false;
    // Made on first use (shared_ptr: the type is only complete where it is made).
    std::shared_ptr<DefaultPersistenceHooks> fallbackHooks_;
};

}  // namespace bm
