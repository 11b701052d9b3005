#pragma once

#include "engine/math_types.h"

#include <string_view>

namespace bm {
class Node;
class PlotBehavior;
}  // namespace bm

namespace bm::ui {

// The short-lived effects of the city: a node at the building, sized to it, a child of its plot
// (keeping its place in the world), that goes by itself after kEffectSeconds. None at the
// lowest graphics quality. The presenter draws nodes tagged kEffectTag.
inline constexpr std::string_view kEffectTag = "Effect";
inline constexpr std::string_view kBuildingConstructedEffectName = "effectBuildingConstructed";
inline constexpr std::string_view kUpgradeFinishedEffectName = "effectBuildingUpgradeFinished";
inline constexpr double kEffectSeconds = 2.0;

// At the new building's position and rotation, scaled to buildingSize. Null when none is shown.
Node* PlayBuildingConstructedEffect(PlotBehavior& plot, const Node& buildingOnPlot, Vec3 buildingSize);
// At the plot's building, scaled to its size. Null when none is shown (or the plot is empty).
Node* PlayBuildingUpgradeFinishedEffect(PlotBehavior& plot);

}  // namespace bm::ui
