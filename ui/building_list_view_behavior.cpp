#include "ui/building_list_view_behavior.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "engine/node.h"
#include "ui/building_list.h"
#include "ui/building_list_pages.h"
#include "ui/construction_context.h"
#include "ui/layout.h"
#include "ui/slide.h"
#include "ui/window_environment.h"
#include "ui/window_manager.h"

namespace bm::ui {

Vec2 BuildingListViewBehavior::ClosedPosition() const {
    return {openedPosition.x, isLandscape ? kLandscapeClosedHeight : kPortraitClosedHeight};
}

void BuildingListViewBehavior::Create() {
    Node& panel = GetNode();
    openedPosition = PivotPosition(panel);
    SetPivotPosition(panel, ClosedPosition());
    originalPos = targetPos = ClosedPosition();
    disabled = false;
}

void BuildingListViewBehavior::Update(double deltaSeconds) {
    Node& panel = GetNode();
    const Vec2 position = PivotPosition(panel);
    if (Within(position, targetPos, 1.0f)) {
        animationTimePassed = 0.0f;
        return;
    }
    SetPivotPosition(panel, SlideBetween(originalPos, targetPos, animationTimePassed, kWindowSlideSpeed));
    animationTimePassed += static_cast<float>(deltaSeconds);
}

BuildingList* BuildingListViewBehavior::CurrentList() const {
    return pages == nullptr ? nullptr : pages->ShownList();
}

void BuildingListViewBehavior::Open() {
    if (disabled || context_.windows.WindowOpened()) return;
    if (BuildingList* list = CurrentList()) list->EnableRevertButton(false);
    Node& panel = GetNode();
    targetPos = openedPosition;
    if (context_.tutorialInstructionHeight) {
        if (const auto height = context_.tutorialInstructionHeight()) targetPos.y += *height + kTutorialMargin;
    }
    if (WindowAnimationsDisabled(GetScene())) SetPivotPosition(panel, targetPos);
    originalPos = PivotPosition(panel);
    animationTimePassed = 0.0f;
    isOpen = true;
}

void BuildingListViewBehavior::CloseWindow() {
    CityViewManager& hub = context_.scene.Hub();
    hub.buildMode = false;
    hub.DisableAllPlotMarkings();
    Node& panel = GetNode();
    targetPos = ClosedPosition();
    if (WindowAnimationsDisabled(GetScene())) SetPivotPosition(panel, targetPos);
    originalPos = PivotPosition(panel);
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
