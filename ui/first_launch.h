#pragma once

namespace bm::ui {

class CityInterface;

// What a new player meets in the city's interface: the clicker window, the welcome pages and
// the tutorial, the building finder and the city window. Registers the window templates and
// creates the managers (each registered in the scene's services).
void InstallFirstLaunchInterface(CityInterface& interface);

// Keyboard ways for the desktop: Enter presses the continue button of the topmost page or
// instruction that shows one; space taps the open clicker window's coin (once per key press;
// the caller leaves out the key's auto-repeat). False when there was nothing to press.
bool PressContinue(CityInterface& interface);
bool TapClicker(CityInterface& interface);

}  // namespace bm::ui
