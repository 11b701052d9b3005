#pragma once

#include "engine/math_types.h"

namespace bm::ui {

// Keeps interface elements at about the physical size they have on a 6-inch phone: on
// screens larger than 7 inches the interface's reference resolution grows with the diagonal.
class CanvasScaler {
public:
    static constexpr float kReferenceScreenSize = 6.0f;  // inches
    static constexpr float kTabletDiagonal = 7.0f;

    // Remembers the scaler's reference resolution as the original.
    explicit CanvasScaler(Vec2 referenceResolution)
        : referenceResolution_(referenceResolution), originalReferenceResolution_(referenceResolution) {}

    // Diagonal = sqrt(width² + height²) / dpi (pixels and density as the device reports).
    // Above 7 inches: scaleFactor = diagonal / 6 and the reference resolution is the original
    // times the factor; otherwise the factor is 1 and the original reference applies.
    void ScaleForTablets(float pixelWidth, float pixelHeight, float dotsPerInch);
    void RevertToOriginal();

    float GetScaleFactor() const { return scaleFactor_; }
    // Current reference height over the original one.
    float GetScaleFactorY() const;
    Vec2 ReferenceResolution() const { return referenceResolution_; }
    Vec2 OriginalReferenceResolution() const { return originalReferenceResolution_; }

    static float DiagonalInches(float pixelWidth, float pixelHeight, float dotsPerInch);

private:
    Vec2 referenceResolution_;
    Vec2 originalReferenceResolution_;
    float scaleFactor_ = 1.0f;
};

}  // namespace bm::ui
