#include "ui/window_area.h"

#include "engine/node.h"
#include "ui/layout.h"
#include "ui/main_menu.h"
#include "ui/right_to_left.h"
#include "ui/window_parts.h"

#include <algorithm>

namespace bm::ui {

Rect WindowArea(Vec2 canvasSize) {
    // The windows keep their own margin inside the area.
    const float top = kMoneyCounterTop + kMoneyCounterHeight;
    const float width = std::clamp(canvasSize.x, 0.0f, kWindowAreaMaxWidth + 2.0f * kWindowAreaMargin);
    const float height = std::max(canvasSize.y - top, 0.0f);
    return {(canvasSize.x - width) * 0.5f, 0.0f, width, height};
}

void LayoutWindowArea(Node& container, Vec2 canvasSize) {
    const Rect area = WindowArea(canvasSize);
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
    const float right = landscape ? std::min(canvasSize.x * 0.48f, canvasSize.x - kMenuReachLandscape - kEdge)
                                  : canvasSize.x - kMenuReachPortrait - kEdge;
    const float left = kEdge;
    const float width = std::max(right - left, 0.0f);
    float centre = left + width * 0.5f;
    if (panel.HasTag(kRightToLeftTag)) centre = canvasSize.x - centre;
    // Placed by its anchor alone, so the slide (which sets the position) keeps it there.
    widget->anchorMin.x = widget->anchorMax.x = centre / canvasSize.x;
    widget->pivot.x = 0.5f;
    panel.Ui().position.x = 0.0f;
    panel.Ui().size.x = width;
}

}  // namespace bm::ui
