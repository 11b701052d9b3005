#pragma once

#include "engine/math_types.h"
#include "ui/controls.h"
#include "ui/widget_visit.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bm {

// How far a scroll view's content is moved up: the part of the content below the viewport
// times how far down the bar is (1 is the top, 0 the bottom). Zero when the content fits.
inline float ScrollOffset(const ui::ScrollView& scroll, float viewportHeight) {
    if (!scroll.vertical) return 0.0f;
    const float overflow = scroll.ContentHeight() - viewportHeight;
    if (!(overflow > 0.0f)) return 0.0f;
    return (1.0f - std::clamp(scroll.verticalNormalizedPosition, 0.0f, 1.0f)) * overflow;
}

// How far a horizontal scroll view's content is moved left (0 is the left end).
inline float HorizontalScrollOffset(const ui::ScrollView& scroll, float viewportWidth) {
    if (!scroll.horizontal || scroll.content == nullptr) return 0.0f;
    const float overflow = ui::Width(*scroll.content) - viewportWidth;
    if (!(overflow > 0.0f)) return 0.0f;
    return std::clamp(scroll.horizontalNormalizedPosition, 0.0f, 1.0f) * overflow;
}

// The children of `parent` that a later sibling hides completely: a shown panel of full
// opacity whose rectangle holds theirs. Only children that carry a panel themselves count
// (what a window draws stays inside its frame).
void CoveredChildren(const Node& parent, std::vector<const Node*>& covered);

// The interface as the player sees it: ui::VisitWidgets with every scroll view's content moved
// by its scroll positions and clipped to the (moved) viewports around it. Rectangles are in
// interface units from the canvas's top-left corner, y down. Keeps its stack between walks, so
// a walk allocates nothing once warmed up.
class InterfaceWalk {
public:
    // Leaves out, from the next walks on, the children of `parent` that a later sibling hides
    // completely (CoveredChildren): windows stacked under an opaque window. Null: none.
    void SetStack(const Node* parent) { stackParent_ = parent; }

    template <class F>
    void Visit(Node& canvas, F&& f) {
        stack_.clear();
        covered_.clear();
        if (stackParent_ != nullptr) CoveredChildren(*stackParent_, covered_);
        int hiddenDepth = -1;
        const Vec2 size = ui::SizeOf(canvas);
        const Rect canvasRect{0.0f, 0.0f, size.x, size.y};
        ui::VisitWidgets(canvas, [&](const ui::WidgetFrame& frame) {
            if (hiddenDepth >= 0 && frame.depth > hiddenDepth) return;
            hiddenDepth = -1;
            if (!covered_.empty() && std::find(covered_.begin(), covered_.end(), &frame.node) != covered_.end()) {
                hiddenDepth = frame.depth;
                return;
            }
            while (!stack_.empty() && stack_.back().depth >= frame.depth) stack_.pop_back();
            const Vec2 offset = stack_.empty() ? Vec2{} : stack_.back().offset;
            const Rect clip = stack_.empty() ? canvasRect : stack_.back().clip;
            Rect rect = frame.rect;
            rect.x -= offset.x;
            rect.y -= offset.y;
            if (frame.widget.Kind() == ui::WidgetKind::ScrollView) {
                const auto& scroll = static_cast<const ui::ScrollView&>(frame.widget);
                const Vec2 own{HorizontalScrollOffset(scroll, frame.rect.width),
                               ScrollOffset(scroll, frame.rect.height)};
                stack_.push_back({frame.depth, offset + own, ui::detail::Intersect(clip, rect)});
            }
            f(ui::WidgetFrame{frame.widget, frame.node, rect, clip, frame.depth});
        });
    }

private:
    struct Scroll {
        int depth;
        Vec2 offset;
        Rect clip;
    };
    std::vector<Scroll> stack_;
    const Node* stackParent_ = nullptr;
    std::vector<const Node*> covered_;
};

}  // namespace bm
