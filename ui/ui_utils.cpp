/*
 * Lays out label rows whose value text must show at its full preferred width. The batch pass moves
 * pictures out of each label first, then hands the row to the sizing step, which measures the
 * value and pulls the label's edge in to make room. Measuring uses the text as it stands, so the
 * value has to be set before the call.
 */
#include "ui/ui_utils.h"

#include "engine/log.h"
#include "ui/component_utils.h"
#include "ui/layout.h"
#include "ui/text_metrics.h"
#include "ui/widget.h"

namespace bm::ui {

void UIUtils::AdaptAutoSizeElements(const std::vector<Text*>& elements, Log& log, const TextMeasurer* measurer) {
    for (Text* label : elements) {
        if (label == nullptr) continue;
        Node& element = label->GetNode();
        Text& value = ComponentUtils::GetComponentOnlyInChildren<Text>(element);
        if (Node* parent = element.Parent()) {
            // Read before FitAutoSizeValue narrows the label, so pictures keep their old place: x
            // 5 inside a label at x 30 becomes x 35 in the parent.
            const Rect elementRect = LocalRect(element);
            for (Image* image : ComponentUtils::GetComponentsOnlyInChildren<Image>(element)) {
                Node& picture = image->GetNode();
                const Rect inElement = LocalRect(picture);
                picture.SetParent(*parent);
                SetLocalRect(picture, {inElement.x + elementRect.x, inElement.y + elementRect.y, inElement.width,
                                       inElement.height});
            }
        }
        log.Info("Parent: " + label->GetText() + " Value: " + value.GetText());
        FitAutoSizeValue(*label, measurer);
    }
}

void UIUtils::FitAutoSizeValue(Text& label, const TextMeasurer* measurer) {
    Node& element = label.GetNode();
    Text& value = ComponentUtils::GetComponentOnlyInChildren<Text>(element);
    const float w = PreferredWidth(value, measurer);
    // Mirrored for a right-to-left language, the value stands on the label's left.
    const bool mirrored = value.anchorMax.x < 0.5f;
    if (mirrored) {
        SetOffsets(element, {20.0f + w, OffsetMin(element).y}, OffsetMax(element));
    } else {
        // Set from w alone, not added to the old offset, so refitting does not creep: w = 50 gives
        // -70 here and x 60 for the value.
        SetOffsetMax(element, {-20.0f - w, OffsetMax(element).y});
    }
    SetSizeWithCurrentAnchors(value.GetNode(), Axis::Horizontal, w);
    value.GetNode().Ui().position.x = mirrored ? -(w + 10.0f) : w + 10.0f;
}

}  // namespace bm::ui
