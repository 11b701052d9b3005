/*
 * Finds sibling panels that need no visit because one later sibling hides them whole. Each shown,
 * unscaled panel is tested against its later siblings until one holds it; several that hide it
 * only together do not count.
 */
#include "cityview/interface_walk.h"

#include "engine/node.h"
#include "ui/layout.h"

namespace bm {

namespace {

// Rectangles closer than this (interface units) count as the same edge.
constexpr float kEdgeTolerance = 0.5f;

// An outer edge from 0 to 100 still holds an inner one ending at 100.4, but not at 100.6.
bool Holds(Rect outer, Rect inner) {
    return inner.x >= outer.x - kEdgeTolerance && inner.y >= outer.y - kEdgeTolerance &&
           inner.x + inner.width <= outer.x + outer.width + kEdgeTolerance &&
           inner.y + inner.height <= outer.y + outer.height + kEdgeTolerance;
}

bool Shown(const Node& node) {
    return !node.IsDestroyed() && node.IsActiveSelf();
}

// A scaled element (a window popping up) no longer fills its rectangle as laid out.
bool Unscaled(const Node& node) {
    return node.Ui().scale.x == 1.0f && node.Ui().scale.y == 1.0f;
}

}  // namespace

void CoveredChildren(const Node& parent, std::vector<const Node*>& covered) {
    const auto& children = parent.Children();
    const Vec2 size = ui::SizeOf(parent);
    for (std::size_t lower = 0; lower < children.size(); ++lower) {
        const Node& below = *children[lower];
        if (!Shown(below) || !Unscaled(below) || below.GetBehavior<ui::Panel>() == nullptr) continue;
        // Both rectangles are laid out in the same parent size, so they compare directly.
        const Rect belowRect = ui::LocalRectIn(below, size);
        for (std::size_t upper = lower + 1; upper < children.size(); ++upper) {
            const Node& above = *children[upper];
            if (!Shown(above) || !Unscaled(above)) continue;
            const auto* panel = above.GetBehavior<ui::Panel>();
            // Even slight transparency would let the lower panel show through, so it disqualifies
            // the upper one.
            if (panel == nullptr || !panel->enabled || panel->color.a < 0.999f) continue;
            if (Holds(ui::LocalRectIn(above, size), belowRect)) {
                covered.push_back(&below);
                break;
            }
        }
    }
}

}  // namespace bm
