#pragma once

#include "engine/math_types.h"

namespace bm {
class Node;
}

namespace bm::ui {

// The money counter's pill at the top centre of the screen, in interface units from the top.
inline constexpr float kMoneyCounterTop = 22.0f;
inline constexpr float kMoneyCounterHeight = 84.0f;
// Windows are panels at most this wide (a portrait phone's reference width, in interface
// units, so it scales with the interface), however wide the screen is.
inline constexpr float kWindowAreaMaxWidth = 1080.0f;
// The windows' own margin inside the area (see BuildWindowSkeleton).
inline constexpr float kWindowAreaMargin = 10.0f;

// Where windows may lie on a canvas of the given size (interface units, y up): the full height
// below the money counter down to bottomInset (room for a banner), at most kWindowAreaMaxWidth
// wide, centred.
Rect WindowArea(Vec2 canvasSize, float bottomInset = 0.0f);

// The rule every window follows, whatever its template: the window container (and the overlay
// with the message strips) becomes the window area of the canvas, and a dark pane in the
// container still covers the whole canvas. Run every frame: the canvas follows the screen. A
// ContainerBehavior on the container keeps its banner's room at the bottom.
void LayoutWindowArea(Node& container, Vec2 canvasSize);

// The construction panel along the bottom keeps clear of the menu in its corner: in landscape
// it ends before the opened menu's row of buttons (and at about half the screen), in portrait
// before the menu's column. Mirrored with the panel for a right-to-left language. Only the
// horizontal placement changes; the panel slides up and down as before.
void LayoutConstructionPanel(Node& panel, bool landscape, Vec2 canvasSize);

}  // namespace bm::ui
