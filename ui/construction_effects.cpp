/*
 * Creates a named, tagged node under a plot to mark a finished building or upgrade, and schedules
 * its removal. Both public functions go through one helper and differ in the effect name and in
 * where the size comes from.
 */
#include "ui/construction_effects.h"

#include "cityview/plot_behavior.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "ui/window_environment.h"

#include <string>

namespace bm::ui {

namespace {

// Negating the vector part gives the inverse only for a unit quaternion, which a rotation is
// expected to be.
Quat Inverse(Quat rotation) {
    return {-rotation.x, -rotation.y, -rotation.z, rotation.w};
}

Node* PlayEffect(PlotBehavior& plot, std::string_view name, const Node& building, Vec3 size) {
    Scene& scene = plot.GetScene();
    if (WindowAnimationsDisabled(scene)) return nullptr;
    Node& plotNode = plot.GetNode();
    Node& effect = plotNode.CreateChild(std::string(name));
    effect.AddTag(kEffectTag);
    // A child of the plot that stays where the building stands in the world.
    const Quat toPlot = Inverse(plotNode.WorldRotation());
    effect.World().position = toPlot.Rotate(building.WorldPosition() - plotNode.WorldPosition());
    // Undoes the plot's turn before applying the building's: with both turned 90 degrees about the
    // same axis, the result is no turn.
    effect.World().rotation = toPlot * building.WorldRotation();
    effect.World().scale = size;
    scene.GetScheduler().Delay(&effect, kEffectSeconds, [&effect] { effect.Destroy(); });
    // Callers must not keep this pointer beyond kEffectSeconds.
    return &effect;
}

}  // namespace

Node* PlayBuildingConstructedEffect(PlotBehavior& plot, const Node& buildingOnPlot, Vec3 buildingSize) {
    return PlayEffect(plot, kBuildingConstructedEffectName, buildingOnPlot, buildingSize);
}

Node* PlayBuildingUpgradeFinishedEffect(PlotBehavior& plot) {
    if (plot.buildingOnPlot == nullptr) return nullptr;
    const Vec3 size = PlotBehavior::GetBuildingSize(*plot.buildingOnPlot).size;
    return PlayEffect(plot, kUpgradeFinishedEffectName, *plot.buildingOnPlot, size);
}

}  // namespace bm::ui
