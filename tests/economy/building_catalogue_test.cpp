/*
 * Checks how catalogue texts become building entries and how those entries answer questions about
 * stages and requirements. The early tests call the static id and entry parsers directly; the
 * loading tests then put assets into a test world and read them back through Load, Entries and
 * Find. The stage tests share one hand-made entry with stages starting at levels 1, 3 and 6. The
 * requirement test needs a launched city, because the answers depend on the buildings standing in
 * it.
 */
#include "economy/building_catalogue.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// The name is split at underscores and empty pieces do not count, so "__7__Tower" gives "7" and
// "Tower". A name with fewer than two real pieces, such as "Trailing_", yields no id, and anything
// after the second piece is ignored.
TEST(BuildingCatalogueTest, IdIsTheSecondPieceOfTheAssetName) {
    const struct {
        const char* assetName;
        std::optional<std::string> id;
    } cases[] = {
        {"3_ResidentialSuburbs", "ResidentialSuburbs"},
        {"03_Shop_Small", "Shop"},
        {"__7__Tower", "Tower"},
        {"NoSeparator", std::nullopt},
        {"Trailing_", std::nullopt},
        {"_Leading", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildingCatalogue::IdFromAssetName(c.assetName), c.id) << c.assetName;
    }
}

// The unknown field in the text must not make the entry fail, so catalogue files may carry more
// than the game reads.
TEST(BuildingCatalogueTest, ParsesEveryFieldOfAnEntry) {
    const BuildingPrefabProperties entry = BuildingCatalogue::ParseEntry(
        R"({"price":7,"maxBuildingLevel":10,"buildingType":2,"unknownField":true,
            "buildingUpgradeLevels":[{"level":1,"assetPath":["A","B"]},{"level":5,"assetPath":["C"]}],
            "requirements":["buildCompanyHQ"]})");
    EXPECT_EQ(entry.price, 7);
    EXPECT_EQ(entry.maxBuildingLevel, 10);
    EXPECT_EQ(entry.buildingType, BuildingType::Factory);
    ASSERT_EQ(entry.buildingUpgradeLevels.size(), 2u);
    EXPECT_EQ(entry.buildingUpgradeLevels[1], (BuildingUpgradeLevel{5, {"C"}}));
    EXPECT_EQ(entry.requirements, std::vector<std::string>{"buildCompanyHQ"});
}

// An explicit null is treated like an absent field, so the type falls back to RealEstate instead
// of being refused.
TEST(BuildingCatalogueTest, MissingFieldsReadAsNothing) {
    const BuildingPrefabProperties entry = BuildingCatalogue::ParseEntry(R"({"buildingType":null})");
    EXPECT_EQ(entry.price, 0);
    EXPECT_EQ(entry.buildingType, BuildingType::RealEstate);
    EXPECT_TRUE(entry.buildingUpgradeLevels.empty());
    EXPECT_TRUE(entry.requirements.empty());
}

TEST(BuildingCatalogueTest, RefusesTextsThatAreNoEntry) {
    // Each text breaks one rule: the whole text must be a JSON object, numbers must be whole and
    // fit (3000000000 is past the largest signed 32-bit value, 2147483647), kinds must be known,
    // and lists must hold what is expected. Every case must end in GameError, not in an exception
    // of the JSON parser.
    const char* cases[] = {
        "",
        "not json",
        "[1,2]",
        R"({"price":"cheap"})",
        R"({"price":1.5})",
        R"({"price":3000000000})",
        R"({"buildingType":11})",
        R"({"buildingType":-1})",
        R"({"buildingUpgradeLevels":{"level":1}})",
        R"({"buildingUpgradeLevels":[{"level":1,"assetPath":[3]}]})",
        R"({"requirements":"unique"})",
    };
    for (const char* text : cases) {
        EXPECT_THROW(BuildingCatalogue::ParseEntry(text), GameError) << text;
    }
}

TEST(BuildingCatalogueTest, LoadKeepsOneSlotPerAssetAndLeavesBadOnesEmpty) {
    test::CityWorld world;
    const std::string good = test::CatalogueEntryJson(5, 3, BuildingType::RealEstate, {{1, {"M"}}});
    world.AddCatalogueEntry("1_Suburbs", good);
    world.AddCatalogueEntry("2_Broken", "{\"price\":");
    // The JSON here is fine and only the name lacks an id, so a slot can end up empty for either
    // reason.
    world.AddCatalogueEntry("3NoId", good);
    world.AddCatalogueEntry("4_Shop", test::CatalogueEntryJson(9, 2, BuildingType::Commercial, {}));
    const BuildingCatalogue catalogue = BuildingCatalogue::Load(world.assets, world.log);

    ASSERT_EQ(catalogue.Size(), 4u);
    ASSERT_TRUE(catalogue.Entries()[0].has_value());
    EXPECT_EQ(catalogue.Entries()[0]->id, "Suburbs");
    EXPECT_EQ(catalogue.Entries()[0]->sortingOrder, 0);
    EXPECT_FALSE(catalogue.Entries()[1].has_value());
    EXPECT_FALSE(catalogue.Entries()[2].has_value());
    ASSERT_TRUE(catalogue.Entries()[3].has_value());
    // The order is the zero-based slot, not the number in the asset name: 4_Shop gets 3, and the
    // two empty slots before it still count.
    EXPECT_EQ(catalogue.Entries()[3]->sortingOrder, 3);
    EXPECT_EQ(catalogue.Find("Shop")->price, 9);
    EXPECT_EQ(catalogue.Find("Broken"), nullptr);
    EXPECT_TRUE(world.logCapture->Contains(LogLevel::Error, "Could not parse json file 2_Broken"));
    EXPECT_TRUE(world.logCapture->Contains(LogLevel::Error, "Could not parse json file 3NoId"));
}

