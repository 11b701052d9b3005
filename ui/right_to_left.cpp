/*
 * Flips an interface tree from left-to-right to right-to-left. The walk goes from parent to child,
 * turning each untagged node within its own parent and tagging it. Because mirroring twice would
 * restore the old layout, the tag is what makes repeated passes possible.
 */
#include "ui/right_to_left.h"

#include "engine/node.h"
#include "ui/layout.h"

#include <array>

namespace bm::ui {

namespace {

void Mirror(Node& node) {
    Widget* widget = WidgetOf(node);
    if (widget == nullptr) {
        // A plain grouping node keeps its box; its children are mirrored inside it.
        return;
    }
    // The old minimum is saved because the next line overwrites it. Minimum and maximum also trade
    // places to stay in order: anchors 0 to 0.25 become 0.75 to 1.
    const float anchorMin = widget->anchorMin.x;
    widget->anchorMin.x = 1.0f - widget->anchorMax.x;
    widget->anchorMax.x = 1.0f - anchorMin;
    widget->pivot.x = 1.0f - widget->pivot.x;
    // An offset of 20 to the right of the anchor becomes 20 to the left of the mirrored one.
    node.Ui().position.x = -node.Ui().position.x;
    switch (widget->Kind()) {
        case WidgetKind::Text: {
            auto& text = static_cast<Text&>(*widget);
            text.rightToLeft = true;
            text.alignment = MirroredAlignment(text.alignment);
            break;
        }
        case WidgetKind::Image: {
            auto& image = static_cast<Image&>(*widget);
            // Toggled rather than set, so a picture that was already mirrored turns back.
            if (PointsSideways(image.picture)) image.mirrored = !image.mirrored;
            break;
        }
        default:
            break;
    }
}

void AdaptTree(Node& node, bool self) {
    if (node.IsDestroyed()) return;
    // A tagged node is skipped, but its children are still visited, which is how elements added
    // later get turned.
    if (self && !node.HasTag(kRightToLeftTag)) {
        node.AddTag(kRightToLeftTag);
        Mirror(node);
    }
    // Children are always included. A root left out by the caller stays untagged, so a later pass
    // may still turn it.
    for (const auto& child : node.Children()) AdaptTree(*child, true);
}

}  // namespace

TextAlignment MirroredAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
            return TextAlignment::TopRight;
        case TextAlignment::TopRight:
            return TextAlignment::TopLeft;
        case TextAlignment::MiddleLeft:
            return TextAlignment::MiddleRight;
        case TextAlignment::MiddleRight:
            return TextAlignment::MiddleLeft;
        case TextAlignment::BottomLeft:
            return TextAlignment::BottomRight;
        case TextAlignment::BottomRight:
            return TextAlignment::BottomLeft;
        case TextAlignment::BaselineLeft:
            return TextAlignment::BaselineRight;
        case TextAlignment::BaselineRight:
            return TextAlignment::BaselineLeft;
        default:
            return alignment;
    }
}

bool PointsSideways(std::string_view picture) {
    constexpr std::array<std::string_view, 2> kSideways{"Images/Construction/Back", "Images/Construction/Revert"};
    // The whole name has to match; a longer path that merely starts with one of these does not
    // count.
    for (std::string_view sideways : kSideways) {
        if (picture == sideways) return true;
    }
    return false;
}

void AdaptForRightToLeft(Node& root, bool includeRoot) {
    AdaptTree(root, includeRoot);
}

}  // namespace bm::ui
