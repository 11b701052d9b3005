#pragma once

// A headless city with its interface: a small synthetic catalogue, four plots and a device.
// The hub owns the interface of every city; a city built without one gets its own here.

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/building_properties.h"
#include "platform/device_info.h"
#include "support/city_fixture.h"
#include "ui/building_list.h"
#include "ui/building_list_pages.h"
#include "ui/building_list_view_behavior.h"
#include "ui/city_interface.h"
#include "ui/ui_driver.h"

#include <memory>
#include <string>

namespace bm::test {

struct CityUiWorld {
    CityUiWorld() {
        // Homes: two level-1 models; Shop: needs a residential building; Lab: one per city;
        // Giant: fits no plot; Odd: a requirement naming no kind.
        world.AddCatalogueEntry(
            "1_Homes", CatalogueEntryJson(1000, 3, BuildingType::RealEstate, {{1, {"B/H1a", "B/H1b"}}, {2, {"B/H2"}}}));
        world.AddCatalogueEntry(
            "2_Shop", CatalogueEntryJson(2000, 5, BuildingType::Commercial, {{1, {"B/S1"}}}, {"buildRealEstate"}));
        world.AddCatalogueEntry(
            "3_Lab", CatalogueEntryJson(3000, 2, BuildingType::ResearchDepartment, {{1, {"B/L1"}}}, {"unique"}));
        world.AddCatalogueEntry("4_Giant", CatalogueEntryJson(1200, 2, BuildingType::RealEstate, {{1, {"B/G1"}}}));
        world.AddCatalogueEntry("5_Odd", CatalogueEntryJson(1300, 2, BuildingType::ResearchDepartment, {{1, {"B/L1"}}},
                                                            {"buildSpaceport"}));
        world.AddBoxModel("B/H1a", 8, 8);
        world.AddBoxModel("B/H1b", 9, 9);
        world.AddBoxModel("B/H2", 10, 10);
        world.AddBoxModel("B/S1", 8, 8);
        world.AddBoxModel("B/L1", 12, 12);
        world.AddBoxModel("B/G1", 30, 30);
        device.screenWidth = 1080;
        device.screenHeight = 1920;
    }
    ~CityUiWorld() {
        ownInterface.reset();
        world.scene.reset();
    }

    // Creates the city on three 20 × 20 plots and a 6 × 6 one, launches it with `money` and
    // runs its first frame.
    void Launch(std::int64_t money = 100000) {
        std::vector<ScenePlot> plots = PlotRow(3);
        plots.push_back(MakePlot("Plot (9)", {200.0f, 0.0f, 0.0f}, 6.0f, 6.0f));
        world.Create(std::move(plots));
        City().GetServices().Register<DeviceInfo>(&device);
        if (auto* existing = City().GetServices().Find<ui::CityInterface>()) {
            interface = existing;
        } else {
            ownInterface = std::make_unique<ui::CityInterface>(City());
            interface = ownInterface.get();
        }
        world.Launch();
        world.Money().SetMoney(money);
        Frame();
    }
    void Frame(double seconds = 0.1) { City().Frame(seconds); }
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    CityScene& City() { return world.City(); }
    CityViewManager& Hub() { return world.Hub(); }
    std::int64_t Money() { return world.Money().Money(); }
    PlotBehavior& Plot(const std::string& plotId) { return *Hub().GetPlotById(plotId); }
    ui::UiDriver Driver() { return ui::UiDriver(interface->Canvas()); }
    ui::BuildingListViewBehavior& Panel() { return interface->FindBuildingListView(); }
    ui::BuildingList* Strip() { return interface->FindBuildingList(); }
    std::string PanelName() { return Panel().GetNode().Name(); }
    const BuildingProperties* Record(const std::string& plotId) {
        return world.Persistence().FindBuildingProperties(plotId);
    }

    CityWorld world;
    DeviceInfo device;
    ui::CityInterface* interface = nullptr;
    std::unique_ptr<ui::CityInterface> ownInterface;
};

}  // namespace bm::test
