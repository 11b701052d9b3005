#pragma once

// A city launched the way the game launches it (the real load, the default hooks, the interface
// of the hub) on three free plots and the clicker building, with "ResidentialSuburbs" in the
// catalogue: what a new player's first minutes need.

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/money_manager.h"
#include "platform/device_info.h"
#include "saving/save_load_manager.h"
#include "support/launch_fixture.h"
#include "ui/city_interface.h"
#include "ui/ui_driver.h"

#include <string>
#include <vector>

namespace bm::test {

struct FirstLaunchWorld : LaunchWorld {
    FirstLaunchWorld() {
        AddCatalogueEntry("1_ResidentialSuburbs",
                          CatalogueEntryJson(1000, 5, BuildingType::RealEstate, {{1, {"B/S1"}}, {2, {"B/S2"}}}));
        // Two models, so records with either variant stand on a plot.
        AddCatalogueEntry("2_Shop", CatalogueEntryJson(2000, 3, BuildingType::Commercial, {{1, {"B/S1", "B/S1"}}}));
        AddBoxModel("B/S1", 8, 8);
        AddBoxModel("B/S2", 10, 10);
        AddBoxModel("B/Clicker", 10, 10);
        device.screenWidth = 1080;
        device.screenHeight = 1920;
    }

    static std::vector<ScenePlot> Plots() {
        std::vector<ScenePlot> plots = PlotRow(3);
        plots.push_back(MakePlot("Clicker", {100.0f, 0.0f, 0.0f}, 20.0f, 20.0f, 0.0f, "ClickerBuilding", "B/Clicker"));
        return plots;
    }

    // A player who founded "Testville" before.
    void StoreCity(std::string name = "Testville") {
        CityProperties city;
        city.name = std::move(name);
        city.foundingDate = 1'700'000'000;
        city.userId = "abcdefgh";
        StoreRecord(kCityPropertiesKey, city);
    }

    // Creates the scene and runs its first frame: hub, plots, the whole load, the interface.
    CityScene& Start(std::vector<ScenePlot> plots = Plots()) {
        CityScene& city = Create(std::move(plots));
        city.GetServices().Register<DeviceInfo>(&device);
        city.Persistence().loadOnStart = true;
        Frame();
        return city;
    }
    void Frame(double seconds = 0.1) { City().Frame(seconds); }
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    ui::CityInterface& Interface() { return Hub().Interface(); }
    ui::UiDriver Driver() { return ui::UiDriver(Interface().Canvas()); }
    std::int64_t MoneyNow() { return Money().Money(); }
    bool Shown(std::string_view window) {
        for (Node* node : Driver().OpenWindows()) {
            if (node->Name() == window) return true;
        }
        return false;
    }

    DeviceInfo device;
};

}  // namespace bm::test
