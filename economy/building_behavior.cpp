/*
 * Drives one building from a repeating timer. Start fixes the cycle length and schedules
 * ExecuteBuildingBackgroundProcess, which passes that many seconds to BuildingBackgroundProcess.
 * There the time either shortens a running upgrade or goes to the kind's own BackgroundProcess.
 * Record() decides whether the held record pointer still counts, and the tick then hands the
 * record down as a parameter. The plot must be set first: without one a tick does nothing and
 * GetBuildingProperties throws.
 */
#include "economy/building_behavior.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/building_properties.h"
#include "economy/chief_executive_hooks.h"
#include "economy/money_manager.h"
#include "economy/numeric.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "saving/save_load_manager.h"

namespace bm {

namespace {
constexpr std::size_t kRecordsForFiveSecondCycle = 30;
constexpr std::size_t kRecordsForTenSecondCycle = 300;
constexpr std::int64_t kWagePerEmployeeHour = 20;
constexpr float kWagePaidAbove = 5.0f;
}  // namespace

// The cycle time has to be set before the timer is made, because both the first delay and the
// interval are taken from it. The random first delay spreads buildings that start together over
// the cycle, so their ticks do not all fall on the same moment.
void BuildingBehavior::Start() {
    SetCycleTime();
    const double firstDelay = scene_.GetRandom().NextDouble() * static_cast<double>(cycleTime);
    timer_ = scene_.GetScheduler().Repeat(&GetNode(), firstDelay, static_cast<double>(cycleTime),
                                          [this] { ExecuteBuildingBackgroundProcess(); });
    // Timers fire in a random order of the buildings: their records are fetched ahead.
    scene_.GetScheduler().SetWarmData(timer_, this, &BuildingBehavior::WarmRecord);
}

// Returns the held pointer without the plot and generation checks of Record(), so it can be null
// or outdated. It suits a hint about which memory to fetch, not access to the record.
const void* BuildingBehavior::WarmRecord(const void* behavior) {
    return static_cast<const BuildingBehavior*>(behavior)->record_;
}

void BuildingBehavior::SetCycleTime() {
    const std::size_t count = scene_.Persistence().buildingProperties.Size();
    scene_.GetLog().Info("Building count: " + std::to_string(count));
    // The larger limit is tested first because 300 records would also pass the test for 30. With
    // 29 records the cycle is 1 s, with 30 it is 5 s and with 300 it is 10 s.
    if (count >= kRecordsForTenSecondCycle) {
        cycleTime = 10;
    } else if (count >= kRecordsForFiveSecondCycle) {
        cycleTime = 5;
    } else {
        cycleTime = 1;
    }
}

void BuildingBehavior::ExecuteBuildingBackgroundProcess() {
    // A failing tick ends only this tick: the timer must go on.
    try {
        BuildingBackgroundProcess(false, cycleTime);
    } catch (const std::exception& error) {
        scene_.GetLog().Error(
            "Building tick on " + (plot != nullptr ? plot->GetPlotId() : GetNode().Name()) + " failed", error);
    }
}

void BuildingBehavior::BuildingBackgroundProcess(bool catchUp, std::int64_t time) {
    catchUpTimeOfflineRunning = catchUp;
    if (plot == nullptr) return;
    BuildingProperties* record = Record();
    if (record == nullptr) return;

    const std::int64_t remaining = record->upgradeTimeRemaining;
    if (remaining <= 0) {
        BackgroundProcess(*record, time);
    } else {
        // Time beyond the end of the upgrade is not lost. With 3 s remaining and a tick of 10 s,
        // the field drops to -7, the upgrade completes, and the nested call gets the other 7 s as
        // ordinary working time. If both are equal, the nested call runs with 0 s.
        record->upgradeTimeRemaining = remaining - time;
        if (record->upgradeTimeRemaining <= 0) {
            record->UpgradeBuilding(scene_);
            scene_.MoneyLedger().Note(LedgerEvent::UpgradeFinished);
            BuildingBackgroundProcess(catchUp, time - remaining);
        }
        SetCurrentProblem(*record, std::nullopt);
    }
    if (!catchUp) scene_.MoneyLedger().UpdateMoneyCounter();
}

BuildingProperties* BuildingBehavior::Record() const {
    if (plot == nullptr) return nullptr;
    BuildingPropertiesList& records = scene_.Persistence().buildingProperties;
    // The held pointer counts only while the plot is the same and the list's generation has not
    // moved; otherwise it may point at a record that is gone. Code that removes or replaces
    // records therefore has to change the generation.
    if (record_ != nullptr && recordPlot_ == plot && recordGeneration_ == records.Generation()) return record_;
    // A plot without a record looks again next time (its record may be added meanwhile).
    record_ = records.Find(plot->GetPlotId());
    recordPlot_ = plot;
    recordGeneration_ = records.Generation();
    return record_;
}

// Fills the same three fields as Record(), so the next check accepts the record without a search.
// Set plot before calling this: if it changes afterwards, recordPlot_ no longer matches and the
// record is looked up again.
void BuildingBehavior::UseRecord(BuildingProperties& record) {
    record_ = &record;
    recordPlot_ = plot;
    recordGeneration_ = scene_.Persistence().buildingProperties.Generation();
}

BuildingProperties& BuildingBehavior::GetBuildingProperties() const {
    if (plot == nullptr) throw GameError("BuildingBehavior on " + GetNode().Name() + " stands on no plot");
    if (BuildingProperties* record = Record()) return *record;
    // Fails with the lookup's own message.
    return scene_.Persistence().GetBuildingProperties(plot->GetPlotId());
}

const std::optional<Problem>& BuildingBehavior::CurrentProblem() const {
    return GetBuildingProperties().currentProblem;
}

void BuildingBehavior::SetCurrentProblem(std::optional<Problem> problem) {
    SetCurrentProblem(GetBuildingProperties(), std::move(problem));
}

// The record is written before the plot is looked at, so the problem is kept even when there is no
// plot to mark. An empty problem clears the stored one and switches the marker off.
void BuildingBehavior::SetCurrentProblem(BuildingProperties& record, std::optional<Problem> problem) {
    const bool marked = problem.has_value();
    record.currentProblem = std::move(problem);
    if (plot == nullptr) return;
    try {
        scene_.Hub().SetPlotMarkerEmergency(*plot, marked);
    } catch (const std::exception&) {
        // The marker is only a picture; the problem is stored either way.
    }
}

void BuildingBehavior::OnSelected() {
    CityViewManager& hub = scene_.Hub();
    // The selection is stored before the early return, so build mode also learns which plot was
    // tapped, and a building without a plot sets it to null.
    hub.selectedPlot = plot;
    if (hub.buildMode || plot == nullptr) return;
    const BuildingProperties& record = GetBuildingProperties();
    const std::string& plotId = plot->GetPlotId();
    switch (record.buildingType) {
        case BuildingType::Factory:
            // An id of 0 counts as not chosen yet. A factory needs both a product and a company
            // before its normal window opens, while the other kinds checked here need only the
            // company.
            if (record.productId == 0 || record.companyId == 0) {
                hub.OpenSelectCompanyWindow(plotId, false);
                return;
            }
            break;
        case BuildingType::Commercial:
            if (record.companyId == 0) {
                hub.OpenSelectCompanyWindow(plotId, false);
                return;
            }
            break;
        case BuildingType::CompanyHQ:
        case BuildingType::Warehouse:
            if (record.companyId == 0) {
                hub.OpenStartCompanyWindow(plotId, false, false);
                return;
            }
            break;
        default:
            break;
    }
    hub.OpenDefaultWindowAccordingToBuildingType(plotId, false);
}

float BuildingBehavior::GetDemandChange(float previousDemand) {
    const double draw = scene_.GetRandom().NextDouble();
    // Doubling a draw that averages one half keeps the mean at the normalized growth. For a demand
    // of 86400 that growth is 5 per second, so results spread between 0 and 10.
    return static_cast<float>(draw * static_cast<double>(GetDemandChangeNormalized(previousDemand)) * 2.0);
}

void BuildingBehavior::EmployeeWageBackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) {
    MoneyManager& money = scene_.MoneyLedger();
    // Seconds times employees times the hourly wage gives 3600ths of a unit, which keeps the whole
    // part in exact integer arithmetic. For 10 s and 50 employees this is 10000: 2 units are paid
    // now and about 0.78 is added to wageToBePaid.
    const std::int64_t wage = time * buildingProperties.employees * kWagePerEmployeeHour;
    const std::int64_t wholeUnits = wage / 3600;
    wageToBePaid += static_cast<float>(wage) / 3600.0f - static_cast<float>(wholeUnits);
    money.SubtractMoney(wholeUnits, false, MoneySource::Wages);
    // The test is strict, so a remainder of exactly 5 waits. Adding 0.78 per tick, the seventh
    // tick reaches about 5.44; 5 is paid and 0.44 stays for later ticks.
    if (wageToBePaid > kWagePaidAbove) {
        const std::int32_t collected = numeric::TruncateToInt32(wageToBePaid);
        money.SubtractMoney(collected, false, MoneySource::Wages);
        wageToBePaid -= static_cast<float>(collected);
    }
}

void BuildingBehavior::AskChiefExecutiveToUpgrade(BuildingProperties& buildingProperties) {
    // The chief executive is an optional service. When none is registered, the request is dropped
    // without an error.
    if (auto* chiefExecutive = scene_.GetServices().Find<ChiefExecutiveHooks>()) {
        chiefExecutive->AskToUpgrade(*this, buildingProperties);
    }
}

}  // namespace bm
