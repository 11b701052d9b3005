#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"

#include <iterator>
#include <string_view>
#include <vector>

namespace bm {
class Node;
class Scene;
}  // namespace bm

namespace bm::ui {

class Menu;

// What the menu's items do; the city view implements it (the building panels are its own,
// everything else forwards to its Open... operations without allowing a second window).
class MenuTarget {
public:
    virtual ~MenuTarget() = default;
    virtual void OpenBuildingList(Menu& menu, bool landscape) = 0;
    virtual void OpenCityWindow() = 0;
    virtual void OpenBuildingFinderWindow() = 0;
    virtual void OpenSettingsWindow() = 0;
    virtual void OpenStatisticsWindow() = 0;
    virtual void Share() = 0;
    virtual void OpenLeaderboards() = 0;
    virtual void OpenAchievements() = 0;
};

// Item names, in the order the menu fans them out (the tutorial finds the first two by name).
inline constexpr std::string_view kMenuName = "Menu";
inline constexpr std::string_view kMenuButtonName = "MenuButton";
inline constexpr std::string_view kMenuItemNames[] = {
    "OpenBuildingList", "OpenCityWindow", "OpenBuildingFinder", "OpenStatistics", "OpenSettings",
    "OpenLeaderboards", "OpenAchievements", "Share"};

// The menu's buttons in their corner (interface units): the button, the step between the items
// it fans out, and its distance from the screen's edges.
inline constexpr float kMenuButtonSize = 110.0f;
inline constexpr float kMenuItemSpacing = 120.0f;
inline constexpr float kMenuMargin = 20.0f;
// How far the opened menu reaches from its side of the screen: along the bottom in landscape
// (the items fan out sideways), as one column in portrait (they fan upwards).
inline constexpr float kMenuReachLandscape =
    kMenuMargin + kMenuItemSpacing * static_cast<float>(std::size(kMenuItemNames)) + kMenuButtonSize;
inline constexpr float kMenuReachPortrait = kMenuMargin + kMenuButtonSize;

// The button over the city that fans out the item buttons. Items fly from the menu button to
// their places and back; items and the menu button are siblings (their positions are pivot
// positions in the menu node).
class Menu final : public Behavior {
public:
    explicit Menu(MenuTarget& target) : target_(target) {}

    void Start() override;
    // The flights. One timer serves every item and grows once per item each frame, so with
    // n items a flight takes 0.25 / n seconds; an item that has arrived resets it.
    void Update(double deltaSeconds) override;

    void OnSelected();
    void OpenMenu();
    void CloseMenu();
    void OpenBuildingList();
    void OpenCityWindow() { target_.OpenCityWindow(); }
    void OpenBuildingFinderWindow() { target_.OpenBuildingFinderWindow(); }
    void OpenSettings() { target_.OpenSettingsWindow(); }
    void OpenStatistics() { target_.OpenStatisticsWindow(); }
    void OpenLeaderboards() { target_.OpenLeaderboards(); }
    void OpenAchievements() { target_.OpenAchievements(); }
    void Share() { target_.Share(); }

    // The screen is in landscape orientation (either way round).
    static bool UseLandscapeBuildingList(Scene& scene);

    std::vector<Node*> items;
    Node* menuButton = nullptr;
    bool open = false;
    std::vector<Vec2> openedPosition;
    std::vector<Vec2> targetPos;
    std::vector<Vec2> originalPos;
    float animationTimePassed = 0.0f;

private:
    void BindWidgets();

    MenuTarget& target_;
    bool bound_ = false;
};

// Creates the menu from its template as the first child of menuParent, in the layout of the
// screen's current orientation.
Menu& InstantiateMenu(Node& menuParent, MenuTarget& target);

}  // namespace bm::ui
