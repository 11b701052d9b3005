/*
 * Gives texts that belong together one common size. ShareFits asks SizeGroupOf for the group of
 * each text and lowers its fit to the smallest in that group.
 */
#include "ui/text_fit.h"

#include "engine/node.h"
#include "ui/widget.h"
#include "ui/window_parts.h"

#include <algorithm>

namespace bm::ui {

TextSizeGroup SizeGroupOf(const Text& text) {
    if (text.role == TextRole::Own) return {};
    const Node* node = &text.GetNode();
    const Node* top = node;
    for (const Node* at = node->Parent(); at != nullptr; at = at->Parent()) {
        if (at->HasTag(kWindowTag)) return {at, static_cast<std::uint8_t>(text.role)};
        // The last ancestor that still has a parent wins, so the root is never chosen: for canvas,
        // panel, text the group is the panel.
        if (at->Parent() != nullptr) top = at;
    }
    return {top, static_cast<std::uint8_t>(text.role)};
}

// Rewrites the fits in place; the text pointers must be set. Fits of 1.0 and 0.6 in one group both
// become 0.6.
void ShareFits(std::vector<TextFit>& fits) {
    // Few texts share a window's roles: a pass per group over a short list.
    std::vector<TextSizeGroup> groups(fits.size());
    for (std::size_t i = 0; i < fits.size(); ++i) groups[i] = SizeGroupOf(*fits[i].text);
    std::vector<float> shared(fits.size(), 1.0f);
    for (std::size_t i = 0; i < fits.size(); ++i) {
        if (groups[i].window == nullptr) {
            shared[i] = fits[i].fit;
            continue;
        }
        float smallest = fits[i].fit;
        for (std::size_t j = 0; j < fits.size(); ++j) {
            if (groups[j] == groups[i]) smallest = std::min(smallest, fits[j].fit);
        }
        shared[i] = smallest;
    }
    for (std::size_t i = 0; i < fits.size(); ++i) fits[i].fit = shared[i];
}

}  // namespace bm::ui
