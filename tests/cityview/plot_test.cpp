/*
 * Follows plots from an empty site to a standing building: which models fit, what a purchase
 * charges and records, where the model is placed, and how stored records are shown again or
 * upgraded. Tests build a small city from a shared catalogue and box models, launch it, then act
 * through the hub and the plots. A building lives in two places, the persistent record and the
 * model with its behaviour on the plot, and many checks compare the two, since a record may exist
 * with no model to show. The captured log stands in for windows, dialogs and effects.
 */
#include "cityview/plot_behavior.h"

#include "economy/real_estate_behavior.h"
#include "economy/simple_building_behaviors.h"
#include "support/city_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace bm {
namespace {

class PlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The digit and underscore only lead the catalogue name; lookups use the rest, such as
        // "Suburbs". Each entry gives a price of 1000 and its models by level, and a model's place
        // in that list is its variant index.
        world.AddCatalogueEntry("1_Suburbs",
                                test::CatalogueEntryJson(1000, 5, BuildingType::RealEstate,
                                                         {{1, {"B/Small", "B/Wide", "B/Deep"}}, {2, {"B/Big"}}}));
        world.AddCatalogueEntry("2_Shop",
                                test::CatalogueEntryJson(1000, 5, BuildingType::Commercial, {{1, {"B/Small"}}}));
        world.AddCatalogueEntry("3_Hq", test::CatalogueEntryJson(1000, 5, BuildingType::CompanyHQ, {{1, {"B/Small"}}}));
        world.AddCatalogueEntry("4_Park", test::CatalogueEntryJson(1000, 1, BuildingType::Park, {{1, {"B/Small"}}}));
        world.AddCatalogueEntry("5_Tower",
                                test::CatalogueEntryJson(1000, 5, BuildingType::RealEstate, {{1, {"B/Huge"}}}));
        // Width along x, then depth along z. B/Park belongs to no catalogue entry and serves as a
        // building that a plot has from the start.
        world.AddBoxModel("B/Small", 10, 12);
        world.AddBoxModel("B/Wide", 30, 10);
        world.AddBoxModel("B/Deep", 12, 25);
        world.AddBoxModel("B/Big", 20, 20);
        world.AddBoxModel("B/Huge", 40, 40);
        world.AddBoxModel("B/Park", 20, 20);
    }

    // Tests that need further catalogue entries or model overrides add them before this call.
    void Build(std::vector<ScenePlot> plots) {
        world.Create(std::move(plots));
        world.Launch();
    }

    // The hub returns null for an id that is not registered, so this may be used only after Build
    // and with an id that was passed to it.
    PlotBehavior& Plot(const std::string& id) { return *world.Hub().GetPlotById(id); }

    // Sets both things a purchase depends on: build mode and the chosen entry. It refers to the
    // current hub, so it has to be called again after the city is rebuilt.
    void StartPlacing(const std::string& entryId) {
        world.Hub().buildMode = true;
        world.Hub().selectedBuildingPrefabProperties = &world.Hub().GetBuildingPrefabProperties(entryId);
    }

    test::CityWorld world;
};

TEST_F(PlotTest, BuildingFitsWhenNeitherSideExceedsThePlot) {
    Build({test::MakePlot("Plot (1)", {}, 20, 20)});
    // Width and depth are each tested against 20, equality included, and the model is not turned
    // to make it fit: 19 × 21 fails although its area is smaller than the plot's. Height plays no
    // part, as the 99 shows.
    const struct {
        Vec3 size;
        bool fits;
    } cases[] = {
        {{12, 5, 25}, false}, {{20, 5, 20}, true},  {{20.01f, 5, 20}, false},     {{19, 5, 21}, false},
        {{0, 0, 0}, true},    {{25, 5, 12}, false}, {{19.99f, 99, 19.99f}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Plot("Plot (1)").BuildingFitsOnPlot(c.size), c.fits) << c.size.x << " x " << c.size.z;
    }
    EXPECT_TRUE(Plot("Plot (1)").AnyBuildingFitsOnPlot({{30, 1, 30}, {20, 1, 20}}));
    EXPECT_FALSE(Plot("Plot (1)").AnyBuildingFitsOnPlot({{30, 1, 30}, {12, 1, 25}}));
    // An empty list holds nothing that fits, so the answer is false.
    EXPECT_FALSE(Plot("Plot (1)").AnyBuildingFitsOnPlot({}));
}

