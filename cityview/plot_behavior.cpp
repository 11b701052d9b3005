/*
 * Keeps a plot's saved record and the model standing on it in step, along two routes that meet in
 * InstantiateBuilding. Loading runs from LoadBuilding through UpdatePlot, which derives the model
 * from the record. A purchase runs through OnSelected, which picks the model first, stores a
 * record with that choice and then places it. Either way the record must be stored before
 * InstantiateBuilding, whose last step looks it up by plot id. Fit tests read plotSize, so Start
 * has to run before them.
 */
#include "cityview/plot_behavior.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/building_behavior.h"
#include "economy/building_behavior_factory.h"
#include "economy/building_prefab_properties.h"
#include "economy/building_properties.h"
#include "economy/money_manager.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/model.h"
#include "engine/model_library.h"
#include "engine/node.h"
#include "saving/save_load_manager.h"

namespace bm {

namespace {
// Sizes measured through a rotation carry float noise of a few millionths; a model exactly as
// wide as its plot must still fit a turned plot.
constexpr float kFitTolerance = 1e-3f;

// "a/b/House" gives "House"; a path without a slash is used whole.
std::string NodeNameOf(std::string_view modelPath) {
    const std::size_t slash = modelPath.rfind('/');
    return std::string(slash == std::string_view::npos ? modelPath : modelPath.substr(slash + 1));
}

// Kinds that exist only as the buildings plots start with: buying one would leave a model
// without record.
bool ConstructibleFromBuildMode(BuildingType type) {
    switch (type) {
        case BuildingType::StockExchange:
        case BuildingType::ClickerBuilding:
        case BuildingType::MayorMansion:
        case BuildingType::Park:
            return false;
        default:
            return true;
    }
}
}  // namespace

// The scene is kept by reference and must outlive the plot.
PlotBehavior::PlotBehavior(CityScene& scene, std::string plotId, Vec3 colliderSize)
    : scene_(scene), plotId_(std::move(plotId)), colliderSize_(colliderSize) {}

void PlotBehavior::Start() {
    scene_.Hub().RegisterPlot(*this);
    CalculateSize();
}

void PlotBehavior::CalculateSize() {
    plotSize = colliderSize_;
}

bool PlotBehavior::BuildingFitsOnPlot(Vec3 buildingSize) const {
    // Height is ignored. On a plot 20 wide, a model measured at 20.0005 fits and one at 20.01 does
    // not.
    return buildingSize.x <= plotSize.x + kFitTolerance && buildingSize.z <= plotSize.z + kFitTolerance;
}

bool PlotBehavior::AnyBuildingFitsOnPlot(const std::vector<Vec3>& buildingSizes) const {
    for (const Vec3& size : buildingSizes) {
        if (BuildingFitsOnPlot(size)) return true;
    }
    return false;
}

BuildingSize PlotBehavior::GetBuildingSize(const Node& buildingInScene) {
    // A node without bounds is measured as a default Bounds instead of failing.
    const Bounds bounds = buildingInScene.LocalBounds().value_or(Bounds{});
    return {bounds.Center(), bounds.Size()};
}

std::optional<BuildingSize> PlotBehavior::GetBuildingSizeFromPrefab(std::string_view prefab, Quat rotation) const {
    const ModelDefinition* model = scene_.Models().Find(prefab);
    if (model == nullptr) return std::nullopt;
    // The turned box is measured along the world axes, as the plot is: a 10 by 20 model turned a
    // quarter covers 20 by 10.
    const Bounds turned = RotatedBounds(model->bounds, rotation);
    return BuildingSize{turned.Center(), turned.Size()};
}

std::pair<std::int32_t, std::string> PlotBehavior::GetAnyBuildingFittingOnPlot(const BuildingPrefabProperties& entry,
                                                                               std::int32_t level) const {
    // Models take the plot's rotation when placed, so they are measured with it too.
    const Quat rotation = GetNode().WorldRotation();
    std::vector<const std::string*> fitting;
    for (const std::string& path : entry.GetBuildingUpgradeLevel(level).assetPath) {
        try {
            const auto size = GetBuildingSizeFromPrefab(path, rotation);
            if (!size) {
                scene_.GetLog().Warning("No prefab found for " + path);
                continue;
            }
            if (BuildingFitsOnPlot(size->size)) fitting.push_back(&path);
        } catch (const std::exception& error) {
            // One model that cannot be measured is left out; the others stay in the draw.
            scene_.GetLog().Error("Could not measure " + path, error);
        }
    }
    if (fitting.empty()) return {0, std::string()};
    // The pick indexes the list directly, so this relies on Range leaving out its upper bound.
    const std::int32_t pick = scene_.GetRandom().Range(0, static_cast<std::int32_t>(fitting.size()));
    const std::string& path = *fitting[static_cast<std::size_t>(pick)];
    // The index ends up in the saved record, and UpdatePlot later uses it to find the model in the
    // stage's assetPath. Reordering those paths would change which model a saved building shows.
    return {entry.GetIndexOfBuildingPath(path), path};
}

std::string PlotBehavior::GetDefaultName(BuildingType buildingType) const {
    if (buildingType == BuildingType::Airport) return scene_.Persistence().CityName() + " Intl. Airport";
    // When the hub reports two buildings of the kind, the new one is number 3.
    return scene_.Translate(BuildingTypeName(buildingType)) + " " +
           std::to_string(scene_.Hub().GetNumberOfBuildingsOfType(buildingType) + 1);
}

void PlotBehavior::InstantiateBuilding(const std::string& building) {
    const ModelDefinition& model = scene_.Models().Get(building);
    Node& instance = scene_.CreateNode(NodeNameOf(building));
    instance.SetModel(building);
    instance.SetLocalBounds(model.bounds);
    const Vec3 plotPosition = GetNode().WorldPosition();
    const Quat rotation = GetNode().WorldRotation();
    instance.World().position = plotPosition;
    instance.World().rotation = rotation;
    // Set before the behaviour is attached, since AddBuildingBehaviorAccordingly throws while this
    // is null.
    buildingOnPlot = &instance;

    const BuildingSize size = GetBuildingSize(instance);
    const Vec3 forward = rotation.Rotate({0.0f, 0.0f, 1.0f});
    // The unaligned plot keeps the position set above, height included; the others are put at
    // height 0.
    if (plotId_ != kUnalignedPlotId) {
        // Pushes the model to the street side of the plot it faces.
        instance.World().position = {
            plotPosition.x - size.center.x + 0.5f * (plotSize.x - size.size.z) * forward.z,
            0.0f,
            plotPosition.z - size.center.z - 0.5f * (plotSize.z - size.size.x) * forward.x,
        };
    }
    AddBuildingBehaviorAccordingly();
}

void PlotBehavior::LoadBuilding() {
    try {
        SaveLoadManager& persistence = scene_.Persistence();
        // The record is created only once, so a default building's saved progress is not
        // overwritten on later loads.
        if (hasDefaultBuilding && !persistence.BuildingPropertiesDoesExist(plotId_)) {
            persistence.AddBuildingProperties(BuildingProperties(
                plotId_, scene_.Translate(BuildingTypeName(defaultBuildingType)), 1, 0, defaultBuildingType));
        }
        // Without a record UpdatePlot is not called, and whatever stands on the plot stays.
        if (const BuildingProperties* record = persistence.FindBuildingProperties(plotId_)) UpdatePlot(record);
    } catch (const std::exception& error) {
        scene_.GetLog().Error("Could not load the building on " + plotId_, error);
    }
}

void PlotBehavior::UpdatePlot(const BuildingProperties* buildingProperties) {
    try {
        if (buildingOnPlot != nullptr) {
            // Both pointers are cleared with the node, because the behaviour was attached to it; a
            // stale one would make PlotOccupied or OpenBuildingWindow act on a building that is
            // gone.
            buildingOnPlot->Destroy();
            buildingOnPlot = nullptr;
            buildingBehavior = nullptr;
        }
        if (buildingProperties == nullptr) return;

        std::string model;
        // A default building shows its fixed model whatever level and variant its record holds.
        if (hasDefaultBuilding) {
            model = defaultBuilding;
        } else {
            const BuildingUpgradeLevel& stage =
                buildingProperties->GetBuildingPrefabProperties(scene_).GetBuildingUpgradeLevel(
                    buildingProperties->level);
            const std::int32_t variant = buildingProperties->buildingPrefabVariantIndex;
            // With three models, variants 0 to 2 pass and 3 throws. The catch below logs it, and
            // the plot stays empty while its record remains.
            if (variant < 0 || static_cast<std::size_t>(variant) >= stage.assetPath.size()) {
                throw GameError("The stage of " + buildingProperties->buildingPropertiesId + " for level " +
                                std::to_string(buildingProperties->level) + " has no model " + std::to_string(variant));
            }
            model = stage.assetPath[static_cast<std::size_t>(variant)];
        }
        if (model.empty()) return;
        if (!scene_.Models().Has(model)) {
            scene_.GetLog().Warning("No prefab found for " + model);
            return;
        }
        InstantiateBuilding(model);
    } catch (const std::exception& error) {
        scene_.GetLog().Error("Could not show the building on " + plotId_, error);
    }
}

void PlotBehavior::AddBuildingBehaviorAccordingly() {
    if (buildingOnPlot == nullptr) throw GameError("No building stands on " + plotId_);
    // Looked up by plot id, not handed in, so the record must already be stored under this plot.
    BuildingProperties& record = scene_.Persistence().GetBuildingProperties(plotId_);
    buildingBehavior = AddBuildingBehavior(record.buildingType, *buildingOnPlot, scene_);
    // A kind may yield no behaviour; its model still stands, but OpenBuildingWindow does nothing
    // for it.
    if (buildingBehavior != nullptr) {
        buildingBehavior->plot = this;
        buildingBehavior->UseRecord(record);
    }
}

void PlotBehavior::OnSelected() {
    CityViewManager& hub = scene_.Hub();
    if (!hub.buildMode || hub.selectedBuildingPrefabProperties == nullptr) return;
    const BuildingPrefabProperties& entry = *hub.selectedBuildingPrefabProperties;

    // Picked once and carried through to the record and the placement. A second call could draw
    // another model, and the saved variant would no longer match the one shown. New buildings
    // start at level 1, so only that stage is tried.
    const auto [variantIndex, modelPath] = GetAnyBuildingFittingOnPlot(entry, 1);
    if (modelPath.empty()) return;
    if (!hub.ConstructionListOffersFittingSize(*this)) return;
    if (PlotOccupied()) return;
    SaveLoadManager& persistence = scene_.Persistence();
    // A record whose model cannot be shown still owns the plot: a second one would be paid for
    // and never found.
    if (persistence.BuildingPropertiesDoesExist(plotId_)) return;
    if (!ConstructibleFromBuildMode(entry.buildingType)) {
        scene_.GetLog().Warning("Catalogue entry " + entry.id + " is a " +
                                std::string(BuildingTypeName(entry.buildingType)) +
                                ", which is never built from build mode");
        return;
    }

    MoneyManager& money = scene_.MoneyLedger();
    // Read once, so the check, the deduction and the hub all use the same amount, even after the
    // cost reduction is reset below.
    const std::int64_t price = entry.GetEffectivePrice(scene_);
    // Exactly enough money is accepted. Up to here no record or money has changed, so every
    // earlier return leaves the purchase undone.
    if (money.Money() < price) {
        hub.OpenNoMoneyDialog(price);
        return;
    }

    BuildingProperties record(plotId_, GetDefaultName(entry.buildingType), 1, entry, scene_);
    record.buildingPrefabVariantIndex = variantIndex;
    switch (entry.buildingType) {
        case BuildingType::RealEstate:
            record.tenants = 0.0f;
            break;
        case BuildingType::Commercial:
        case BuildingType::Factory:
            record.employees = 5;
            break;
        default:
            break;
    }
    // The record is moved away here, so its fields must be filled in before this line and not read
    // after it. InstantiateBuilding below needs it stored.
    persistence.AddBuildingProperties(std::move(record));
    if (entry.buildingType == BuildingType::CompanyHQ || entry.buildingType == BuildingType::Warehouse) {
        // Opened by plot id, hence only after the record is stored.
        hub.OpenStartCompanyWindow(plotId_, true, false);
    }

    money.SubtractMoney(price, true, MoneySource::Purchases);
    hub.ConstructionListBuildingBuilt(*this, price);
    persistence.SetBuildingCostsReduction(0.0f);
    InstantiateBuilding(modelPath);
    HighlightPlot(PlotMarking::Normal);
    hub.UnlockAndRevealAchievement("JustGettingStarted");
    // Relies on InstantiateBuilding having set buildingOnPlot.
    hub.PlayBuildingConstructedEffect(*this, *buildingOnPlot, GetBuildingSize(*buildingOnPlot).size);
}

void PlotBehavior::OpenBuildingWindow() {
    if (buildingBehavior != nullptr) scene_.Hub().OpenDefaultWindowAccordingToBuildingType(plotId_, false);
}

}  // namespace bm
