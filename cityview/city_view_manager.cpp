/*
 * Keeps the registered plots and answers the city's questions about them: who lives there, what
 * stands where and what it is worth. RegisterPlot fills vectors that share one index per plot, and
 * PlotRecords matches them with the saved building records, keeping the matches until the record
 * list changes. Counts, values and type searches read through those matches, so they agree on
 * which record belongs to a plot. Plots with the same id share a record: building values count it
 * once, while inhabitants count it for each plot.
 */
#include "cityview/city_view_manager.h"

#include "cityview/city_scene.h"
#include "cityview/plot_behavior.h"
#include "economy/building_properties.h"
#include "economy/clicker.h"
#include "economy/money_manager.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "features/stock_data.h"
#include "saving/app_version.h"
#include "saving/save_load_manager.h"
#include "services/achievements.h"
#include "services/notification_utils.h"
#include "ui/city_interface.h"


namespace bm {

namespace {
// The passes over the plots' records ask for the records this many plots ahead early (they lie
// apart in memory).
constexpr std::size_t kRecordsAhead = 32;

Routine MarkPlotsNormalAtEndOfFrame(CityViewManager& hub) {
    co_await WaitEndOfFrame{};
    hub.DisableAllPlotMarkings();
}
}  // namespace

// The hub registers itself first so that the interface, built last, can find it in the services.
// CityScene::Hub() and Persistence() are not set yet while this runs, which is why the persistence
// owner is fetched in Start.
CityViewManager::CityViewManager(CityScene& scene, Node& plotParent, Node& plotLegacyParent) : scene_(scene) {
    scene_.GetServices().Register<CityViewManager>(this);
    catalogue_ = BuildingCatalogue::Load(scene_.Assets(), scene_.GetLog());
    ChoosePlotLayout(plotParent, plotLegacyParent);
    interface_ = std::make_unique<ui::CityInterface>(scene_);
}

CityViewManager::~CityViewManager() {
    scene_.GetServices().Unregister<CityViewManager>(this);
}

void CityViewManager::ChoosePlotLayout(Node& plotParent, Node& plotLegacyParent) {
    bool legacy = false;
    try {
        // The layout follows the first version played, not the running one, so an old city keeps
        // the plots its buildings stand on. If this throws, legacy stays false and the current
        // layout is shown.
        legacy = AppVersion::GetFirstVersionPlayed(scene_.GetSettingsStore(), scene_.ApplicationVersion())
                     .OlderThan(kCurrentLayoutSinceVersion);
    } catch (const std::exception& error) {
        // A damaged stored version must not stop the city from opening; it is left as stored.
        scene_.GetLog().Error("Could not read the first version played, showing the current plot layout", error);
    }
    legacyLayout_ = legacy;
    plotLegacyParent.SetActive(legacy);
    plotParent.SetActive(!legacy);
}

void CityViewManager::Start() {
    saveLoadManager_ = &scene_.Persistence();
    scene_.GetScheduler().Start(&GetNode(), MarkPlotsNormalAtEndOfFrame(*this));
    scene_.GetScheduler().Repeat(&GetNode(), services::kLeaderboardPostingSeconds, services::kLeaderboardPostingSeconds,
                                 [this] { PostLeaderboardScores(); });
    scene_.GetScheduler().Repeat(&GetNode(), services::NotificationUtils::kDueCheckSeconds,
                                 services::NotificationUtils::kDueCheckSeconds,
                                 [this] { services::NotificationUtils::FireDueReminders(scene_); });
    // The stock table of this session; its answer (or the saved copy) arrives between frames.
    scene_.Stocks().DownloadStockData(*this);
}

const BuildingPrefabProperties& CityViewManager::GetBuildingPrefabProperties(std::string_view id) const {
    if (const BuildingPrefabProperties* entry = catalogue_.Find(id)) return *entry;
    throw GameError("Building properties with id " + std::string(id) + " not found!");
}

// The vectors must grow together, since one index serves them all. The first plot with an id wins:
// registering A, B, A gives firstPlotOfEachId_ {0, 1} and firstPlotWithItsId_ {true, true, false},
// and GetPlotById("A") returns plot 0.
void CityViewManager::RegisterPlot(PlotBehavior& plot) {
    plotBehaviors_.push_back(&plot);
    plotIds_.push_back(plot.GetPlotId());
    const bool first = plotsById_.try_emplace(plot.GetPlotId(), &plot).second;
    if (first) firstPlotOfEachId_.push_back(plotBehaviors_.size() - 1);
    firstPlotWithItsId_.push_back(first);
}

// Returns one entry per registered plot, null where the plot has no record. The generation is
// compared before any kept pointer is followed: if it changed, the checking loop is skipped and
// everything is looked up anew. If only the revision changed, just the empty entries are looked
// up. The returned reference is to the cache itself, so a later call can change its contents.
const std::vector<BuildingProperties*>& CityViewManager::PlotRecords() const {
    BuildingPropertiesList& list = scene_.Persistence().buildingProperties;
    bool whole = plotRecords_.size() != plotBehaviors_.size() || plotRecordsGeneration_ != list.Generation();
    // A record replaced in place may carry another plot id: every plot is looked up again.
    for (std::size_t i = 0; !whole && i < plotRecords_.size(); ++i) {
        if (i + kRecordsAhead < plotRecords_.size() && plotRecords_[i + kRecordsAhead] != nullptr)
            __builtin_prefetch(&plotRecords_[i + kRecordsAhead]->plotId);
        const BuildingProperties* record = plotRecords_[i];
        whole = record != nullptr && record->plotId != plotIds_[i];
    }
    if (whole) {
        plotRecords_.assign(plotIds_.size(), nullptr);
        for (std::size_t i = 0; i < plotIds_.size(); ++i) plotRecords_[i] = list.Find(plotIds_[i]);
    } else if (plotRecordsRevision_ != list.Revision()) {
        // Records were added since: a plot that had one keeps it (the first record with an id
        // stays the one found), an empty plot may have got one.
        for (std::size_t i = 0; i < plotIds_.size(); ++i) {
            if (plotRecords_[i] == nullptr) plotRecords_[i] = list.Find(plotIds_[i]);
        }
    }
    // Stored on every path; otherwise the next call would see the old numbers and repeat the
    // lookups.
    plotRecordsGeneration_ = list.Generation();
    plotRecordsRevision_ = list.Revision();
    return plotRecords_;
}

PlotBehavior* CityViewManager::GetPlotById(std::string_view plotId) const {
    const auto it = plotsById_.find(plotId);
    return it == plotsById_.end() ? nullptr : it->second;
}

void CityViewManager::LoadAllBuildings() {
    for (PlotBehavior* plot : plotBehaviors_) plot->LoadBuilding();
}

CityViewManager::PlotSums CityViewManager::SumPlots() const {
    const BuildingPropertiesList& list = scene_.Persistence().buildingProperties;
    // With no record added or removed since they were kept, the records are checked in the
    // pass that sums them, so each is read once; anything unusual takes the plain way.
    if (plotRecords_.size() == plotIds_.size() && plotRecordsGeneration_ == list.Generation() &&
        plotRecordsRevision_ == list.Revision()) {
        // An empty result means a record no longer fits its plot or its tenants could not be read;
        // its partial sums are dropped and the pass is done again below.
        if (const std::optional<PlotSums> sums = SumKeptRecords(true)) return *sums;
    }
    PlotRecords();
    // Dereferenced without a test because SumKeptRecords returns nothing only when it is asked to
    // check.
    return *SumKeptRecords(false);
}

std::optional<CityViewManager::PlotSums> CityViewManager::SumKeptRecords(bool check) const {
    PlotSums sums;
    const std::size_t count = plotRecords_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kRecordsAhead < count) {
            if (const BuildingProperties* ahead = plotRecords_[i + kRecordsAhead]) {
                __builtin_prefetch(&ahead->plotId);
                __builtin_prefetch(&ahead->tenants);
            }
        }
        const BuildingProperties* record = plotRecords_[i];
        if (record == nullptr) continue;
        if (check && record->plotId != plotIds_[i]) return std::nullopt;
        try {
            sums.inhabitants += record->GetTenantsAsInt();
        } catch (const std::exception& error) {
            // The checked pass gives up without logging, so the repeated pass writes the warning
            // once. That pass skips only the tenants; the building's value is still added.
            if (check) return std::nullopt;
            scene_.GetLog().Warning("Could not count the inhabitants of " + plotIds_[i] + ": " + error.what());
        }
        // With two plots sharing an id whose record has 10 tenants and a value of 500, the sums
        // are 20 inhabitants and 500 of value.
        if (firstPlotWithItsId_[i] && record->buildingPrefabVariantIndex != 0)
            sums.buildingsValue += record->GetBuildingValue();
    }
    return sums;
}

