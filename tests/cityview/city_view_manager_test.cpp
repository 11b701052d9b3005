/*
 * Checks what the hub reports about the city: which buildings exist, what the city is worth, how
 * plots are marked and how the hub itself is found. The fixture prepares one catalogue entry and
 * its models, then each test builds its own row of plots and places buildings or adds records.
 * Several tests turn on the difference between a saved record, the plot it names and the building
 * that stands there, since the hub's answers do not all count the same of the three. Record
 * changes are made both through the persistence calls and directly in the record, and the sums
 * must follow either way.
 */
#include "cityview/city_view_manager.h"

#include "saving/city_properties.h"
#include "saving/save_load_manager.h"
#include "support/city_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// SetUp only fills the catalogue and models; plots come later through Build, because each test
// needs its own layout. Variant index 0 is the first model B/A and index 1 is B/B, a difference
// many expectations below depend on.
class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The catalogue key carries a number in front, while lookups and placed buildings use the
        // plain id Suburbs.
        world.AddCatalogueEntry("1_Suburbs",
                                test::CatalogueEntryJson(1000, 5, BuildingType::RealEstate, {{1, {"B/A", "B/B"}}}));
        world.AddBoxModel("B/A", 10, 10);
        world.AddBoxModel("B/B", 10, 10);
        world.AddBoxModel("B/Park", 10, 10);
    }
    void Build(std::vector<ScenePlot> plots) {
        world.Create(std::move(plots));
        world.Launch();
    }
    CityViewManager& Hub() { return world.Hub(); }
    test::CityWorld world;
};

TEST_F(HubTest, ListedBuildingsLeaveOutRecordsOfTheFirstModel) {
    std::vector<ScenePlot> plots = test::PlotRow(4);
    plots.push_back(test::MakePlot("Plot (2)", {}, 20, 20));  // a second plot of the same name
    plots.push_back(test::MakePlot("Plot (5)", {}, 20, 20, 0, "Park", "B/Park"));
    Build(plots);
    // Variant 0 keeps this record out of the list. The record of Plot (2) is listed once although
    // two plots bear that name.
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 1, 0);
    world.PlaceBuilding("Plot (2)", "Suburbs", BuildingType::RealEstate, 1, 1);
    world.PlaceBuilding("Plot (3)", "Suburbs", BuildingType::RealEstate, 1, 1);

    std::vector<std::string> listed;
    for (const BuildingProperties* record : Hub().GetAllBuildingProperties()) listed.push_back(record->plotId);
    EXPECT_EQ(listed, (std::vector<std::string>{"Plot (2)", "Plot (3)"}));
    // The park came with its plot and does not appear in the list above, yet it counts as
    // existing.
    EXPECT_TRUE(Hub().BuildingExists(BuildingType::Park));
    EXPECT_FALSE(Hub().BuildingExists(BuildingType::Airport));
}

TEST_F(HubTest, NoBuildingOfAKindIsNoneNotAnEmptyList) {
    Build(test::PlotRow(2));
    EXPECT_FALSE(Hub().GetAllBuildingPropertiesOfType(BuildingType::Factory).has_value());
    EXPECT_EQ(Hub().GetFirstBuildingIdOfType(BuildingType::Factory), "");
    // The static form searches what the caller hands in, and a null there has to be passed over
    // without being followed.
    EXPECT_FALSE(CityViewManager::GetAllBuildingPropertiesOfType(BuildingType::Factory, {nullptr}).has_value());

    world.PlaceBuilding("Plot (2)", "Suburbs", BuildingType::RealEstate, 1, 1);
    const auto homes = Hub().GetAllBuildingPropertiesOfType(BuildingType::RealEstate);
    ASSERT_TRUE(homes.has_value());
    ASSERT_EQ(homes->size(), 1u);
    EXPECT_EQ(Hub().GetFirstBuildingIdOfType(BuildingType::RealEstate), "Plot (2)");
}

TEST_F(HubTest, CountsAndFirstPlotGoByTheBuildingsThatTick) {
    Build(test::PlotRow(4));
    world.PlaceBuilding("Plot (2)", "Suburbs", BuildingType::RealEstate, 1, 0);
    world.PlaceBuilding("Plot (3)", "Suburbs", BuildingType::RealEstate, 1, 1);
    // A record whose model cannot be shown has no behaviour.
    world.PlaceBuilding("Plot (4)", "Castle", BuildingType::RealEstate);
    // Two, not three: Castle is not in the catalogue, so its record gets no behaviour. The
    // building on Plot (2) counts here although its first model would keep it out of the record
    // list.
    EXPECT_EQ(Hub().GetNumberOfBuildingsOfType(BuildingType::RealEstate), 2);
    EXPECT_EQ(Hub().GetFirstPlotBehaviorOfType(BuildingType::RealEstate), Hub().GetPlotById("Plot (2)"));
    EXPECT_EQ(Hub().GetFirstPlotBehaviorOfType(BuildingType::Park), nullptr);
}

