#pragma once

#include "ui/widget.h"

#include <string_view>

namespace bm {
class Node;
}

namespace bm::ui {

// Nodes already turned for a right-to-left language carry this tag, so a second pass over a
// tree (the scene at its first frame, then each new window) leaves them alone.
inline constexpr std::string_view kRightToLeftTag = "RightToLeft";

// The horizontal mirror of an alignment: left and right change places, centres stay.
TextAlignment MirroredAlignment(TextAlignment alignment);

// Turns an interface tree for a right-to-left language: every element below `root` (and root
// itself when includeRoot) is mirrored within its parent (anchors, pivot and position, so what
// sat on the left edge sits on the right edge), texts read right to left with their alignment
// mirrored, and pictures that point sideways (back and undo arrows) are drawn mirrored. Elements
// added below a turned node later are turned by the next pass.
void AdaptForRightToLeft(Node& root, bool includeRoot = true);

// Whether a picture points sideways and is drawn mirrored for a right-to-left language.
bool PointsSideways(std::string_view picture);

}  // namespace bm::ui
