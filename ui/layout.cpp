/*
 * Turns a node's anchors, pivot, position and size into a rectangle inside its parent, and back
 * again. With a widget, Ui().size is what is added to the span between the anchors, and
 * Ui().position is the pivot's offset from its reference point in that span; without one they are
 * the plain size and lower-left corner. Nothing is cached: resolving a size climbs through the
 * parents unless the caller passes the parent's size in.
 */
#include "ui/layout.h"

namespace bm::ui {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The span between the two anchors in the parent's units.
Vec2 AnchorSpan(const Widget& widget, Vec2 parentSize) {
    return Mul(widget.anchorMax - widget.anchorMin, parentSize);
}

}  // namespace

Widget* WidgetOf(const Node& node) {
    return node.GetBehavior<Widget>();
}

Vec2 ParentSizeOf(const Node& node) {
    const Node* parent = node.Parent();
    return parent == nullptr ? Vec2{} : SizeOf(*parent);
}

// Recurses through ParentSizeOf and ends at a node without a widget, or at the root, where the
// parent size is zero.
Vec2 SizeOf(const Node& node) {
    const Widget* widget = WidgetOf(node);
    if (widget == nullptr) return node.Ui().size;
    return AnchorSpan(*widget, ParentSizeOf(node)) + node.Ui().size;
}

Rect LocalRect(const Node& node) {
    return LocalRectIn(node, ParentSizeOf(node));
}

Rect LocalRectIn(const Node& node, Vec2 parentSize) {
    return LocalRectIn(node, WidgetOf(node), parentSize);
}

Rect LocalRectIn(const Node& node, const Widget* widget, Vec2 parentSize) {
    if (widget == nullptr) return {node.Ui().position.x, node.Ui().position.y, node.Ui().size.x, node.Ui().size.y};
    const Vec2 anchorLow = Mul(widget->anchorMin, parentSize);
    const Vec2 span = AnchorSpan(*widget, parentSize);
    const Vec2 size = span + node.Ui().size;
    // The pivot weights the span here and the resolved size below. Parent width 1000, anchors 0 to
    // 1, pivot 0.5, size -40, position 0: the pivot lands at 500, the width is 960 and the left
    // edge 500 - 480 = 20.
    const Vec2 pivotPoint = anchorLow + Mul(span, widget->pivot) + node.Ui().position;
    const Vec2 lowerLeft = pivotPoint - Mul(size, widget->pivot);
    return {lowerLeft.x, lowerLeft.y, size.x, size.y};
}

void SetLocalRect(Node& node, Rect rect) {
    const Widget* widget = WidgetOf(node);
    if (widget == nullptr) {
        node.Ui().position = {rect.x, rect.y};
        node.Ui().size = {rect.width, rect.height};
        return;
    }
    const Vec2 parentSize = ParentSizeOf(node);
    const Vec2 anchorLow = Mul(widget->anchorMin, parentSize);
    const Vec2 span = AnchorSpan(*widget, parentSize);
    const Vec2 size{rect.width, rect.height};
    // Solves LocalRectIn backwards: left edge 20 and width 960 in that same parent give 960 - 1000
    // = -40 and 20 + 480 - 500 = 0.
    node.Ui().size = size - span;
    node.Ui().position = Vec2{rect.x, rect.y} + Mul(size, widget->pivot) - (anchorLow + Mul(span, widget->pivot));
}

Vec2 PivotPosition(const Node& node) {
    const Rect rect = LocalRect(node);
    const Widget* widget = WidgetOf(node);
    const Vec2 pivot = widget == nullptr ? Vec2{} : widget->pivot;
    return {rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
}

void SetPivotPosition(Node& node, Vec2 position) {
    // A change of position shifts the rectangle by the same amount, so adding the difference works
    // for any anchors.
    node.Ui().position = node.Ui().position + (position - PivotPosition(node));
}

float Height(const Node& node) {
    return SizeOf(node).y;
}
float Width(const Node& node) {
    return SizeOf(node).x;
}

Vec2 OffsetMin(const Node& node) {
    const Widget* widget = WidgetOf(node);
    const Vec2 pivot = widget == nullptr ? Vec2{} : widget->pivot;
    return node.Ui().position - Mul(node.Ui().size, pivot);
}

Vec2 OffsetMax(const Node& node) {
    const Widget* widget = WidgetOf(node);
    const Vec2 pivot = widget == nullptr ? Vec2{} : widget->pivot;
    return node.Ui().position + Mul(node.Ui().size, Vec2{1.0f - pivot.x, 1.0f - pivot.y});
}

void SetOffsets(Node& node, Vec2 offsetMin, Vec2 offsetMax) {
    const Widget* widget = WidgetOf(node);
    const Vec2 pivot = widget == nullptr ? Vec2{} : widget->pivot;
    node.Ui().size = offsetMax - offsetMin;
    // Needs the size assigned just above, so the two lines can't be swapped.
    node.Ui().position = offsetMin + Mul(node.Ui().size, pivot);
}

void SetOffsetMax(Node& node, Vec2 offsetMax) {
    SetOffsets(node, OffsetMin(node), offsetMax);
}

void SetSizeWithCurrentAnchors(Node& node, Axis axis, float size) {
    const Widget* widget = WidgetOf(node);
    const Vec2 span = widget == nullptr ? Vec2{} : AnchorSpan(*widget, ParentSizeOf(node));
    if (axis == Axis::Horizontal) {
        node.Ui().size.x = size - span.x;
    } else {
        node.Ui().size.y = size - span.y;
    }
}

void Stretch(Node& node, Vec2 lowerLeftMargin, Vec2 upperRightMargin) {
    if (Widget* widget = WidgetOf(node)) {
        widget->anchorMin = {0.0f, 0.0f};
        widget->anchorMax = {1.0f, 1.0f};
        // Offsets point up and right, so the upper margin is negated: margins of 18 give size -36,
        // which leaves 74 of a parent 110 wide.
        SetOffsets(node, lowerLeftMargin, Vec2{} - upperRightMargin);
        return;
    }
    const Vec2 parentSize = ParentSizeOf(node);
    node.Ui().position = lowerLeftMargin;
    node.Ui().size = parentSize - lowerLeftMargin - upperRightMargin;
}

}  // namespace bm::ui
