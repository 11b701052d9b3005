/*
 * Slides the construction panel between an opened and a closed place. Opening and closing set a
 * target, a starting point and a zeroed clock; Update then moves the panel a step per call until
 * it arrives.
 */
#include "ui/building_list_view_behavior.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "engine/node.h"
#include "ui/building_list.h"
#include "ui/building_list_pages.h"
#include "ui/construction_context.h"
#include "ui/slide.h"
#include "ui/window_environment.h"
#include "ui/window_manager.h"

namespace bm::ui {

Vec2 BuildingListViewBehavior::Position() const {
    return GetNode().Ui().position;
}

void BuildingListViewBehavior::SetPosition(Vec2 position) {
    GetNode().Ui().position = position;
}

Vec2 BuildingListViewBehavior::ClosedPosition() const {
    return {openedPosition.x, isLandscape ? kLandscapeClosedHeight : kPortraitClosedHeight};
}

void BuildingListViewBehavior::Create() {
    // Has to be read before the panel moves; a second call while closed would take the closed
    // place as the opened one.
    openedPosition = Position();
    SetPosition(ClosedPosition());
    originalPos = targetPos = ClosedPosition();
    disabled = false;
}

void BuildingListViewBehavior::Update(double deltaSeconds) {
    if (Within(Position(), targetPos, 1.0f)) {
        animationTimePassed = 0.0f;
        return;
    }
    SetPosition(SlideBetween(originalPos, targetPos, animationTimePassed, kWindowSlideSpeed));
    animationTimePassed += static_cast<float>(deltaSeconds);
}

BuildingList* BuildingListViewBehavior::CurrentList() const {
    return pages == nullptr ? nullptr : pages->ShownList();
}

void BuildingListViewBehavior::Open() {
    if (disabled || context_.windows.WindowOpened()) return;
    if (BuildingList* list = CurrentList()) list->EnableRevertButton(false);
    targetPos = openedPosition;
    if (context_.tutorialInstructionHeight) {
        // Lifts the panel by the tutorial's height: opened at 570 with a height of 100, the target
        // is 570 + 100 + 35 = 705. openedPosition stays unchanged, so the lift doesn't add up over
        // several openings.
        if (const auto height = context_.tutorialInstructionHeight()) targetPos.y += *height + kTutorialMargin;
    }
    if (WindowAnimationsDisabled(GetScene())) SetPosition(targetPos);
    // Taken after the possible jump, so without animations start and target agree and Update finds
    // the panel arrived. Otherwise a slide broken off halfway continues from where the panel
    // stands.
    originalPos = Position();
    animationTimePassed = 0.0f;
    isOpen = true;
}

void BuildingListViewBehavior::CloseWindow() {
    CityViewManager& hub = context_.scene.Hub();
    hub.buildMode = false;
    hub.DisableAllPlotMarkings();
    targetPos = ClosedPosition();
    if (WindowAnimationsDisabled(GetScene())) SetPosition(targetPos);
    originalPos = Position();
    animationTimePassed = 0.0f;
    isOpen = false;
}

void BuildingListViewBehavior::SwitchOpenClose() {
    if (isOpen) {
        CloseWindow();
    } else {
        Open();
    }
}

}  // namespace bm::ui
