#include "ui/window_area.h"

#include "engine/node.h"
#include "ui/interface_effects.h"
#include "ui/layout.h"
#include "ui/main_menu.h"
#include "ui/right_to_left.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <utility>

namespace bm::ui {

Rect WindowArea(Vec2 canvasSize, float bottomInset) {
    // The windows keep their own margin inside the area.
    const float top = kMoneyCounterTop + kMoneyCounterHeight;
    const float width = std::clamp(canvasSize.x, 0.0f, kWindowAreaMaxWidth + 2.0f * kWindowAreaMargin);
    const float height = std::max(canvasSize.y - top - bottomInset, 0.0f);
    return {(canvasSize.x - width) * 0.5f, bottomInset, width, height};
}

void LayoutWindowArea(Node& container, Vec2 canvasSize) {
    const auto* banner = container.GetBehavior<ContainerBehavior>();
    const Rect area = WindowArea(canvasSize, banner != nullptr ? banner->BottomOffset() : 0.0f);
    const Vec2 lowerLeft{area.x, area.y};
    const Vec2 upperRight{area.x + area.width - canvasSize.x, area.y + area.height - canvasSize.y};
    if (Widget* widget = WidgetOf(container)) {
        widget->anchorMin = {0.0f, 0.0f};
        widget->anchorMax = {1.0f, 1.0f};
        widget->pivot = {0.5f, 0.5f};
    }
    SetOffsets(container, lowerLeft, upperRight);
    for (const auto& child : container.Children()) {
        if (child->IsDestroyed() || !child->HasTag(kDarkPaneTag)) continue;
        // The pane darkens the whole screen, not just the window area.
        SetOffsets(*child, lowerLeft * -1.0f, upperRight * -1.0f);
    }
}

void LayoutConstructionPanel(Node& panel, bool landscape, Vec2 canvasSize) {
    Widget* widget = WidgetOf(panel);
    if (widget == nullptr || canvasSize.x <= 0.0f) return;
    constexpr float kEdge = 10.0f;
    // The panel spans from its anchor line on the screen's side, inset by `start`, to the other
    // anchor line, inset by `end`.
    float anchorMin = 0.0f;
    float anchorMax = 1.0f;
    float start = kEdge;
    float end = kEdge + kMenuReachPortrait;
    if (landscape) {
        // About half the screen, and never into the opened menu's row.
        const float right = std::min(canvasSize.x * 0.48f, canvasSize.x - kMenuReachLandscape);
        anchorMax = std::max(right, 2.0f * kEdge) / canvasSize.x;
        end = kEdge;
    }
    if (panel.HasTag(kRightToLeftTag)) {
        const float mirroredMin = 1.0f - anchorMax;
        anchorMax = 1.0f - anchorMin;
        anchorMin = mirroredMin;
        std::swap(start, end);
    }
    widget->anchorMin.x = anchorMin;
    widget->anchorMax.x = anchorMax;
    // With the pivot at this fraction the horizontal position is 0, which the slide (setting
    // the whole position) keeps; the panel then follows the screen's width between frames too.
    widget->pivot.x = start / (start + end);
    panel.Ui().position.x = 0.0f;
    panel.Ui().size.x = -(start + end);
}

}  // namespace bm::ui
