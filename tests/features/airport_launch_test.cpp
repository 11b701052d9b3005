/*
 * Runs a full launch from stored records to show that time spent away reaches the airport once.
 * Buildings, airplanes, city, money and the time of the last save are stored first, because Launch
 * works from them. The first launch advances both flights by the time away and pays for the one
 * that ends; the second starts from the state the first left behind.
 */
#include "cityview/airport_behavior.h"
#include "saving/city_properties.h"
#include "support/launch_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

using Model = AirplaneProperties::Model;
using Color = AirplaneProperties::ColorVariant;

// Builds an airplane in mid-flight; id 1 becomes "AB-101".
AirplaneProperties Flying(std::int32_t id, std::int32_t left, std::int32_t distance) {
    AirplaneProperties plane(id, "AB-" + std::to_string(100 + id), Model::M1, Color::Green);
    plane.flyingTimeLeft = left;
    plane.currentFlightDistance = distance;
    plane.targetDestination = "Far Field";
    return plane;
}

// One plot large enough for the airport, one runway and three stands 5 units apart.
PlotLayouts AirportLayout() {
    AirportPoints points;
    points.runways.push_back({{{40, 0.2f, -10}, 270}, {{8, 0.2f, -10}, 270}, {{-100, 45, -10}, 90}, {{12, 0.2f, -10}, 90}});
    for (int i = 0; i < 3; ++i) points.parkingSpots.push_back({{5.0f * static_cast<float>(i), 0.2f, 0}, 180});
    return PlotLayouts{{test::MakePlot("Plot (1)", {0, 0, 0}, 40, 40)}, {}, std::move(points), {}};
}

// Three hours away: the flight with 5,000 s left ends and pays once, the one with 20,000 s
// keeps 9,200; the next launch pays nothing more.
TEST(AirportLaunch, TimeAwayEndsFlightsAndPaysOnce) {
    test::LaunchWorld world;
    world.AddCatalogueEntry("1_Airport", test::CatalogueEntryJson(1000, 1, BuildingType::Airport, {{1, {"B/Airport"}}}));
    world.AddBoxModel("B/Airport", 30, 30);
    BuildingProperties airport("Plot (1)", "Airport", 1, 1000, BuildingType::Airport);
    airport.buildingPropertiesId = "Airport";
    world.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{airport});
    world.StoreRecords(kAirplanePropertiesKey, std::vector<AirplaneProperties>{Flying(1, 5'000, 500'000),
                                                                                 Flying(2, 20'000, 800'000)});
    CityProperties city;
    city.name = "Brightmill";
    world.StoreRecord(kCityPropertiesKey, city);
    world.StoreMoney(0);
    // 10,800 s away: 5,000 s left runs out and pays 500,000 / 100 = 5,000, while 20,000 - 10,800
    // leaves 9,200.
    world.StoreLastSaveSecondsAgo(3 * 3600);

    world.Launch(AirportLayout());
    ASSERT_NE(AirportBehavior::Find(world.City()), nullptr);
    EXPECT_EQ(world.Money().Money(), 5'000);
    EXPECT_EQ(world.Persistence().airplaneProperties[0].flyingTimeLeft, 0);
    EXPECT_EQ(world.Persistence().airplaneProperties[1].flyingTimeLeft, 9'200);
    world.Run(0.5);
    EXPECT_EQ(AirportBehavior::Find(world.City())->AirplanesInScene().size(), 1u) << "the landed one is parked";
    world.LoseFocus();

    // The old scene is destroyed before the next launch builds its own from the same stores.
    world.scene.reset();
    world.Launch(AirportLayout());
    EXPECT_EQ(world.Money().Money(), 5'000) << "nothing more on the next launch";
    EXPECT_EQ(world.Persistence().airplaneProperties[1].flyingTimeLeft, 9'200);
}

}  // namespace
}  // namespace bm
