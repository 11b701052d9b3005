#pragma once

#include "engine/math_types.h"

#include <algorithm>
#include <cmath>

namespace bm {
class Node;
}

namespace bm::ui {

// Window, dialog, strip and menu slides: linear from the start to the target at the fraction
// clamp(time × speed, 0, 1); speed 4 gives the 0.25 s slide of windows.
constexpr float kWindowSlideSpeed = 4.0f;
constexpr float kMessageSlideSpeed = 10.0f;
constexpr float kWindowHiddenHeight = -1000.0f;
constexpr float kMessageHiddenHeight = -300.0f;

inline bool Within(Vec2 a, Vec2 b, float distance) {
    return std::abs(a.x - b.x) < distance && std::abs(a.y - b.y) < distance;
}

inline Vec2 SlideBetween(Vec2 originalPos, Vec2 targetPos, float animationTimePassed, float speed) {
    return originalPos + (targetPos - originalPos) * std::clamp(animationTimePassed * speed, 0.0f, 1.0f);
}

// The slide of a building window (ui/slide.cpp). In: from below the screen to where its template
// placed it, at once with animations off.
void StartWindowSlide(Node& window, bool animationsOff, Vec2& targetPos, Vec2& originalPos);
// Out: from where it is to below the screen; with animations off the window goes at once.
void CloseWindowSlide(Node& window, bool animationsOff, Vec2& targetPos, Vec2& originalPos);
// One frame: at its target the timer restarts (a window that slid out is destroyed there);
// elsewhere it moves on.
void StepWindowSlide(Node& window, double deltaSeconds, Vec2 targetPos, Vec2 originalPos, float& animationTimePassed);

}  // namespace bm::ui
