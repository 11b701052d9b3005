#pragma once

namespace bm::ui {

class CityInterface;

// What a new player meets in the city's interface: the clicker window, the welcome pages and
// the tutorial, the building finder and the city window. Registers the window templates and
// creates the managers (each registered in the scene's services).
void InstallFirstLaunchInterface(CityInterface& interface);

}  // namespace bm::ui
