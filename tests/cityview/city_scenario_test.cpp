// One city on the game's own content: the shipped catalogue, layout and models.
#include "cityview/plot_behavior.h"
#include "economy/real_estate_behavior.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// Buys one suburb through the same selection path as a player's click, then lets the city run
// until its tenant has paid rent.
TEST(CityScenarioTest, FirstSuburbOnTheShippedCityEarnsRent) {
    test::CityWorld world(test::CityWorld::Content::Real);
    world.CreateFromSceneData(7);
    world.Launch();
    CityViewManager& hub = world.Hub();
    ASSERT_FALSE(hub.PlotBehaviors().empty()) << "the current layout has plots";
    const BuildingPrefabProperties& suburbs = hub.GetBuildingPrefabProperties("ResidentialSuburbs");

    PlotBehavior* free = nullptr;
    for (PlotBehavior* plot : hub.PlotBehaviors()) {
        // A plot qualifies only if it is empty and some level 1 suburb building fits on it.
        if (!plot->PlotOccupied() && !plot->GetAnyBuildingFittingOnPlot(suburbs, 1).second.empty()) {
            free = plot;
            break;
        }
    }
    ASSERT_NE(free, nullptr) << "some plot takes a suburb";

    const std::int64_t price = suburbs.GetEffectivePrice(world.City());
    // Exactly the price, so the purchase leaves 0 and money found later must have been earned.
    world.Money().SetMoney(price);
    // Selecting a plot builds only with build mode on and a building chosen, so both are set
    // first.
    hub.buildMode = true;
    hub.selectedBuildingPrefabProperties = &suburbs;
    free->OnSelected();
    hub.buildMode = false;
    ASSERT_EQ(world.Money().Money(), 0);
    ASSERT_NE(dynamic_cast<RealEstateBehavior*>(free->buildingBehavior), nullptr);

    // 600 frames of 0.1 seconds make one minute of city time.
    for (int frame = 0; frame < 600; ++frame) world.City().Frame(0.1);
    EXPECT_GT(world.Money().Money(), 0);
    EXPECT_EQ(world.Persistence().GetBuildingProperties(free->GetPlotId()).tenants, 1.0f);
}

}  // namespace
}  // namespace bm
