/*
 * Sets up what a new player sees and turns key presses into button clicks.
 * InstallFirstLaunchInterface registers the window builders, adds the tutorial layer and gives the
 * welcome manager callbacks that build its pages on demand; the second page receives the action
 * that starts the tutorial. The two key functions search windows from the top down, but
 * PressContinue goes on past windows without a usable button, while TapClicker stops at the first
 * open one.
 */
#include "ui/first_launch.h"

#include "cityview/city_scene.h"
#include "engine/game_error.h"
#include "engine/node.h"
#include "ui/building_finder_window.h"
#include "ui/city_interface.h"
#include "ui/city_window.h"
#include "ui/clicker_window.h"
#include "ui/layout.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_driver.h"
#include "ui/window_parts.h"
#include "ui/welcome_screens.h"

namespace bm::ui {

void InstallFirstLaunchInterface(CityInterface& interface) {
    auto* scene = dynamic_cast<CityScene*>(&interface.Canvas().GetScene());
    // Thrown before anything is registered or added, so a wrong scene leaves the interface
    // unchanged.
    if (scene == nullptr) throw GameError("The city's interface needs a city scene");
    WindowManager& windows = interface.Windows();
    windows.RegisterTemplate(WindowKind::Clicker, BuildClickerWindow);
    windows.RegisterTemplate(WindowKind::BuildingFinder, BuildBuildingFinderWindow);
    windows.RegisterTemplate(WindowKind::City, BuildCityWindow);

    // Instructions lie above the windows (they talk about them) and below the message strips.
    Panel& tutorialLayer = AddWidget<Panel>(interface.Canvas(), std::string(kTutorialContainerName), {});
    tutorialLayer.blocksInput = false;
    Stretch(tutorialLayer.GetNode());
    tutorialLayer.GetNode().SetSiblingIndex(interface.WindowContainer().SiblingIndex() + 1);
    auto& tutorial =
        interface.Canvas().AddBehavior<TutorialManager>(*scene, interface, tutorialLayer.GetNode());

    // The page callbacks run after this function has returned, so they hold pointers to the
    // environment, scene and tutorial manager, which must outlive them.
    const WindowEnvironment* environment = &windows.Environment();
    auto& welcome = interface.Canvas().AddBehavior<WelcomeScreenManager>(interface.WindowContainer());
    welcome.pages.emplace_back([environment](Node& container) -> Node& {
        return BuildWelcomeScreen1(container, *environment);
    });
    TutorialManager* tutorialManager = &tutorial;
    welcome.pages.emplace_back([scene, environment, tutorialManager](Node& container) -> Node& {
        return BuildWelcomeScreen2(container, *scene, *environment,
                                   [tutorialManager] { tutorialManager->StartTutorial(); });
    });
}

namespace {
bool ClickTopmost(CityInterface& interface, std::string_view widget) {
    const std::vector<Node*> windows = UiDriver(interface.Canvas()).OpenWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Node* node = (*it)->FindDescendant(widget);
        auto* button = node == nullptr ? nullptr : node->GetBehavior<Button>();
        // A missing or unusable button lets the search go on to the window below; a usable one
        // ends it, whatever Click returns.
        if (button != nullptr && button->Usable()) return button->Click();
    }
    return false;
}
}  // namespace

bool PressContinue(CityInterface& interface) {
    return ClickTopmost(interface, "buttonContinue");
}

bool TapClicker(CityInterface& interface) {
    // Only the window on top takes the key: a question over the clicker keeps it.
    const auto& children = interface.WindowContainer().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children without the window tag and windows that aren't open are passed over and don't
        // count as the one on top.
        if (!(*it)->HasTag(kWindowTag) || !IsOpenWindow(**it)) continue;
        Node* node = (*it)->FindDescendant("buttonTap");
        auto* button = node == nullptr ? nullptr : node->GetBehavior<Button>();
        return button != nullptr && button->Usable() && button->Click();
    }
    return false;
}

}  // namespace bm::ui