TEST_F(PlotTest, ModelsAreMeasuredTurnedLikeThePlot) {
    // The plot's extent is along world axes: a plot turned a quarter holds a deep model wide.
    world.AddCatalogueEntry("7_Deep", test::CatalogueEntryJson(1000, 5, BuildingType::RealEstate, {{1, {"B/Deep"}}}));
    // Both plots measure 25 × 12. B/Deep is 12 × 25: turned by 90 degrees it becomes 25 × 12 and
    // fills the first plot exactly, while on the unturned second plot its depth of 25 exceeds 12.
    Build({test::MakePlot("Plot (1)", {}, 25, 12, 90.0f), test::MakePlot("Plot (2)", {}, 25, 12, 0.0f)});
    const BuildingPrefabProperties& entry = world.Hub().GetBuildingPrefabProperties("Deep");
    const auto turned =
        Plot("Plot (1)").GetBuildingSizeFromPrefab("B/Deep", Plot("Plot (1)").GetNode().WorldRotation());
    ASSERT_TRUE(turned.has_value());
    EXPECT_NEAR(turned->size.x, 25.0f, 1e-4f);
    EXPECT_NEAR(turned->size.z, 12.0f, 1e-4f);
    EXPECT_EQ(Plot("Plot (1)").GetAnyBuildingFittingOnPlot(entry, 1),
              (std::pair<std::int32_t, std::string>{0, "B/Deep"}));
    EXPECT_EQ(Plot("Plot (2)").GetAnyBuildingFittingOnPlot(entry, 1).second, "");
    EXPECT_FALSE(Plot("Plot (1)").GetBuildingSizeFromPrefab("B/Missing", {}).has_value());
}

TEST_F(PlotTest, FittingModelIsPickedAtRandomAmongThoseThatFit) {
    // On 30 × 12 both B/Small (10 × 12) and B/Wide (30 × 10) fit, and B/Deep is too deep. With two
    // equally likely models, 200 draws make missing one of them practically impossible.
    Build({test::MakePlot("Plot (1)", {}, 30, 12)});
    const BuildingPrefabProperties& entry = world.Hub().GetBuildingPrefabProperties("Suburbs");
    std::set<std::string> picked;
    for (int i = 0; i < 200; ++i) {
        const auto [index, path] = Plot("Plot (1)").GetAnyBuildingFittingOnPlot(entry, 1);
        picked.insert(path);
        EXPECT_EQ(index, path == "B/Small" ? 0 : 1);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"B/Small", "B/Wide"}));
    // When nothing fits the index is 0, which is also a valid variant, so callers must look at the
    // empty path instead.
    EXPECT_EQ(Plot("Plot (1)").GetAnyBuildingFittingOnPlot(world.Hub().GetBuildingPrefabProperties("Tower"), 1),
              (std::pair<std::int32_t, std::string>{0, ""}));
}

TEST_F(PlotTest, PurchaseWithExactlyThePriceSucceedsAndChargesIt) {
    // On 20 × 20 only B/Small fits among the three level 1 models, which makes the random pick
    // certain: variant 0 below.
    Build({test::MakePlot("Plot (1)", {}, 20, 20)});
    world.Money().SetMoney(1000);
    // Clears any reduction, so the full 1000 is due and the balance ends at exactly 0.
    world.Persistence().SetBuildingCostsReduction(0.0f);
    StartPlacing("Suburbs");

    Plot("Plot (1)").OnSelected();

    EXPECT_EQ(world.Money().Money(), 0);
    EXPECT_EQ(world.Money().Counter().ShownMoney(), 0);
    const BuildingProperties* record = world.Persistence().FindBuildingProperties("Plot (1)");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, "RealEstate 1");
    EXPECT_EQ(record->level, 1);
    EXPECT_EQ(record->buildingPropertiesId, "Suburbs");
    EXPECT_EQ(record->originalBuildingPrice, 1000);
    EXPECT_EQ(record->buildingPrefabVariantIndex, 0);
    EXPECT_EQ(record->tenants, 0.0f);
    ASSERT_TRUE(Plot("Plot (1)").PlotOccupied());
    EXPECT_EQ(Plot("Plot (1)").buildingOnPlot->Model(), "B/Small");
    EXPECT_NE(dynamic_cast<RealEstateBehavior*>(Plot("Plot (1)").buildingBehavior), nullptr);
    // The behaviour must point back to its plot, as the two refer to each other.
    EXPECT_EQ(Plot("Plot (1)").buildingBehavior->plot, &Plot("Plot (1)"));
    EXPECT_EQ(Plot("Plot (1)").Marking(), PlotMarking::Normal);
    EXPECT_TRUE(world.Logged("Construction list: built on Plot (1) for 1000"));
    EXPECT_TRUE(world.Logged("Achievement unlocked: JustGettingStarted"));
    EXPECT_TRUE(world.Logged("Effect: building constructed on Plot (1)"));
}

