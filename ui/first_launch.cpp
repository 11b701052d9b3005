#include "ui/first_launch.h"

#include "cityview/city_scene.h"
#include "engine/game_error.h"
#include "engine/node.h"
#include "ui/city_interface.h"
#include "ui/clicker_window.h"
#include "ui/welcome_screens.h"

namespace bm::ui {

void InstallFirstLaunchInterface(CityInterface& interface) {
    auto* scene = dynamic_cast<CityScene*>(&interface.Canvas().GetScene());
    if (scene == nullptr) throw GameError("The city's interface needs a city scene");
    WindowManager& windows = interface.Windows();
    windows.RegisterTemplate(WindowKind::Clicker, BuildClickerWindow);

    const WindowEnvironment* environment = &windows.Environment();
    auto& welcome = interface.Canvas().AddBehavior<WelcomeScreenManager>(interface.WindowContainer());
    welcome.pages.emplace_back([environment](Node& container) -> Node& {
        return BuildWelcomeScreen1(container, *environment);
    });
    welcome.pages.emplace_back([scene, environment](Node& container) -> Node& {
        return BuildWelcomeScreen2(container, *scene, *environment, [] {});
    });
}

}  // namespace bm::ui
