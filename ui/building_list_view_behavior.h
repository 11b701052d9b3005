#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"

#include <string_view>

namespace bm::ui {

class BuidingScrollContentManager;
class BuildingList;
class Menu;
struct ConstructionContext;

// Object names of the two construction panels.
inline constexpr std::string_view kBuildingListPortraitName = "BuildingListPortrait";
inline constexpr std::string_view kBuildingListLandscapeName = "BuildingListLandscape";

// The sliding panel that holds the construction pages. It rests below the screen, slides up
// when opened (never while a window is open) and back down when closed; it is never destroyed.
// Its places are its offsets from its anchors on the screen's bottom edge: the vertical one is
// the height of its top edge, and a canvas that changes size keeps the panel in its place.
class BuildingListViewBehavior final : public Behavior {
public:
    static constexpr float kPortraitClosedHeight = -600.0f;
    static constexpr float kLandscapeClosedHeight = -2500.0f;
    static constexpr float kTutorialMargin = 35.0f;

    BuildingListViewBehavior(ConstructionContext& context, bool landscape)
        : isLandscape(landscape), context_(context) {}

    // The creation step: remembers the template's place as the opened one and moves to the
    // closed place. Runs when the panel is built.
    void Create();
    // The slide (within 1 unit counts as arrived).
    void Update(double deltaSeconds) override;

    // Ignored while a window is open or the panel is disabled; disables the revert button.
    void Open();
    // Placement mode off, plot markings cleared, slides down.
    void CloseWindow();
    void SwitchOpenClose();

    // The page manager inside the panel and the strip its page shows (null on the overview).
    BuidingScrollContentManager* Pages() const { return pages; }
    BuildingList* CurrentList() const;
    Vec2 ClosedPosition() const;
    Vec2 Position() const;
    void SetPosition(Vec2 position);

    bool isLandscape;
    bool disabled = false;
    Menu* menu = nullptr;
    Vec2 targetPos;
    Vec2 originalPos;
    Vec2 openedPosition;
    float animationTimePassed = 0.0f;
    bool isOpen = false;
    BuidingScrollContentManager* pages = nullptr;

private:
    ConstructionContext& context_;
};

}  // namespace bm::ui