TEST_F(PlotTest, PurchaseSpendsTheReducedPriceAndUsesUpTheReduction) {
    Build({test::MakePlot("Plot (1)", {}, 20, 20)});
    world.Money().SetMoney(1000);
    world.Persistence().SetBuildingCostsReduction(0.5f);
    StartPlacing("Suburbs");
    Plot("Plot (1)").OnSelected();
    EXPECT_EQ(world.Money().Money(), 500);
    // The record keeps the price paid, 1000 × 0.5 = 500, and not the catalogue price. The
    // reduction then drops to 0, so it serves one purchase.
    EXPECT_EQ(world.Persistence().FindBuildingProperties("Plot (1)")->originalBuildingPrice, 500);
    EXPECT_EQ(world.Persistence().BuildingCostsReduction(), 0.0f);
}

TEST_F(PlotTest, TapsThatBuyNothing) {
    const struct {
        const char* name;
        std::int64_t money;
        bool buildMode;
        const char* entry;
        bool recordWithoutModel;
        bool expectNoMoneyDialog;
    } cases[] = {
        {"one short", 999, true, "Suburbs", false, true},
        {"not in build mode", 5000, false, "Suburbs", false, false},
        {"nothing fits", 5000, true, "Tower", false, false},
        {"a park is never bought", 5000, true, "Park", false, false},
        {"the plot already has a record", 5000, true, "Suburbs", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old city goes first and the log is emptied after it, so that no line from an earlier
        // case can satisfy the dialog check.
        world.scene.reset();
        world.logCapture->Clear();
        Build({test::MakePlot("Plot (1)", {}, 20, 20)});
        // "Gone" is in no catalogue, so the record exists while the plot shows no building. The
        // record alone must stop the purchase, or the plot would end up with two.
        if (c.recordWithoutModel) world.PlaceBuilding("Plot (1)", "Gone", BuildingType::RealEstate);
        // Counted after the record above is placed, so the later comparison sees only what the tap
        // added.
        const std::size_t records = world.Persistence().buildingProperties.Size();
        world.Money().SetMoney(c.money);
        StartPlacing(c.entry);
        world.Hub().buildMode = c.buildMode;

        Plot("Plot (1)").OnSelected();

        EXPECT_EQ(world.Money().Money(), c.money);
        EXPECT_EQ(world.Persistence().buildingProperties.Size(), records);
        EXPECT_FALSE(Plot("Plot (1)").PlotOccupied());
        // The dialog names the shortfall, 1000 - 999 = 1, and appears only when money is the
        // obstacle.
        EXPECT_EQ(world.Logged("No-money dialog requested: missing 1"), c.expectNoMoneyDialog);
    }
}

TEST_F(PlotTest, OccupiedPlotBuysNothing) {
    // The park stands there from launch and 5000 is more than enough, so only the occupied plot
    // can prevent the purchase.
    Build({test::MakePlot("Plot (1)", {}, 20, 20, 0, "Park", "B/Park")});
    world.Money().SetMoney(5000);
    StartPlacing("Suburbs");
    Plot("Plot (1)").OnSelected();
    EXPECT_EQ(world.Money().Money(), 5000);
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").buildingType, BuildingType::Park);
}

TEST_F(PlotTest, PurchaseSetsUpEachKind) {
    Build(test::PlotRow(2));
    world.Money().SetMoney(10000);
    StartPlacing("Shop");
    Plot("Plot (1)").OnSelected();
    // The shop takes its 5 employees from the catalogue. The headquarters entry also says 5 but
    // starts with none, and its purchase asks for the window that starts a company.
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").employees, 5);
    EXPECT_FALSE(world.Logged("opened_start_company_window"));
    StartPlacing("Hq");
    Plot("Plot (2)").OnSelected();
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (2)").employees, 0);
    EXPECT_TRUE(world.Logged("Window requested: opened_start_company_window for Plot (2)"));
    EXPECT_EQ(world.Money().Money(), 10000 - 1000 - 1000);
}

TEST_F(PlotTest, BuildingsAlignToTheStreetSideOfTheirPlot) {
    world.assets.SetOverride("Models/B/Offset",
                             R"({"parts":[{"shape":"box","size":[10,3,12],"offset":[2,0,1],"color":"#FFFFFF"}]})");
    // Plots lie at height 2, yet the buildings are set at y = 0 and shifted along one axis that
    // depends on the rotation. B/Offset has its box 2 and 1 units off the origin, and the expected
    // position takes that away again, so the box and not the node's origin is aligned. Plot (110)
    // keeps the plot's own position, height included.
    const struct {
        const char* plotId;
        float rotationY;
        const char* model;
        Vec3 expected;
    } cases[] = {
        // Plot at (100, 50), 20 wide and 30 deep; the model 10 wide and 12 deep.
        {"Plot (1)", 0.0f, "B/Small", {100.0f + 0.5f * (20 - 12), 0.0f, 50.0f}},
        {"Plot (2)", 90.0f, "B/Small", {100.0f, 0.0f, 50.0f - 0.5f * (30 - 10)}},
        {"Plot (3)", 180.0f, "B/Small", {100.0f - 0.5f * (20 - 12), 0.0f, 50.0f}},
        {"Plot (4)", 0.0f, "B/Offset", {100.0f - 2.0f + 4.0f, 0.0f, 50.0f - 1.0f}},
        {"Plot (110)", 90.0f, "B/Small", {100.0f, 2.0f, 50.0f}},
    };
    std::vector<ScenePlot> plots;
    for (const auto& c : cases) plots.push_back(test::MakePlot(c.plotId, {100.0f, 2.0f, 50.0f}, 20, 30, c.rotationY));
    Build(plots);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plotId);
        // Record and model are put in place directly, so no purchase or random choice affects the
        // position.
        world.Persistence().AddBuildingProperties(BuildingProperties(c.plotId, "B", 1, 0, BuildingType::RealEstate));
        Plot(c.plotId).InstantiateBuilding(c.model);
        const Vec3 position = Plot(c.plotId).buildingOnPlot->World().position;
        EXPECT_NEAR(position.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(position.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(position.z, c.expected.z, 1e-3f);
        EXPECT_EQ(Plot(c.plotId).buildingOnPlot->WorldRotation(), Plot(c.plotId).GetNode().WorldRotation());
    }
}

TEST_F(PlotTest, DefaultBuildingGetsOneRecordAcrossLaunches) {
    Build({test::MakePlot("Plot (1)", {}, 20, 20, 0, "Park", "B/Park"), test::MakePlot("Plot (2)", {}, 20, 20)});
    // A building given with the plot gets a record at launch with price 0 and no catalogue id,
    // since nobody bought it. The empty Plot (2) gets none, hence one record in total.
    const BuildingProperties& park = world.Persistence().GetBuildingProperties("Plot (1)");
    EXPECT_EQ(park.name, "Park");
    EXPECT_EQ(park.level, 1);
    EXPECT_EQ(park.originalBuildingPrice, 0);
    EXPECT_EQ(park.buildingPrefabVariantIndex, 0);
    EXPECT_EQ(park.buildingPropertiesId, "");
    EXPECT_EQ(world.Persistence().buildingProperties.Size(), 1u);
    EXPECT_NE(dynamic_cast<ParkBehavior*>(Plot("Plot (1)").buildingBehavior), nullptr);
    EXPECT_EQ(Plot("Plot (1)").buildingOnPlot->Model(), "B/Park");

    // The next launch finds the stored record and only shows the model.
    std::vector<BuildingProperties> stored = world.Persistence().buildingProperties.ToVector();
    // A new default record would have level 1, so level 3 after the relaunch proves that the
    // stored record was used and not replaced.
    stored[0].level = 3;
    world.scene.reset();
    world.Create({test::MakePlot("Plot (1)", {}, 20, 20, 0, "Park", "B/Park"), test::MakePlot("Plot (2)", {}, 20, 20)});
    // The records go in between Create and Launch: the plots look for theirs when they start, and
    // would otherwise make a new one.
    world.Persistence().buildingProperties.Assign(stored);
    world.Launch();
    EXPECT_EQ(world.Persistence().buildingProperties.Size(), 1u);
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").level, 3);
    EXPECT_TRUE(Plot("Plot (1)").PlotOccupied());
}

TEST_F(PlotTest, RecordWhoseModelCannotBeShownLeavesThePlotEmptyAndIsKept) {
    Build(test::PlotRow(3));
    // Level 1 of Suburbs has variants 0 to 2. A record that cannot be shown is reported in the log
    // but not deleted, so the player's building is not lost.
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 1, 7);  // no such variant
    world.PlaceBuilding("Plot (2)", "Castle", BuildingType::RealEstate);         // no such entry
    world.PlaceBuilding("Plot (3)", "Suburbs", BuildingType::RealEstate, 2, 0);
    EXPECT_FALSE(Plot("Plot (1)").PlotOccupied());
    EXPECT_FALSE(Plot("Plot (2)").PlotOccupied());
    EXPECT_EQ(Plot("Plot (3)").buildingOnPlot->Model(), "B/Big");
    EXPECT_EQ(world.Persistence().buildingProperties.Size(), 3u);
    EXPECT_TRUE(world.Logged("Could not show the building on Plot (1)"));
    EXPECT_TRUE(world.Logged("Could not find BuildingPrefabProperties with id Castle!"));

    // Passing null clears the plot: model and behaviour both go, and no pointer to the old
    // behaviour is left behind.
    Plot("Plot (3)").UpdatePlot(nullptr);
    EXPECT_FALSE(Plot("Plot (3)").PlotOccupied());
    EXPECT_EQ(Plot("Plot (3)").buildingBehavior, nullptr);
}

TEST_F(PlotTest, DefaultNamesCountTheBuildingsOfTheKind) {
    Build(test::PlotRow(3));
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate);
    world.PlaceBuilding("Plot (2)", "Suburbs", BuildingType::RealEstate);
    // The number is one more than the buildings of that kind on record: two stand, so the third is
    // proposed. The airport name has no number and begins with a space.
    EXPECT_EQ(Plot("Plot (3)").GetDefaultName(BuildingType::RealEstate), "RealEstate 3");
    EXPECT_EQ(Plot("Plot (3)").GetDefaultName(BuildingType::Park), "Park 1");
    EXPECT_EQ(Plot("Plot (3)").GetDefaultName(BuildingType::Airport), " Intl. Airport");
}

