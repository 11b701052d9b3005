#pragma once

#include "economy/building_type.h"
#include "engine/behavior.h"
#include "engine/math_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bm {

class BuildingBehavior;
struct BuildingPrefabProperties;
struct BuildingProperties;
class CityScene;
class CityViewManager;
class Node;

// Tutorial: the plot the tutorial points the player to.
enum class PlotMarking { Normal, Available, Unavailable, Emergency, Tutorial };

// Centre and size of a building model.
struct BuildingSize {
    Vec3 center;
    Vec3 size;
};

// This plot places its buildings at its own centre, without the alignment to the street.
inline constexpr std::string_view kUnalignedPlotId = "Plot (110)";

// One plot of the city: it measures itself, decides which models fit, places the building
// model its record calls for, attaches the building's behaviour and turns a tap in build mode
// into a purchase. Its id is its node's name.
class PlotBehavior final : public Behavior {
public:
    static constexpr int kStartOrder = -10;

    // colliderSize: the extent of the plot's collider along world x and z.
    PlotBehavior(CityScene& scene, std::string plotId, Vec3 colliderSize);

    int StartOrder() const override { return kStartOrder; }
    // Registers with the hub and measures the plot.
    void Start() override;

    void CalculateSize();
    const std::string& GetPlotId() const { return plotId_; }
    // size.x ≤ plotSize.x and size.z ≤ plotSize.z.
    bool BuildingFitsOnPlot(Vec3 buildingSize) const;
    bool AnyBuildingFitsOnPlot(const std::vector<Vec3>& buildingSizes) const;
    bool PlotOccupied() const { return buildingOnPlot != nullptr; }

    // A placed model's own box: centre and size in model space.
    static BuildingSize GetBuildingSize(const Node& buildingInScene);
    // What the model covers once turned by `rotation`: centre and world-axis size. None when
    // there is no such model.
    std::optional<BuildingSize> GetBuildingSizeFromPrefab(std::string_view prefab, Quat rotation) const;
    // A model of the entry's stage for `level` that fits, picked at random among those that do:
    // (variant index, path), or (0, "") when none fits.
    std::pair<std::int32_t, std::string> GetAnyBuildingFittingOnPlot(const BuildingPrefabProperties& entry,
                                                                     std::int32_t level) const;
    std::string GetDefaultName(BuildingType buildingType) const;

    // Places the model on the plot, aligned to the street side, and attaches its behaviour.
    void InstantiateBuilding(const std::string& building);
    // Creates the default building's record when there is none, then shows the building.
    void LoadBuilding();
    // Replaces the model with the one the record calls for; null leaves the plot empty.
    void UpdatePlot(const BuildingProperties* buildingProperties);
    void AddBuildingBehaviorAccordingly();
    // A tap on the plot: in build mode, buys the selected catalogue entry here.
    void OnSelected();
    void OpenBuildingWindow();

    void HighlightPlot(PlotMarking highlightMaterial) { marking_ = highlightMaterial; }
    PlotMarking Marking() const { return marking_; }

    // Scene content: the building the plot starts with, its kind and model ("" for none).
    bool hasDefaultBuilding = false;
    BuildingType defaultBuildingType = BuildingType::RealEstate;
    std::string defaultBuilding;
    bool HasDefaultBuilding() const { return hasDefaultBuilding; }

    Vec3 plotSize;
    Node* buildingOnPlot = nullptr;
    BuildingBehavior* buildingBehavior = nullptr;

private:
    CityScene& scene_;
    std::string plotId_;
    Vec3 colliderSize_;
    PlotMarking marking_ = PlotMarking::Normal;
};

}  // namespace bm