TEST_F(HubTest, TotalWealthAddsMoneyBuildingsAndTheNextClickerMultiplier) {
    Build(test::PlotRow(1));
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 3, 1, 1000);  // worth 5000
    world.Money().SetMoney(1000);
    // 1000 in money, 5000 for the level 3 building bought at 1000, and 400 for the next clicker
    // multiplier at its starting level.
    EXPECT_EQ(Hub().GetTotalWealth(), 6400);
    // Only the multiplier part may move, from 400 to 2500, which makes 8500 in all.
    world.Persistence().SetMultiplier(4);
    EXPECT_EQ(Hub().GetTotalWealth(), 1000 + 5000 + 2500);
}

// Wealth and inhabitants of a mixed city, and again after each way its records change: a plot
// registered twice, an empty plot, a record of the first model, a record without a plot, a
// second record for one plot, records added, removed, replaced and upgraded in place.
TEST_F(HubTest, WealthAndInhabitantsFollowEveryChangeOfTheRecords) {
    std::vector<ScenePlot> plots = test::PlotRow(5);
    plots.push_back(test::MakePlot("Plot (2)", {}, 20, 20));
    Build(plots);
    SaveLoadManager& persistence = world.Persistence();
    // Adds records straight to the saved list without placing a building, so the sums tested here
    // depend on records and plots alone. The returned reference lets a test alter a record in
    // place later.
    const auto add = [&](const std::string& plotId, BuildingType kind, std::int32_t level, std::int32_t variant,
                         std::int64_t price, float tenants) -> BuildingProperties& {
        BuildingProperties record(plotId, plotId + " building", level, price, kind);
        record.buildingPrefabVariantIndex = variant;
        record.tenants = tenants;
        return persistence.AddBuildingProperties(std::move(record));
    };
    add("Plot (1)", BuildingType::RealEstate, 3, 1, 1000, 7.9f);  // worth 5000
    add("Plot (2)", BuildingType::RealEstate, 2, 1, 2000, 4.0f);  // worth 4000, counted once
    add("Plot (3)", BuildingType::RealEstate, 1, 0, 500, 3.0f);   // first model: no wealth
    add("Plot (5)", BuildingType::Factory, 1, 1, 3000, 0.0f);
    add("Plot (9)", BuildingType::RealEstate, 1, 1, 10000, 50.0f);  // no such plot
    add("Plot (5)", BuildingType::CompanyHQ, 1, 1, 7777, 2.0f);     // hidden behind the first
    world.Money().SetMoney(1000);
    const std::int64_t clicker = 400;

    // This is 13400. The records on Plot (3), a first model, and Plot (9), which has no plot, add
    // nothing, and the second record of Plot (5) is hidden by the first.
    EXPECT_EQ(Hub().GetTotalWealth(), 1000 + 5000 + 4000 + 3000 + clicker);
    // Tenants are cut to whole people, so 7.9 counts as 7. Plot (2) counts twice because two plots
    // bear its name, and the first model on Plot (3) does house its 3 people; both differ from the
    // wealth rule.
    EXPECT_EQ(CityProperties::GetInhabitants(world.City()), 7 + 4 + 4 + 3);

    // The reference is written through further down, after Plot (5) has lost a record, so it
    // relies on records keeping their place in memory.
    BuildingProperties& fourth = add("Plot (4)", BuildingType::RealEstate, 1, 1, 600, 1.0f);
    EXPECT_EQ(Hub().GetTotalWealth(), 1000 + 5000 + 4000 + 3000 + 600 + clicker);
    EXPECT_EQ(CityProperties::GetInhabitants(world.City()), 7 + 4 + 4 + 3 + 1);

    // Removes only the first record of the plot. The hidden one then comes forward: 3000 leaves
    // the wealth and 7777 enters it, and its 2 tenants are counted.
    persistence.RemoveBuildingProperties("Plot (5)");
    EXPECT_EQ(Hub().GetTotalWealth(), 1000 + 5000 + 4000 + 7777 + 600 + clicker);
    EXPECT_EQ(CityProperties::GetInhabitants(world.City()), 7 + 4 + 4 + 3 + 1 + 2);

    // From here records change with no add or remove call, so a sum that refreshed only on those
    // calls would go stale.
    BuildingProperties* first = persistence.FindBuildingProperties("Plot (1)");
    ASSERT_NE(first, nullptr);
    *first = BuildingProperties("Plot (1)", "Rebuilt", 1, 100, BuildingType::Park);
    // Set explicitly, because a record with the first model would add no wealth and the 100
    // expected below would be missing.
    first->buildingPrefabVariantIndex = 1;
    // Level 2 doubles the worth of this building from 600 to 1200, and its tenants go from 1 to 8.
    fourth.level = 2;
    fourth.tenants = 8.0f;
    EXPECT_EQ(Hub().GetTotalWealth(), 1000 + 100 + 4000 + 7777 + 1200 + clicker);
    EXPECT_EQ(CityProperties::GetInhabitants(world.City()), 4 + 4 + 3 + 8 + 2);

    first->buildingPrefabVariantIndex = 0;
    // The whole list is replaced, so first and fourth must not be used after this line; the new
    // record is reached through At(0).
    persistence.buildingProperties.Assign({BuildingProperties("Plot (3)", "Loaded", 1, 900, BuildingType::Factory)});
    persistence.buildingProperties.At(0).buildingPrefabVariantIndex = 2;
    persistence.buildingProperties.At(0).tenants = 5.0f;
    // Only the loaded record counts now, 1000 + 900 + 400 = 2300, and its 5 tenants are all the
    // inhabitants.
    EXPECT_EQ(Hub().GetTotalWealth(), 1000 + 900 + clicker);
    EXPECT_EQ(CityProperties::GetInhabitants(world.City()), 5);
}