// Follows the same rule as the value in SumPlots. The two must stay alike, because GetTotalWealth
// is given either one.
std::int64_t CityViewManager::GetAllBuildingsValue() const {
    const std::vector<BuildingProperties*>& records = PlotRecords();
    std::int64_t value = 0;
    for (const std::size_t position : firstPlotOfEachId_) {
        const BuildingProperties* record = records[position];
        if (record != nullptr && record->buildingPrefabVariantIndex != 0) value += record->GetBuildingValue();
    }
    return value;
}

// Asks the records alone, so it can be true while GetNumberOfBuildingsOfType, which also wants a
// building object on the plot, returns 0.
bool CityViewManager::BuildingExists(BuildingType type) const {
    for (const BuildingProperties* record : PlotRecords()) {
        if (record != nullptr && record->buildingType == type) return true;
    }
    return false;
}

// The vector is the caller's own, but its pointers are those PlotRecords keeps, so they last no
// longer than the records.
std::vector<BuildingProperties*> CityViewManager::GetAllBuildingProperties() const {
    const std::vector<BuildingProperties*>& plotRecords = PlotRecords();
    std::vector<BuildingProperties*> records;
    records.reserve(firstPlotOfEachId_.size());
    for (const std::size_t position : firstPlotOfEachId_) {
        BuildingProperties* record = plotRecords[position];
        if (record != nullptr && record->buildingPrefabVariantIndex != 0) records.push_back(record);
    }
    return records;
}

