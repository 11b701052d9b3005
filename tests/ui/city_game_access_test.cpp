/*
 * Checks the access object that building windows use to reach a real city: facts are read from the
 * building records, while renames, upgrades, demolitions and money changes must show up in the
 * city's own data. Each test makes its access over a launched CityWorld and compares both sides.
 * Only Plot (1) gets a building, which leaves Plot (2) for the case without one.
 */
#include "ui/city_game_access.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

namespace bm::ui {
namespace {

struct CityGameAccessTest : ::testing::Test {
    CityGameAccessTest() {
        // Level 2 needs 30 × 30, which a 20 × 20 plot cannot hold.
        world.AddCatalogueEntry(
            "1_Suburbs", test::CatalogueEntryJson(1000, 3, BuildingType::RealEstate, {{1, {"B/S1"}}, {2, {"B/S2"}}}));
        world.AddBoxModel("B/S1", 10, 10);
        world.AddBoxModel("B/S2", 30, 30);
        world.Create(test::PlotRow(2));
        world.Launch();
    }
    test::CityWorld world;
};

// Level 2 exists but its model is too large for the plot, so the building is below its maximum
// level and still has no room to grow.
TEST_F(CityGameAccessTest, ReadsAndRenamesTheRecordsOfTheCity) {
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 1);
    record.tenants = 1.0f;
    CityGameAccess access(world.City());
    const BuildingWindowFacts facts = access.GetBuildingFacts("Plot (1)");
    EXPECT_EQ(facts.name, record.name);
    EXPECT_EQ(facts.buildingTypeKey, "RealEstate");
    EXPECT_EQ(facts.financialBalance, record.GetFinancialBalance(world.City()));
    const UpgradeFacts upgrade = access.GetUpgradeFacts("Plot (1)");
    EXPECT_FALSE(upgrade.atMaximumLevel);
    EXPECT_FALSE(upgrade.nextLevelFitsPlot);

    access.RenameBuilding("Plot (1)", "Elm Row");
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").name, "Elm Row");

    // Caught by hand because the wording matters too: the message must name BuildingProperties,
    // the word the window tests look for in the log.
    try {
        access.GetBuildingFacts("Plot (2)");
        FAIL() << "Plot (2) has no building";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("BuildingProperties"), std::string::npos);
    }
}

// The reward comes from the function handed to the constructor, and is 0 without one. The balance
// may go below zero: 100 + 750 = 850, and taking 900 leaves -50, which the shown counter follows
// at once.
TEST_F(CityGameAccessTest, MoneyGoesThroughTheLedger) {
    CityGameAccess access(world.City(), [] { return std::int64_t{750}; });
    world.Money().SetMoney(100);
    access.AddMoney(access.RewardedVideoReward());
    EXPECT_EQ(access.Money(), 850);
    EXPECT_EQ(world.Money().Money(), 850);
    EXPECT_EQ(CityGameAccess(world.City()).RewardedVideoReward(), 0);
    access.SubtractMoney(900);
    EXPECT_EQ(world.Money().Money(), -50);
    EXPECT_EQ(world.Money().Counter().ShownMoney(), -50);
}

TEST_F(CityGameAccessTest, UpgradeAndDemolitionGoThroughTheRecordAndThePlot) {
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 1, 0, 1000);
    // A fraction that rounding would turn into 3, so the expected 2 proves truncation.
    record.tenants = 2.7f;
    CityGameAccess access(world.City());
    const BuildingWindowFacts facts = access.GetBuildingFacts("Plot (1)");
    EXPECT_EQ(facts.level, 1);
    EXPECT_EQ(facts.tenants, 2) << "truncated";
    EXPECT_EQ(facts.maxTenants, record.GetMaxTenants());
    EXPECT_EQ(access.GetUpgradeFacts("Plot (1)").price, 1000);

    // Succeeds although the level 2 model does not fit the plot; a caller that cares must look at
    // the upgrade facts first.
    access.UpgradeBuilding("Plot (1)");
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").level, 2);
    EXPECT_EQ(access.GetUpgradeFacts("Plot (1)").price, 3000);

    access.DemolishBuilding("Plot (1)");
    EXPECT_FALSE(world.Persistence().BuildingPropertiesDoesExist("Plot (1)"));
    EXPECT_FALSE(world.Hub().GetPlotById("Plot (1)")->PlotOccupied());
    // Demolishing what is gone already changes nothing and fails nothing.
    EXPECT_NO_THROW(access.DemolishBuilding("Plot (1)"));
    // An id without any plot is accepted as quietly as an empty plot.
    EXPECT_NO_THROW(access.DemolishBuilding("Plot (77)"));
}

}  // namespace
}  // namespace bm::ui