TEST_F(PlotTest, OpenBuildingWindowNeedsABuilding) {
    Build(test::PlotRow(2));
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate);
    Plot("Plot (2)").OpenBuildingWindow();
    // Checked before the second plot opens its window, because the log keeps its lines and would
    // then contain a match.
    EXPECT_FALSE(world.Logged("Window requested"));
    Plot("Plot (1)").OpenBuildingWindow();
    EXPECT_TRUE(world.Logged("Window requested: opened_realestate_window for Plot (1)"));
}

TEST_F(PlotTest, UpgradeRebuildsTheModelAndSwapsTheBehaviour) {
    Build(test::PlotRow(1));
    // Variant 2 is B/Deep, 25 deep on a plot 20 deep: a model named by a record is shown even
    // where a purchase would not have chosen it.
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 1, 2);
    EXPECT_EQ(Plot("Plot (1)").buildingOnPlot->Model(), "B/Deep");
    // Kept to prove that the upgrade destroys the old node and does not merely change its model.
    Node* before = Plot("Plot (1)").buildingOnPlot;
    record.UpgradeBuilding(world.City());
    EXPECT_EQ(record.level, 2);
    // Level 2 has a single model, so the old variant index 2 would point past its end; the upgrade
    // picks a new one.
    EXPECT_EQ(record.buildingPrefabVariantIndex, 0);
    EXPECT_TRUE(before->IsDestroyed());
    EXPECT_EQ(Plot("Plot (1)").buildingOnPlot->Model(), "B/Big");
    // Level 3 keeps the stage of level 2: its 20 x 20 model fits the 20 x 20 plot.
    ASSERT_EQ(record.PotentialUpgradesSize(world.City()).size(), 1u);
    EXPECT_TRUE(record.UpgradeFitsPlot(world.City()));
}

TEST_F(PlotTest, UpgradeFootprintsStopAtTheFirstMissingModel) {
    world.AddCatalogueEntry("6_Odd",
                            test::CatalogueEntryJson(1000, 5, BuildingType::RealEstate,
                                                     {{1, {"B/Small"}}, {2, {"B/Huge", "B/Missing", "B/Small"}}}));
    Build(test::PlotRow(1));
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Odd", BuildingType::RealEstate);
    // Level 2 lists B/Huge, B/Missing and B/Small. Measuring stops at the missing one, leaving
    // only 40 × 40, so the upgrade counts as too large for the 20 × 20 plot although B/Small,
    // listed later, is 10 × 12.
    const std::vector<Vec3> sizes = record.PotentialUpgradesSize(world.City());
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].x, 40.0f, 1e-4f);
    EXPECT_TRUE(world.Logged("No prefab found for B/Missing"));
    EXPECT_FALSE(record.UpgradeFitsPlot(world.City()));
}

}  // namespace
}  // namespace bm
