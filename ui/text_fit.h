#pragma once

#include <cstdint>
#include <vector>

namespace bm {
class Node;
}

namespace bm::ui {

class Text;

// One text the presenter is about to draw, with the share of its size it needs to fit its
// rectangle on one line (1 when it fits as it is).
struct TextFit {
    const Text* text = nullptr;
    float fit = 1.0f;
};

// The group a text's size is shared with: its window (the nearest ancestor tagged as a window,
// else the element right under the canvas) and its role there. Texts without a role (Own) have
// no group: the key's window is null.
struct TextSizeGroup {
    const Node* window = nullptr;
    std::uint8_t role = 0;
    friend bool operator==(const TextSizeGroup&, const TextSizeGroup&) = default;
};
TextSizeGroup SizeGroupOf(const Text& text);

// Texts of one role in one window are shown at one size: each fit becomes the smallest fit of
// its group, so one long value shrinks its neighbours with it instead of standing smaller than
// they do. Texts without a role keep their own fit.
void ShareFits(std::vector<TextFit>& fits);

}  // namespace bm::ui
