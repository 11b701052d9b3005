#pragma once

#include "ui/window_operations.h"

namespace bm {
class Node;
}

namespace bm::ui {

class WindowManager;
struct WindowEnvironment;

// The window templates of the construction and upgrade loop, each created as the last child
// of the container with its behaviour attached.
Node& BuildRealEstateWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
// Also sets the plot id and fills the window (its opener's part).
Node& BuildUpgradeWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);

// Registers the two with the window manager (real estate and upgrade in progress).
void RegisterBuildingWindowTemplates(WindowManager& windows);

}  // namespace bm::ui