TEST(BuildingCatalogueTest, TwoEntriesWithOneIdFindTheFirst) {
    test::CityWorld world;
    world.AddCatalogueEntry("1_Suburbs", test::CatalogueEntryJson(1, 3, BuildingType::RealEstate, {}));
    world.AddCatalogueEntry("2_Suburbs", test::CatalogueEntryJson(2, 3, BuildingType::RealEstate, {}));
    EXPECT_EQ(BuildingCatalogue::Load(world.assets, world.log).Find("Suburbs")->price, 1);
}

class StagesTest : public ::testing::Test {
protected:
    StagesTest() {
        // Hut_b is listed in two stages, at index 1 in the first and index 2 in the second, which
        // lets the path lookup show which stage wins.
        entry.buildingUpgradeLevels = {{1, {"Hut_a", "Hut_b"}}, {3, {"House_a", "House_b", "Hut_b"}}, {6, {"Tower"}}};
    }
    BuildingPrefabProperties entry{BuildingType::RealEstate};
};

TEST_F(StagesTest, StageForALevelIsTheLastStartingAtOrBelowIt) {
    const struct {
        std::int32_t level;
        std::int32_t stageLevel;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {5, 3}, {6, 6}, {99, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(entry.GetBuildingUpgradeLevel(c.level).level, c.stageLevel) << "level " << c.level;
    }
    // Below the first stage there is nothing to return, so the result is a blank stage with level
    // 0 and no paths.
    EXPECT_TRUE(entry.GetBuildingUpgradeLevel(0).assetPath.empty());
}

TEST_F(StagesTest, NewVariantOnlyWhereAStageBegins) {
    EXPECT_TRUE(entry.AssignNewVariantIndex(3));
    EXPECT_FALSE(entry.AssignNewVariantIndex(4));
    EXPECT_FALSE(entry.AssignNewVariantIndex(0));
}

TEST_F(StagesTest, IndexOfAPathComesFromTheLowestStageListingIt) {
    EXPECT_EQ(entry.GetIndexOfBuildingPath("Hut_b"), 1);
    EXPECT_EQ(entry.GetIndexOfBuildingPath("House_b"), 1);
    EXPECT_EQ(entry.GetIndexOfBuildingPath("Tower"), 0);
    // An unlisted path also gives 0, so the result alone cannot tell "first variant" from "not
    // found".
    EXPECT_EQ(entry.GetIndexOfBuildingPath("Castle"), 0);
}

TEST(BuildingRequirementsTest, BuildAndUniqueConditions) {
    test::CityWorld world;
    world.AddCatalogueEntry("1_Suburbs", test::CatalogueEntryJson(1000, 3, BuildingType::RealEstate, {{1, {"B/S"}}}));
    world.AddBoxModel("B/S", 10, 10);
    world.Create(test::PlotRow(3));
    world.Launch();
    Log& log = world.log;
    const CityViewManager& hub = world.Hub();

    BuildingPrefabProperties hq(BuildingType::CompanyHQ);
    hq.requirements = {"unique"};
    BuildingPrefabProperties shop(BuildingType::Commercial);
    // The kind after "build" is matched without regard to case, as the lower-case spelling here
    // must still find the RealEstate building placed below.
    shop.requirements = {"buildrealestate"};
    BuildingPrefabProperties odd(BuildingType::Commercial);
    odd.requirements = {"buildCastle"};
    EXPECT_TRUE(hq.RequirementsMet(hub, log));
    EXPECT_FALSE(shop.RequirementsMet(hub, log));
    // A requirement naming an unknown kind counts as met and only leaves a warning, so a typing
    // error in the catalogue does not block a building for good.
    EXPECT_TRUE(odd.RequirementsMet(hub, log));
    EXPECT_TRUE(world.logCapture->Contains(LogLevel::Warning, "buildCastle"));

    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate);
    world.PlaceBuilding("Plot (2)", "", BuildingType::CompanyHQ);
    EXPECT_TRUE(shop.RequirementsMet(hub, log));
    EXPECT_FALSE(hq.RequirementsMet(hub, log));
}

}  // namespace
}  // namespace bm