std::optional<std::vector<BuildingProperties*>> CityViewManager::GetAllBuildingPropertiesOfType(
    BuildingType buildingType, const std::vector<BuildingProperties*>& buildingProperties) {
    std::vector<BuildingProperties*> matching;
    for (BuildingProperties* record : buildingProperties) {
        if (record != nullptr && record->buildingType == buildingType) matching.push_back(record);
    }
    // No match gives an empty optional, never an empty vector; GetFirstBuildingIdOfType relies on
    // this when it calls front().
    if (matching.empty()) return std::nullopt;
    return matching;
}

std::optional<std::vector<BuildingProperties*>> CityViewManager::GetAllBuildingPropertiesOfType(
    BuildingType buildingType) const {
    return GetAllBuildingPropertiesOfType(buildingType, GetAllBuildingProperties());
}

std::string CityViewManager::GetFirstBuildingIdOfType(BuildingType buildingType) const {
    const auto records = GetAllBuildingPropertiesOfType(buildingType);
    return records ? records->front()->plotId : std::string();
}

PlotBehavior* CityViewManager::GetFirstPlotBehaviorOfType(BuildingType buildingType) const {
    const std::vector<BuildingProperties*>& records = PlotRecords();
    for (std::size_t i = 0; i < plotBehaviors_.size(); ++i) {
        if (plotBehaviors_[i]->buildingBehavior == nullptr) continue;
        const BuildingProperties* record = records[i];
        if (record != nullptr && record->buildingType == buildingType) return plotBehaviors_[i];
    }
    return nullptr;
}

// Counts plots, not records: two plots sharing an id count twice if both have a building object.
std::int32_t CityViewManager::GetNumberOfBuildingsOfType(BuildingType buildingType) const {
    const std::vector<BuildingProperties*>& records = PlotRecords();
    std::int32_t count = 0;
    for (std::size_t i = 0; i < plotBehaviors_.size(); ++i) {
        if (plotBehaviors_[i]->buildingBehavior == nullptr) continue;
        const BuildingProperties* record = records[i];
        if (record != nullptr && record->buildingType == buildingType) ++count;
    }
    return count;
}

std::int64_t CityViewManager::GetTotalWealth() const { return GetTotalWealth(GetAllBuildingsValue()); }

// Takes the buildings' value so a caller that has already summed the plots need not walk them
// again. The multiplier's price is added as an amount, not used as a factor: money 1000, buildings
// 5000, an owned improvement of 300 and a price of 200 give 6500.
std::int64_t CityViewManager::GetTotalWealth(std::int64_t buildings) const {
    const std::int64_t money = scene_.MoneyLedger().Money();
    std::int64_t improvements = 0;
    for (const MansionImprovement& item : scene_.Persistence().mansionImprovementItems) {
        if (item.GetOwn()) improvements += item.price;
    }
    return money + buildings + improvements + Clicker::PriceIncreaseMultiplier(scene_.Persistence().Multiplier());
}

std::vector<MansionImprovement> CityViewManager::LoadImprovementItems() {
    // The database is created on the first call, as a child of the hub's node, and reused
    // afterwards.
    if (mansionImprovementDatabase_ == nullptr) {
        Node& database = GetNode().CreateChild(std::string(kMansionImprovementDatabaseName));
        mansionImprovementDatabase_ =
            &database.AddBehavior<MansionImprovementDatabase>(MansionImprovementDatabase::LoadFromAssets(scene_.Assets()));
    }
    return mansionImprovementDatabase_->Items();
}

void CityViewManager::ShowPlotMarking() {
    for (PlotBehavior* plot : plotBehaviors_) {
        // An occupied plot is unavailable at once, without asking the construction list about
        // sizes.
        const bool unavailable = plot->PlotOccupied() || !ConstructionListOffersFittingSize(*plot);
        plot->HighlightPlot(unavailable ? PlotMarking::Unavailable : PlotMarking::Available);
    }
}

void CityViewManager::DisableAllPlotMarkings() {
    for (PlotBehavior* plot : plotBehaviors_) plot->HighlightPlot(PlotMarking::Normal);
}

// Switching the emergency off sets the normal marking, not the earlier one: a plot that was shown
// as available does not return to that.
void CityViewManager::SetPlotMarkerEmergency(PlotBehavior& plot, bool enableMarking) {
    plot.HighlightPlot(enableMarking ? PlotMarking::Emergency : PlotMarking::Normal);
}

}  // namespace bm
