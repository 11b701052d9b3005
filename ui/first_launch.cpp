#include "ui/first_launch.h"

#include "ui/city_interface.h"
#include "ui/clicker_window.h"

namespace bm::ui {

void InstallFirstLaunchInterface(CityInterface& interface) {
    WindowManager& windows = interface.Windows();
    windows.RegisterTemplate(WindowKind::Clicker, BuildClickerWindow);
}

}  // namespace bm::ui
