#pragma once

#include "economy/building_catalogue.h"
#include "economy/building_type.h"
#include "economy/mansion_improvement.h"
#include "engine/behavior.h"
#include "engine/math_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bm {

struct BuildingPrefabProperties;
struct BuildingProperties;
class CityScene;
class PlotBehavior;
class SaveLoadManager;
namespace ui {
class CityInterface;
}

inline constexpr std::string_view kCityViewManagerTag = "CityViewManager";
// Players who started before this version keep the old plot layout.
inline constexpr std::string_view kCurrentLayoutSinceVersion = "1.3";

// The city view hub: the building catalogue, the plots of the active layout and every lookup
// over them, build mode and plot markings, and the doors to windows and effects.
//
// Section map: catalogue and layout (city_view_manager.cpp), windows opened by taps
// (city_view_windows.cpp), hooks of the construction list, achievements, notifications and
// effects (city_view_hooks.cpp).
class CityViewManager final : public Behavior {
public:
    static constexpr int kStartOrder = -20;

    // At creation: loads the catalogue and activates one of the two plot layouts.
    CityViewManager(CityScene& scene, Node& plotParent, Node& plotLegacyParent);
    ~CityViewManager() override;

    int StartOrder() const override { return kStartOrder; }
    void Start() override;

    // Catalogue.
    const BuildingCatalogue& Catalogue() const { return catalogue_; }
    // GameError "Building properties with id <id> not found!" when missing.
    const BuildingPrefabProperties& GetBuildingPrefabProperties(std::string_view id) const;
    bool UsesLegacyLayout() const { return legacyLayout_; }

    // Plots, in the order they registered.
    void RegisterPlot(PlotBehavior& plot);
    const std::vector<PlotBehavior*>& PlotBehaviors() const { return plotBehaviors_; }
    PlotBehavior* GetPlotById(std::string_view plotId) const;
    // Every plot loads its building (records for default buildings are created here).
    void LoadAllBuildings();

    // Lookups over the plots' records.
    // Per plot, in registration order, the record its plot id finds (null for an empty plot).
    // Kept between calls and checked against the building list on each one; valid until the
    // next change of the records.
    const std::vector<BuildingProperties*>& PlotRecords() const;
    // What the plots hold, in one pass over PlotRecords(): the truncated tenants of every
    // plot's record (a record two plots find counts twice; one that cannot say is logged and
    // left out), and GetBuildingValue of the records GetAllBuildingProperties lists.
    struct PlotSums {
        std::int64_t inhabitants = 0;
        std::int64_t buildingsValue = 0;
    };
    PlotSums SumPlots() const;
    std::int64_t GetInhabitants() const { return SumPlots().inhabitants; }
    // The value alone, nothing logged.
    std::int64_t GetAllBuildingsValue() const;
    bool BuildingExists(BuildingType type) const;
    // Per plot its record, when it has one whose buildingPrefabVariantIndex is not 0; each plot
    // id once. Records with index 0 (every default building among them) are left out.
    std::vector<BuildingProperties*> GetAllBuildingProperties() const;
    // The non-null records of that kind, in order; none (not an empty list) when none match.
    static std::optional<std::vector<BuildingProperties*>> GetAllBuildingPropertiesOfType(
        BuildingType buildingType, const std::vector<BuildingProperties*>& buildingProperties);
    std::optional<std::vector<BuildingProperties*>> GetAllBuildingPropertiesOfType(BuildingType buildingType) const;
    // "" when there is none.
    std::string GetFirstBuildingIdOfType(BuildingType buildingType) const;
    PlotBehavior* GetFirstPlotBehaviorOfType(BuildingType buildingType) const;
    std::int32_t GetNumberOfBuildingsOfType(BuildingType buildingType) const;
    // Money + building value + owned mansion improvements + the next clicker multiplier's price.
    std::int64_t GetTotalWealth() const;
    // The same over a building value already summed (SumPlots().buildingsValue).
    std::int64_t GetTotalWealth(std::int64_t buildingsValue) const;

    // The mansion's improvement catalogue, attached to the child "MansionImprovementDatabase"
    // (made from the scene data on first use), in display order; ownership not yet bound.
    std::vector<MansionImprovement> LoadImprovementItems();

    // The music and environment sounds can be held off (while a video plays) without touching
    // the player's settings; the soundtrack and the camera ask these with the settings.
    void SetMusicEnabled(bool enabled) { musicEnabled_ = enabled; }
    bool MusicEnabled() const { return musicEnabled_; }
    void SetEnvironmentSoundsEnabled(bool enabled) { environmentSoundsEnabled_ = enabled; }
    bool EnvironmentSoundsEnabled() const { return environmentSoundsEnabled_; }

