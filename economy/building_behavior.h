#pragma once

#include "economy/building_properties_list.h"
#include "economy/demand_growth.h"
#include "economy/problem.h"
#include "engine/behavior.h"
#include "engine/scheduler.h"

#include <cstdint>
#include <optional>

namespace bm {

struct BuildingProperties;
class CityScene;
class PlotBehavior;

// The simulation of one building: a repeating timer whose every run (a tick) is told how many
// seconds it stands for. The tick counts down a stored upgrade or lets the kind do its work.
// The offline catch-up calls the same tick once with the whole time away.
//
// The behaviour holds its record: it is looked up by the plot's id once, and again only after
// the building list lost or replaced records (its generation moved on) or the plot changed.
// The tick passes it down to everything it calls.
class BuildingBehavior : public Behavior {
public:
    static constexpr float kDemandGrowthFactor = ::bm::kDemandGrowthFactor;  // 1/86400

    explicit BuildingBehavior(CityScene& scene) : scene_(scene) {}
    ~BuildingBehavior() override = default;

    void Start() override;

    // 10 s from 300 records on, 5 s from 30 on, else 1 s; fixed for the life of the behaviour.
    void SetCycleTime();
    void ExecuteBuildingBackgroundProcess();
    // One tick of `time` seconds; catchUp marks the offline catch-up (no counter refresh).
    // Failures propagate to the caller.
    void BuildingBackgroundProcess(bool catchUp, std::int64_t time);

    // The plot hands over the record it placed the building for, so not even the first tick
    // (the launch's catch-up) looks it up.
    void UseRecord(BuildingProperties& record);
    BuildingProperties& GetBuildingProperties() const;
    const std::optional<Problem>& CurrentProblem() const;
    // Stores the problem on the record and switches the plot's emergency marker with it.
    void SetCurrentProblem(std::optional<Problem> problem);
    // The same on the record the caller holds (the tick's), without looking it up.
    void SetCurrentProblem(BuildingProperties& record, std::optional<Problem> problem);

    // The player tapped the building.
    virtual void OnSelected();

    // Expected growth per second of a demand d: d × 0.5 × 10 / 86400, in single precision.
    static constexpr float GetDemandChangeNormalized(float previousDemand) {
        return DemandChangeNormalized(previousDemand);
    }
    // A random growth with the same expectation, drawn from the scene's game random source.
    float GetDemandChange(float previousDemand);

    PlotBehavior* plot = nullptr;
    std::int64_t cycleTime = 1;
    bool catchUpTimeOfflineRunning = false;

protected:
    // The kind's work for `time` seconds on its record.
    virtual void BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) = 0;

    // Wages of 20 per employee and hour; fractions of a unit collect in wageToBePaid and are
    // paid once more than 5 have built up. The counter is not refreshed.
    void EmployeeWageBackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time);
    // Hands an over-full real-estate building to the chief executive, when one is hired.
    void AskChiefExecutiveToUpgrade(BuildingProperties& buildingProperties);

    CityScene& City() const { return scene_; }

    // Remainders carried from tick to tick; they start at zero with every launch.
    bool hasToFewEmployees = false;
    float stockWaitingToBeSold = 0.0f;
    float stockWaitingToBeAdded = 0.0f;
    float wageToBePaid = 0.0f;

private:
    CityScene& scene_;
    TimerId timer_ = 0;
    // The plot's record (see the class comment); null while the plot has none.
    BuildingProperties* Record() const;
    // For the scheduler, which fetches the next ticks' records while this one runs.
    static const void* WarmRecord(const void* behavior);
    mutable BuildingProperties* record_ = nullptr;
    mutable const PlotBehavior* recordPlot_ = nullptr;
    mutable std::uint64_t recordGeneration_ = 0;
};

}  // namespace bm
