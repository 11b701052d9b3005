#pragma once

#include "economy/building_type.h"
#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <string>
#include <string_view>
#include <vector>

namespace bm {
class CityScene;
struct BuildingProperties;
}  // namespace bm

namespace bm::ui {

inline constexpr std::string_view kBuildingFinderWindowName = "BuildingFinderWindow";
inline constexpr float kBuildingFinderRowHeight = 60.0f;

// The name a building goes by in the finder: shops, factories and headquarters with their
// company in brackets, the one-of-a-kind buildings by their kind, the rest by their name.
std::string BuildingFinderListName(CityScene& scene, const BuildingProperties& record);

// A row of the finder: the building's list name; a tap points the camera at it and opens it.
class BuildingFinderItemBehavior final : public Behavior {
public:
    BuildingFinderItemBehavior(CityScene& scene, Behavior& finder) : scene_(scene), finder_(finder) {}
    void FillUserInterface(const std::string& text, const std::string& id);
    void OpenBuilding();

    Text* name = nullptr;
    std::string plotId;

private:
    CityScene& scene_;
    Behavior& finder_;
};

// The finder's shortcuts to the clicker building, the stock exchange, the airport and the mayor
// mansion; without such a building a shortcut does nothing.
class BuildingFinderQuickAcessItemBehavior final : public Behavior {
public:
    explicit BuildingFinderQuickAcessItemBehavior(CityScene& scene) : scene_(scene) {}
    void OpenClickerBuilding();
    void OpenStockExchange();
    void OpenAirport();
    void OpenMansion();

private:
    void Open(BuildingType kind);
    CityScene& scene_;
};

// Every building by name ("Row0", "Row1", ... 60 apart in the hub's order), filtered by the
// search text ("searchBar"; its spaces are removed, the names' are not).
class BuildingFinderWindowBehavior final : public BuildingWindowBehavior {
public:
    BuildingFinderWindowBehavior(CityScene& scene, const WindowEnvironment& environment)
        : BuildingWindowBehavior(environment), scene_(scene) {}

    void FillUserInterface() override;
    void FillUserInterface(const std::string& text);
    void Search();

    Node* content = nullptr;
    InputField* searchBar = nullptr;
    std::vector<Node*> itemsInScene;
    // Content height above the list (search bar and shortcuts).
    float listTop = 0.0f;

private:
    CityScene& scene_;
    bool filled_ = false;
};

// The finder and city window templates (registered for their kinds).
Node& BuildBuildingFinderWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);

// Points the city camera at the plot, when there is a camera.
void FocusPlot(CityScene& scene, const std::string& plotId);

}  // namespace bm::ui
