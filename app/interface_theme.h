#pragma once

#include "ui/color.h"
#include "ui/window_area.h"

namespace bm::app {

// How the presenter dresses the interface model: the model gives every colour and rectangle,
// the theme the shapes around them. Lengths are interface units. The interface manager's style
// slots fill the colours here every frame (InterfacePresenter::TakeLook).
struct InterfaceTheme {
    float windowRounding = 22.0f;
    float panelRounding = 14.0f;
    float buttonRounding = 22.0f;  // at most half the button's height
    float shadowSpread = 14.0f;
    float shadowDrop = 8.0f;
    float shadowAlpha = 0.20f;
    float buttonLip = 5.0f;  // the darker edge below a button
    float buttonLipDarkening = 0.72f;
    float hoverLightening = 0.14f;
    float pressDarkening = 0.86f;
    float disabledTextAlpha = 0.55f;
    float scrollBarWidth = 8.0f;
    float fieldBorder = 2.5f;

    ui::Color focus{0.16f, 0.45f, 0.85f, 1.0f};
    ui::Color invalid{0.80f, 0.20f, 0.18f, 1.0f};
    ui::Color fieldFill{1.0f, 1.0f, 1.0f, 1.0f};
    ui::Color fieldBorderColor{0.78f, 0.80f, 0.84f, 1.0f};
    ui::Color placeholder{0.55f, 0.57f, 0.62f, 1.0f};
    ui::Color text{0.13f, 0.13f, 0.15f, 1.0f};
    ui::Color toggleOn{0.22f, 0.68f, 0.36f, 1.0f};
    ui::Color toggleOff{0.74f, 0.76f, 0.80f, 1.0f};
    ui::Color sliderTrack{0.84f, 0.86f, 0.90f, 1.0f};
    ui::Color knob{1.0f, 1.0f, 1.0f, 1.0f};
    ui::Color scrollBar{0.35f, 0.38f, 0.45f, 0.40f};
    // Dear ImGui's editors: option lists and the colour chooser.
    ui::Color popupFill{1.0f, 0.99f, 0.96f, 1.0f};
    ui::Color popupText{0.16f, 0.18f, 0.25f, 1.0f};
    ui::Color selection{0.98f, 0.80f, 0.36f, 1.0f};

    // The money counter at the top of the screen.
    float counterHeight = ui::kMoneyCounterHeight;
    float counterTop = ui::kMoneyCounterTop;
    float counterFontSize = 46.0f;
    ui::Color counterFill{1.0f, 1.0f, 1.0f, 0.94f};
    ui::Color counterText{0.16f, 0.50f, 0.24f, 1.0f};
    ui::Color coin{0.98f, 0.76f, 0.20f, 1.0f};
    ui::Color coinEdge{0.86f, 0.58f, 0.10f, 1.0f};
};

}  // namespace bm::app