    // Plot markings.
    void ShowPlotMarking();
    void DisableAllPlotMarkings();
    void SetPlotMarkerEmergency(PlotBehavior& plot, bool enableMarking);

    // The interface over the city: its windows, construction panels and main menu.
    ui::CityInterface& Interface() const { return *interface_; }
    // Any window in the window container, closing ones included until they are gone.
    bool WindowOpened() const;

    // Windows a tap on a building opens (city_view_windows.cpp).
    void OpenDefaultWindowAccordingToBuildingType(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenUpgradeWindow(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenRealEstateWindow(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenShopWindow(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenFactoryWindow(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenStockExchange();
    void OpenCompanyWindow(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenWarehouseWindow(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenStartCompanyWindow(const std::string& plotId, bool comingFromBuildMode, bool allowMultipleWindowsOpened);
    void OpenResearchDepartmentWindow(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenSelectCompanyWindow(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenClickerWindow(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenAirportWindow(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenMayorMansion(const std::string& plotId, bool allowMultipleWindowsOpened);
    void OpenDailyRewardWindow(bool allowMultipleWindowsOpened);
    void OpenNoMoneyDialog(std::int64_t price);
    // The completion dialog of an opportunity naming the money it paid.
    void OpenOpportunityRewardDialog(std::int64_t reward);

    // Hooks of the construction list, tutorial, achievements, notifications and effects
    // (city_view_hooks.cpp).
    bool ConstructionListOffersFittingSize(const PlotBehavior& plot) const;
    void ConstructionListBuildingBuilt(PlotBehavior& plot, std::int64_t price);
    bool FirstBuildingTutorialStepRunning() const;
    // Announced ("Achievement unlocked: ...") only when it was not unlocked before.
    void UnlockAndRevealAchievement(std::string_view achievement);
    // Unlocks without revealing (the load-time and stock-download checks).
    void UnlockAchievement(std::string_view achievement);
    // Submits the standing to the leaderboards; repeats every 60 s from the start.
    void PostLeaderboardScores();
    // The city upload to the configured form (services/city_upload.h); no flow of the game
    // starts it.
    void Upload();
    void CancelUpgradeNotification(const std::string& plotId);
    void PlayBuildingConstructedEffect(PlotBehavior& plot, Node& buildingOnPlot, Vec3 buildingSize);
    void PlayBuildingUpgradeFinishedEffect(PlotBehavior& plotBehavior);

    // Build mode: set by the construction list while the player places a building.
    bool buildMode = false;
    const BuildingPrefabProperties* selectedBuildingPrefabProperties = nullptr;
    // The plot tapped last.
    PlotBehavior* selectedPlot = nullptr;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void ChoosePlotLayout(Node& plotParent, Node& plotLegacyParent);
    // SumPlots over plotRecords_ as kept. With check, none when a record carries another plot
    // id than its plot now or cannot count its tenants (nothing is logged then).
    std::optional<PlotSums> SumKeptRecords(bool check) const;
    void LogWindowRequest(std::string_view event, std::string_view plotId) const;

    CityScene& scene_;
    BuildingCatalogue catalogue_;
    bool legacyLayout_ = false;
    SaveLoadManager* saveLoadManager_ = nullptr;
    std::vector<PlotBehavior*> plotBehaviors_;
    // The plots' ids side by side (a plot keeps its id): checking the kept records against
    // them reads no plot.
    std::vector<std::string> plotIds_;
    // Positions in plotBehaviors_ of the first plot registered with each id, and per plot
    // whether it is one.
    std::vector<std::size_t> firstPlotOfEachId_;
    std::vector<bool> firstPlotWithItsId_;
    // PlotRecords() as last found, with the building list's generation and revision then.
    mutable std::vector<BuildingProperties*> plotRecords_;
    mutable std::uint64_t plotRecordsGeneration_ = 0;
    mutable std::uint64_t plotRecordsRevision_ = 0;
    // plot id → first plot registered with it.
    std::unordered_map<std::string, PlotBehavior*, Hash, std::equal_to<>> plotsById_;
    std::unique_ptr<ui::CityInterface> interface_;
    MansionImprovementDatabase* mansionImprovementDatabase_ = nullptr;
    bool musicEnabled_ = true;
    bool environmentSoundsEnabled_ = true;
    // Achievements unlocked in this run, when no game-services platform remembers them.
    std::set<std::string, std::less<>> unlockedAchievements_;
};

}  // namespace bm
