#pragma once

#include "engine/behavior.h"
#include "ui/color.h"

#include <array>

namespace bm {
class Random;
}

namespace bm::ui {

class Text;

// Lets a text's four corners drift between random colours, one change every five seconds,
// drawn from the scene's cosmetic random stream (it never touches the game's own).
class RainbowText final : public Behavior {
public:
    static constexpr float kChangeSeconds = 5.0f;

    explicit RainbowText(Text& text);

    // The first targets.
    void Start() override;
    void Update(double deltaSeconds) override;

    // The corners as they are now become the start of the next change, towards four new random
    // colours (uniform hue, saturation and brightness, opaque).
    void SetNewTargetColors();
    void Enable() { enabled = true; }
    // Stops and shows the text's own colour again.
    void Disable();

    std::array<Color, 4> currentColors{};
    std::array<Color, 4> targetColors{};
    Color defaultColor;
    float timeCurrentColor = 0.0f;
    bool enabled = true;

private:
    Random& Cosmetic();
    Text& text_;
};

// A colour from hue, saturation and value, each from 0 to 1.
Color ColorFromHsv(float hue, float saturation, float value, float alpha = 1.0f);

}  // namespace bm::ui
