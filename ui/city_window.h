#pragma once

#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <string_view>

namespace bm {
class CityScene;
}

namespace bm::ui {

inline constexpr std::string_view kCityWindowName = "CityWindow";

// The city's window: its name (renamable), inhabitants, buildings and founding day, and the
// ways to the financial balance and the chief executive's window.
class CityWindowBehavior final : public BuildingWindowBehavior {
public:
    CityWindowBehavior(CityScene& scene, const WindowEnvironment& environment)
        : BuildingWindowBehavior(environment), scene_(scene) {}

    void Start() override;
    void FillUserInterface() override;
    void EditName();
    // Takes the typed name as the city's; false (the input marked and left open) when the name
    // would break the saved lists.
    bool ConfirmNameEdit();
    void OpenFinancialBalanceWindow();
    void OpenStatisticsWindow();
    void OpenManageCeoWindow();

    Text* textCityName = nullptr;
    InputField* inputFieldEditName = nullptr;
    Text* textInhabitants = nullptr;
    Text* textBuildings = nullptr;
    Text* textFoundingDate = nullptr;

private:
    NameEditWidgets CityNameWidgets() const;
    CityScene& scene_;
};

Node& BuildCityWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);

}  // namespace bm::ui
