#pragma once

#include "engine/math_types.h"
#include "engine/node.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

#include <algorithm>

namespace bm::ui {

// One widget as the presenter draws it this frame.
struct WidgetFrame {
    Widget& widget;
    Node& node;
    // Absolute rectangle in interface units, origin at the canvas's top-left corner, y down.
    Rect rect;
    // The part of the canvas the widget may draw into (the viewport of enclosing scroll views).
    Rect clip;
    int depth;
};

namespace detail {

struct VisitPlace {
    Vec2 lowerLeft;  // absolute, y up
    Vec2 scale;      // accumulated
    Vec2 size;       // unscaled, in the node's own units
};

inline Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <class F>
void VisitChildren(Node& parent, const VisitPlace& parentPlace, float canvasHeight, Rect clip, int depth, F& f) {
    for (const auto& owned : parent.Children()) {
        Node& node = *owned;
        if (node.IsDestroyed() || !node.IsActiveSelf()) continue;
        Widget* widget = WidgetOf(node);
        const Rect local = LocalRectIn(node, widget, parentPlace.size);
        const Vec2 nodeScale{node.Ui().scale.x, node.Ui().scale.y};
        VisitPlace place;
        place.scale = {parentPlace.scale.x * nodeScale.x, parentPlace.scale.y * nodeScale.y};
        place.size = {local.width, local.height};
        // Scaling happens about the pivot, as in the layout.
        const Vec2 pivot = widget == nullptr ? Vec2{} : widget->pivot;
        const Vec2 pivotLocal{local.x + local.width * pivot.x, local.y + local.height * pivot.y};
        const Vec2 pivotAbsolute{parentPlace.lowerLeft.x + pivotLocal.x * parentPlace.scale.x,
                                 parentPlace.lowerLeft.y + pivotLocal.y * parentPlace.scale.y};
        place.lowerLeft = {pivotAbsolute.x - local.width * pivot.x * place.scale.x,
                           pivotAbsolute.y - local.height * pivot.y * place.scale.y};
        const float width = local.width * place.scale.x;
        const float height = local.height * place.scale.y;
        const Rect screen{place.lowerLeft.x, canvasHeight - (place.lowerLeft.y + height), width, height};
        Rect childClip = clip;
        if (widget != nullptr) {
            if (widget->enabled) f(WidgetFrame{*widget, node, screen, clip, depth});
            if (widget->Kind() == WidgetKind::ScrollView) childClip = Intersect(clip, screen);
        }
        VisitChildren(node, place, canvasHeight, childClip, depth + 1, f);
    }
}

}  // namespace detail

// Walks every shown widget below `canvas` in drawing order (depth first, children in order, so
// later widgets draw above earlier ones and the window container's order is the z order) and
// calls f(WidgetFrame&). The canvas is a plain node whose Ui().size is the canvas size in
// interface units. Allocates nothing.
template <class F>
void VisitWidgets(Node& canvas, F&& f) {
    const Vec2 size = SizeOf(canvas);
    const detail::VisitPlace root{{0.0f, 0.0f}, {1.0f, 1.0f}, size};
    detail::VisitChildren(canvas, root, size.y, Rect{0.0f, 0.0f, size.x, size.y}, 0, f);
}

}  // namespace bm::ui
