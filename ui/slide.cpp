/*
 * Slides a window between its place and a point below the screen. The caller keeps the target, the
 * origin and the timer between calls: opening or closing sets both positions, then one step per
 * frame moves the window until it is within 1 unit of the target on both axes.
 */
#include "ui/slide.h"

#include "engine/node.h"
#include "ui/layout.h"

namespace bm::ui {

void StartWindowSlide(Node& window, bool animationsOff, Vec2& targetPos, Vec2& originalPos) {
    targetPos = PivotPosition(window);
    if (!animationsOff) SetPivotPosition(window, {targetPos.x, kWindowHiddenHeight});
    originalPos = PivotPosition(window);
}

void CloseWindowSlide(Node& window, bool animationsOff, Vec2& targetPos, Vec2& originalPos) {
    const Vec2 position = PivotPosition(window);
    targetPos = {position.x, kWindowHiddenHeight};
    originalPos = position;
    if (animationsOff) window.Destroy();
}

void StepWindowSlide(Node& window, double deltaSeconds, Vec2 targetPos, Vec2 originalPos, float& animationTimePassed) {
    if (Within(PivotPosition(window), targetPos, 1.0f)) {
        animationTimePassed = 0.0f;
        // A negative target height is what marks a closing window, so a template must place its
        // window at 0 or higher.
        if (targetPos.y < 0.0f) window.Destroy();
        return;
    }
    SetPivotPosition(window, SlideBetween(originalPos, targetPos, animationTimePassed, kWindowSlideSpeed));
    animationTimePassed += static_cast<float>(deltaSeconds);
}

}  // namespace bm::ui
