#pragma once

#include <vector>

namespace bm {
class Log;
}

namespace bm::ui {

class Text;
class TextMeasurer;

struct UIUtils {
    // Label rows whose value follows the label: for each label element, its value is the first
    // text among its direct children. Pictures among its direct children move one level up
    // (they become the label's siblings, keeping their place); the label's right edge is pulled
    // in to -20 - w, and the value gets width w and horizontal position w + 10, w being the
    // value's preferred width. Values are anchored on the label's right edge (see
    // AddAutoSizeLabel in ui/window_parts.h).
    static void AdaptAutoSizeElements(const std::vector<Text*>& elements, Log& log, const TextMeasurer* measurer);
    // The sizing half of it for one label, quietly: the value of a label row that changes (a
    // counting time) keeps its row's text size instead of shrinking into its old width.
    static void FitAutoSizeValue(Text& label, const TextMeasurer* measurer);
};

}  // namespace bm::ui
