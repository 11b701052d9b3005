#pragma once

#include "engine/math_types.h"
#include "engine/node.h"
#include "ui/widget.h"

#include <string>
#include <utility>

namespace bm::ui {

// Rectangles of interface elements, in interface units with y up (see Widget). A node without
// a widget (the canvas, plain grouping nodes) is as large as its own Ui().size and is placed
// with its lower-left corner at Ui().position.

enum class Axis { Horizontal, Vertical };

// The widget of a node, or null.
Widget* WidgetOf(const Node& node);
template <class T>
T* WidgetAs(const Node& node) {
    return node.GetBehavior<T>();
}

// The node's resolved size.
Vec2 SizeOf(const Node& node);
// Size of the rectangle the node is laid out in (its parent's size; zero at the root).
Vec2 ParentSizeOf(const Node& node);
// Lower-left corner and size relative to the parent's lower-left corner.
Rect LocalRect(const Node& node);
// The same, for a parent of known size and the node's widget (null for a plain node) known:
// saves walking up the tree.
Rect LocalRectIn(const Node& node, Vec2 parentSize);
Rect LocalRectIn(const Node& node, const Widget* widget, Vec2 parentSize);
// Places the node so that LocalRect gives `rect`, keeping anchors and pivot.
void SetLocalRect(Node& node, Rect rect);
// The element's place as slides and flights use it: its pivot point relative to the parent's
// lower-left corner. Window templates put the pivot on the window's top edge, so a window
// moved to height -1000 is below the screen whatever its size.
Vec2 PivotPosition(const Node& node);
void SetPivotPosition(Node& node, Vec2 position);
float Height(const Node& node);
float Width(const Node& node);

// Edges relative to the anchors (lower-left and upper-right corner offsets).
Vec2 OffsetMin(const Node& node);
Vec2 OffsetMax(const Node& node);
void SetOffsets(Node& node, Vec2 offsetMin, Vec2 offsetMax);
void SetOffsetMax(Node& node, Vec2 offsetMax);
// Sets the size along one axis, keeping the anchors and the pivot's place.
void SetSizeWithCurrentAnchors(Node& node, Axis axis, float size);
// Anchors on the parent's corners: the node follows the parent's size, inset by the margins.
void Stretch(Node& node, Vec2 lowerLeftMargin = {}, Vec2 upperRightMargin = {});

// Creates a child node carrying a new widget of type T, at `rect` (lower-left corner and size
// relative to the parent) with the default anchors and pivot.
template <class T, class... Args>
T& AddWidget(Node& parent, std::string name, Rect rect, Args&&... args) {
    Node& node = parent.CreateChild(std::move(name));
    T& widget = node.AddBehavior<T>(std::forward<Args>(args)...);
    node.Ui().position = {rect.x, rect.y};
    node.Ui().size = {rect.width, rect.height};
    return widget;
}

// The widget of type T on the first descendant of `root` with that name, or null.
template <class T>
T* FindWidget(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

}  // namespace bm::ui
