/*
 * Builds the city's menu and flies its items between the menu button and their places.
 * InstantiateMenu lays the items out fully opened; Start records those places and gathers the
 * items on the button. A tap on the button only sets new targets, and Update carries the items
 * there frame by frame, while taps on items are passed to the MenuTarget, which has to outlive the
 * menu. The position vectors run parallel to items and are filled by Start.
 */
#include "ui/main_menu.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "platform/device_info.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/slide.h"
#include "ui/window_environment.h"
#include "ui/window_parts.h"

#include <string>

namespace bm::ui {

namespace {

constexpr float kArrivedDistance = 0.5f;
constexpr float kButtonSize = kMenuButtonSize;
constexpr float kItemSpacing = kMenuItemSpacing;
constexpr float kMargin = kMenuMargin;

}  // namespace

bool Menu::UseLandscapeBuildingList(Scene& scene) {
    const DeviceInfo* device = scene.GetServices().Find<DeviceInfo>();
    // Without a DeviceInfo service, or on a square screen, the answer is portrait.
    return device != nullptr && device->screenWidth > device->screenHeight;
}

void Menu::BindWidgets() {
    // A second pass would register the listeners again and run an action twice per tap.
    if (bound_) return;
    bound_ = true;
    Node& menu = GetNode();
    if (menuButton == nullptr) menuButton = menu.FindChild(kMenuButtonName);
    if (items.empty()) {
        for (std::string_view name : kMenuItemNames) {
            if (Node* item = menu.FindChild(name)) items.push_back(item);
        }
    }
    if (menuButton != nullptr) {
        if (auto* button = menuButton->GetBehavior<Button>()) button->AddListener([this] { OnSelected(); });
    }
    const auto bind = [&](std::string_view name, void (Menu::*action)()) {
        if (Node* item = menu.FindChild(name)) {
            // The member pointer is captured by value, since the parameter of bind is gone by the
            // time the button is tapped.
            if (auto* button = item->GetBehavior<Button>()) button->AddListener([this, action] { (this->*action)(); });
        }
    };
    bind("OpenBuildingList", &Menu::OpenBuildingList);
    bind("OpenBuildingFinder", &Menu::OpenBuildingFinderWindow);
    bind("OpenCityWindow", &Menu::OpenCityWindow);
    bind("OpenSettings", &Menu::OpenSettings);
    bind("OpenLeaderboards", &Menu::OpenLeaderboards);
    bind("OpenAchievements", &Menu::OpenAchievements);
    bind("Share", &Menu::Share);
}

void Menu::Start() {
    BindWidgets();
    open = false;
    const Vec2 home = menuButton == nullptr ? Vec2{} : PivotPosition(*menuButton);
    openedPosition.clear();
    targetPos.clear();
    originalPos.clear();
    for (Node* item : items) {
        // Has to be read before the item is moved home, as the layout's place is kept nowhere else
        // afterwards.
        openedPosition.push_back(PivotPosition(*item));
        SetPivotPosition(*item, home);
        targetPos.push_back(home);
        originalPos.push_back(home);
    }
}

void Menu::Update(double deltaSeconds) {
    for (std::size_t i = 0; i < items.size() && i < targetPos.size(); ++i) {
        Node& item = *items[i];
        // Items at rest keep zeroing the shared timer, so the next flight starts near zero
        // although OpenMenu and CloseMenu never touch it.
        if (Within(PivotPosition(item), targetPos[i], kArrivedDistance)) {
            animationTimePassed = 0.0f;
        } else {
            SetPivotPosition(item, SlideBetween(originalPos[i], targetPos[i], animationTimePassed, kWindowSlideSpeed));
        }
        animationTimePassed += static_cast<float>(deltaSeconds);
    }
}

void Menu::OnSelected() {
    if (open) {
        CloseMenu();
    } else {
        OpenMenu();
    }
}

void Menu::OpenMenu() {
    const bool jump = WindowAnimationsDisabled(GetScene());
    for (std::size_t i = 0; i < items.size() && i < targetPos.size(); ++i) {
        targetPos[i] = openedPosition[i];
        // The start is where the item is now, which need not be the button if it is still flying.
        originalPos[i] = PivotPosition(*items[i]);
        // With animations disabled the item is put in place at once, and the next Update finds it
        // arrived.
        if (jump) SetPivotPosition(*items[i], targetPos[i]);
    }
    open = true;
}

void Menu::CloseMenu() {
    const bool jump = WindowAnimationsDisabled(GetScene());
    // Read again instead of kept from Start, so the items return to where the button is now.
    const Vec2 home = menuButton == nullptr ? Vec2{} : PivotPosition(*menuButton);
    for (std::size_t i = 0; i < items.size() && i < targetPos.size(); ++i) {
        targetPos[i] = home;
        originalPos[i] = PivotPosition(*items[i]);
        if (jump) SetPivotPosition(*items[i], home);
    }
    open = false;
}

void Menu::OpenBuildingList() {
    // The orientation is asked at the tap, whereas the direction of the fan was fixed when the
    // menu was built.
    target_.OpenBuildingList(*this, UseLandscapeBuildingList(GetScene()));
}

Menu& InstantiateMenu(Node& menuParent, MenuTarget& target) {
    const bool landscape = Menu::UseLandscapeBuildingList(menuParent.GetScene());
    Node& menu = menuParent.CreateChildAt(0, std::string(kMenuName));
    menu.AddTag(kWindowTag);
    Panel& frame = menu.AddBehavior<Panel>();
    frame.blocksInput = false;
    // The menu sits in the lower-right corner; portrait fans the items upwards, landscape
    // to the left.
    frame.anchorMin = frame.anchorMax = {1.0f, 0.0f};
    // Anchors and pivot share the parent's lower-right corner, so the position below is simply the
    // margin from both edges.
    frame.pivot = {1.0f, 0.0f};
    menu.Ui().position = {-kMargin, kMargin};
    menu.Ui().size = {kButtonSize, kButtonSize};
    float step = 0.0f;
    for (std::string_view name : kMenuItemNames) {
        // Grows before it is used, which leaves offset 0 to the menu button: the first item sits
        // at 120, the eighth at 960.
        step += kItemSpacing;
        const Rect place =
            landscape ? Rect{-step, 0.0f, kButtonSize, kButtonSize} : Rect{0.0f, step, kButtonSize, kButtonSize};
        Button& item = AddWidget<Button>(menu, std::string(name), place);
        Themed(item, StyleSlot::AccentColor);
        Image& icon = AddWidget<Image>(item.GetNode(), "Icon", {}, "Images/Menu/" + std::string(name));
        // Replaces the empty rectangle given above: 18 on each side leaves an icon of 74 in the
        // button's 110.
        Stretch(icon.GetNode(), {18.0f, 18.0f}, {18.0f, 18.0f});
    }
    Button& button = AddWidget<Button>(menu, std::string(kMenuButtonName), {0.0f, 0.0f, kButtonSize, kButtonSize});
    Themed(button, StyleSlot::AccentColor);
    Image& icon = AddWidget<Image>(button.GetNode(), "Icon", {}, "Images/Menu/MenuButton");
    Stretch(icon.GetNode(), {18.0f, 18.0f}, {18.0f, 18.0f});
    // Added last, once the children it looks up by name exist.
    return menu.AddBehavior<Menu>(target);
}

}  // namespace bm::ui