TEST_F(HubTest, PlotMarkings) {
    Build(test::PlotRow(2));
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate);
    // Marks an occupied plot as unavailable and a free one as available. An emergency then
    // replaces the marking of its plot, and switching the markings off clears that one too.
    Hub().ShowPlotMarking();
    EXPECT_EQ(Hub().GetPlotById("Plot (1)")->Marking(), PlotMarking::Unavailable);
    EXPECT_EQ(Hub().GetPlotById("Plot (2)")->Marking(), PlotMarking::Available);
    Hub().SetPlotMarkerEmergency(*Hub().GetPlotById("Plot (2)"), true);
    EXPECT_EQ(Hub().GetPlotById("Plot (2)")->Marking(), PlotMarking::Emergency);
    Hub().DisableAllPlotMarkings();
    EXPECT_EQ(Hub().GetPlotById("Plot (1)")->Marking(), PlotMarking::Normal);
    EXPECT_EQ(Hub().GetPlotById("Plot (2)")->Marking(), PlotMarking::Normal);
}

TEST_F(HubTest, FirstFrameResetsEveryPlotMarking) {
    // Build is avoided so that the first frame is still to come when the plot is highlighted; the
    // frame must then wipe the marking.
    world.Create(test::PlotRow(2));
    world.City().StartPending();
    Hub().GetPlotById("Plot (1)")->HighlightPlot(PlotMarking::Available);
    world.City().Frame(0.016);
    EXPECT_EQ(Hub().GetPlotById("Plot (1)")->Marking(), PlotMarking::Normal);
}

TEST_F(HubTest, CatalogueLookupFailsWithTheHubsMessage) {
    Build(test::PlotRow(1));
    EXPECT_EQ(Hub().GetBuildingPrefabProperties("Suburbs").id, "Suburbs");
    // Written as try and catch because the exact text matters, not only the type of the exception.
    try {
        Hub().GetBuildingPrefabProperties("Castle");
        FAIL() << "expected a failure";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Building properties with id Castle not found!");
    }
}

TEST_F(HubTest, DefaultWindowOfAPlotWithoutRecordFails) {
    Build(test::PlotRow(1));
    EXPECT_THROW(Hub().OpenDefaultWindowAccordingToBuildingType("Plot (1)", false), GameError);
}

TEST_F(HubTest, HubIsFoundByTagAndService) {
    Build(test::PlotRow(1));
    const auto tagged = world.City().FindWithTag(kCityViewManagerTag);
    ASSERT_EQ(tagged.size(), 1u);
    // Both ways of finding the hub must lead to one and the same object, and the tag must be
    // carried by a single node.
    EXPECT_EQ(tagged[0]->GetBehavior<CityViewManager>(), &Hub());
    EXPECT_EQ(world.City().GetServices().Find<CityViewManager>(), &Hub());
}

}  // namespace
}  // namespace bm
