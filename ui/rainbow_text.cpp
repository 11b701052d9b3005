/*
 * Fades a text's four corner colours from one random set to the next. Start picks the first
 * targets, then Update blends the corners a little further each frame and asks for new targets
 * once timeCurrentColor has reached 1. Each change starts from the colours on show, so the text
 * does not jump between sets.
 */
#include "ui/rainbow_text.h"

#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "ui/user_interface_manager.h"
#include "ui/widget.h"

#include <algorithm>
#include <cmath>

namespace bm::ui {

Color ColorFromHsv(float hue, float saturation, float value, float alpha) {
    // Only the fraction of the hue counts, so hues wrap: -0.25 becomes 0.75, h is 4.5, and that is
    // sector 4 with f at 0.5.
    const float h = (hue - std::floor(hue)) * 6.0f;
    // For a tiny negative hue the fraction can round up to 1 and h to 6, so the sector is held at
    // 5.
    const int sector = std::min(static_cast<int>(h), 5);
    const float f = h - static_cast<float>(sector);
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    switch (sector) {
    case 0: return {value, t, p, alpha};
    case 1: return {q, value, p, alpha};
    case 2: return {p, value, t, alpha};
    case 3: return {p, q, value, alpha};
    case 4: return {t, p, value, alpha};
    default: return {value, p, q, alpha};
    }
}

RainbowText::RainbowText(Text& text) : defaultColor(text.color), text_(text) {}

Random& RainbowText::Cosmetic() { return GetNode().GetScene().CosmeticRandom(); }

void RainbowText::Start() { SetNewTargetColors(); }

void RainbowText::SetNewTargetColors() {
    currentColors = text_.gradient ? text_.corners : std::array<Color, 4>{text_.color, text_.color, text_.color, text_.color};
    timeCurrentColor = 0.0f;
    Random& random = Cosmetic();
    for (Color& target : targetColors) {
        const float hue = random.Range(0.0f, 1.0f);
        const float saturation = random.Range(0.0f, 1.0f);
        const float value = random.Range(0.0f, 1.0f);
        target = ColorFromHsv(hue, saturation, value);
    }
}

void RainbowText::Update(double deltaSeconds) {
    if (!enabled) return;
    if (timeCurrentColor >= 1.0f) SetNewTargetColors();
    text_.gradient = true;
    for (std::size_t corner = 0; corner < 4; ++corner) {
        text_.corners[corner] = Mix(currentColors[corner], targetColors[corner], timeCurrentColor);
    }
    // Time moves on after drawing, so a change first shows its start colours, and a factor of 1 or
    // more is replaced before it reaches Mix.
    timeCurrentColor += static_cast<float>(deltaSeconds) / kChangeSeconds;
}

// Targets and progress are kept, so after Enable the fade resumes where it stopped.
void RainbowText::Disable() {
    enabled = false;
    text_.gradient = false;
    text_.color = defaultColor;
    text_.corners = {defaultColor, defaultColor, defaultColor, defaultColor};
}

}  // namespace bm::ui
