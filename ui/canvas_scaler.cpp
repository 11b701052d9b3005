#include "ui/canvas_scaler.h"

#include <cmath>

namespace bm::ui {

float CanvasScaler::DiagonalInches(float pixelWidth, float pixelHeight, float dotsPerInch) {
    // An unknown density (0) tells nothing about the size: treat the screen as a phone.
    if (!(dotsPerInch > 0.0f)) return 0.0f;
    return std::sqrt(pixelWidth * pixelWidth + pixelHeight * pixelHeight) / dotsPerInch;
}

void CanvasScaler::ScaleForTablets(float pixelWidth, float pixelHeight, float dotsPerInch) {
    const float diagonal = DiagonalInches(pixelWidth, pixelHeight, dotsPerInch);
    if (diagonal > kTabletDiagonal) {
        scaleFactor_ = diagonal / kReferenceScreenSize;
        referenceResolution_ = originalReferenceResolution_ * scaleFactor_;
    } else {
        // Scaling again on a smaller screen starts from the original, never from an
        // already enlarged reference.
        scaleFactor_ = 1.0f;
        referenceResolution_ = originalReferenceResolution_;
    }
}

void CanvasScaler::RevertToOriginal() {
    scaleFactor_ = 1.0f;
    referenceResolution_ = originalReferenceResolution_;
}

float CanvasScaler::GetScaleFactorY() const {
    if (originalReferenceResolution_.y == 0.0f) return 1.0f;
    return referenceResolution_.y / originalReferenceResolution_.y;
}

}  // namespace bm::ui
