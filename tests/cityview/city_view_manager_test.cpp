#include "cityview/city_view_manager.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 1, 0);
    world.PlaceBuilding("Plot (2)", "Suburbs", BuildingType::RealEstate, 1, 1);
    world.PlaceBuilding("Plot (3)", "Suburbs", BuildingType::RealEstate, 1, 1);

    std::vector<std::string> listed;
    for (const BuildingProperties* record : Hub().GetAllBuildingProperties()) listed.push_back(record->plotId);
    EXPECT_EQ(listed, (std::vector<std::string>{"Plot (2)", "Plot (3)"}));
    EXPECT_TRUE(Hub().BuildingExists(BuildingType::Park));
    EXPECT_FALSE(Hub().BuildingExists(BuildingType::Airport));
}

TEST_F(HubTest, NoBuildingOfAKindIsNoneNotAnEmptyList) {
    Build(test::PlotRow(2));
    EXPECT_FALSE(Hub().GetAllBuildingPropertiesOfType(BuildingType::Factory).has_value());
    EXPECT_EQ(Hub().GetFirstBuildingIdOfType(BuildingType::Factory), "");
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
    EXPECT_EQ(Hub().GetNumberOfBuildingsOfType(BuildingType::RealEstate), 2);
    EXPECT_EQ(Hub().GetFirstPlotBehaviorOfType(BuildingType::RealEstate), Hub().GetPlotById("Plot (2)"));
    EXPECT_EQ(Hub().GetFirstPlotBehaviorOfType(BuildingType::Park), nullptr);
}

TEST_F(HubTest, TotalWealthAddsMoneyBuildingsAndTheNextClickerMultiplier) {
    Build(test::PlotRow(1));
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 3, 1, 1000);  // worth 5000
    world.Money().SetMoney(1000);
    EXPECT_EQ(Hub().GetTotalWealth(), 6400);
    world.Persistence().SetMultiplier(4);
    EXPECT_EQ(Hub().GetTotalWealth(), 1000 + 5000 + 2500);
}

TEST_F(HubTest, PlotMarkings) {
    Build(test::PlotRow(2));
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate);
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
    world.Create(test::PlotRow(2));
    world.City().StartPending();
    Hub().GetPlotById("Plot (1)")->HighlightPlot(PlotMarking::Available);
    world.City().Frame(0.016);
    EXPECT_EQ(Hub().GetPlotById("Plot (1)")->Marking(), PlotMarking::Normal);
}

TEST_F(HubTest, CatalogueLookupFailsWithTheHubsMessage) {
    Build(test::PlotRow(1));
    EXPECT_EQ(Hub().GetBuildingPrefabProperties("Suburbs").id, "Suburbs");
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
    EXPECT_EQ(tagged[0]->GetBehavior<CityViewManager>(), &Hub());
    EXPECT_EQ(world.City().GetServices().Find<CityViewManager>(), &Hub());
}

}  // namespace
}  // namespace bm
