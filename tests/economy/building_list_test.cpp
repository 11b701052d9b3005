/*
 * Checks the list that holds building records and the lookups the save manager builds on it. The
 * list tests work on a bare list and settle what happens to order, addresses and keys when records
 * are added, removed, renamed or replaced, including for lookups that go through a cache. The
 * persistence tests create a small city without launching it, and cover missing records, the
 * top-level check, stored economy values and the plot map.
 */
#include "economy/building_properties_list.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// The plot id also serves as the catalogue id, which matches no catalogue entry; tests that need
// the entry set buildingPropertiesId themselves.
BuildingProperties Named(const std::string& plotId, std::int32_t level = 1) {
    return BuildingProperties(plotId, plotId, level, 100, BuildingType::RealEstate);
}

TEST(BuildingListTest, KeepsOrderAndFindsTheFirstRecordOfAPlot) {
    BuildingPropertiesList list;
    list.Add(Named("A", 1));
    list.Add(Named("B", 2));
    list.Add(Named("A", 3));
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.Find("A")->level, 1);
    EXPECT_EQ(list.At(2).level, 3);
    EXPECT_EQ(list.Find("C"), nullptr);

    EXPECT_TRUE(list.Remove("A"));
    EXPECT_EQ(list.Find("A")->level, 3) << "the second record of the plot is found once the first is gone";
    // Removing closes the gap, so positions shift down: B moves from index 1 to 0.
    EXPECT_EQ(list.At(0).plotId, "B");
    EXPECT_FALSE(list.Remove("C"));
}

TEST(BuildingListTest, RecordsKeepTheirAddressWhileOthersComeAndGo) {
    BuildingPropertiesList list;
    // This reference is held across a thousand additions and five hundred removals; storage that
    // moved its records would leave it dangling.
    BuildingProperties& kept = list.Add(Named("Keep"));
    for (int i = 0; i < 1000; ++i) list.Add(Named("P" + std::to_string(i)));
    for (int i = 0; i < 1000; i += 2) list.Remove("P" + std::to_string(i));
    EXPECT_EQ(list.Find("Keep"), &kept);
    kept.level = 7;
    EXPECT_EQ(list.At(0).level, 7);
    EXPECT_EQ(list.Find("P999")->plotId, "P999");
    EXPECT_EQ(list.Find("P998"), nullptr);
    // The kept record plus 1000 added, less the 500 with even numbers.
    EXPECT_EQ(list.Size(), 501u);
}

// Overwriting the whole record is fine as long as the plot id stays the same.
TEST(BuildingListTest, ReplacingARecordThroughItsReferenceKeepsItFindable) {
    BuildingPropertiesList list;
    list.Add(Named("A"));
    BuildingProperties& record = *list.Find("A");
    record = Named("A", 9);
    EXPECT_EQ(list.Find("A")->level, 9);
}

TEST(BuildingListTest, AKeyChangedInPlaceIsNotFoundUnderItsOldName) {
    BuildingPropertiesList list;
    list.Add(Named("A"));
    list.Add(Named("B"));
    // The list is not told about this change, so a lookup has to check the id a record carries now
    // and not the one it was added under.
    list.Find("A")->plotId = "Z";
    EXPECT_EQ(list.Find("A"), nullptr);
    EXPECT_EQ(list.Find("Z")->plotId, "Z");
    EXPECT_EQ(list.Find("B")->plotId, "B");
}

TEST(BuildingListTest, AssignAndIterate) {
    BuildingPropertiesList list;
    list.Assign({Named("X"), Named("Y"), Named("X", 4)});
    std::string order;
    for (const BuildingProperties& record : list) order += record.plotId;
    EXPECT_EQ(order, "XYX");
    EXPECT_EQ(list.Find("X")->level, 1);
    EXPECT_EQ(list.ToVector().size(), 3u);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Find("X"), nullptr);
}

TEST(BuildingListTest, CachedLookupNeverOutlivesTheRecordItFound) {
    BuildingPropertiesList list;
    list.Add(Named("A", 1));
    list.Add(Named("B", 2));
    // A cache remembers the outcome for one plot, so each of the two here is only ever asked for a
    // single id.
    BuildingPropertiesList::LookupCache cache;
    EXPECT_EQ(list.Find("A", cache)->level, 1);
    EXPECT_EQ(list.Find("A", cache), list.Find("A"));

    list.Add(Named("A", 5));  // a later duplicate changes nothing
    EXPECT_EQ(list.Find("A", cache)->level, 1);

    // The cached record is the one removed, so the cache must notice and go on to the later
    // duplicate with level 5.
    list.Remove("A");
    EXPECT_EQ(list.Find("A", cache)->level, 5);

    list.Find("A")->plotId = "Z";
    EXPECT_EQ(list.Find("A", cache), nullptr);

    BuildingPropertiesList::LookupCache other;
    EXPECT_EQ(list.Find("B", other)->level, 2);
    // Every record is replaced, so the cached one no longer exists even though the plot id is the
    // same.
    list.Assign({Named("B", 8)});
    EXPECT_EQ(list.Find("B", other)->level, 8);
    list.Clear();
    EXPECT_EQ(list.Find("B", other), nullptr);
    list.Add(Named("B", 9));
    EXPECT_EQ(list.Find("B", other)->level, 9) << "a plot without record is looked up again";
}

class PersistenceLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddCatalogueEntry("1_Suburbs", test::CatalogueEntryJson(1000, 3, BuildingType::RealEstate, {}));
        world.Create(test::PlotRow(1));
    }
    SaveLoadManager& Persistence() { return world.Persistence(); }
    test::CityWorld world;
};

TEST_F(PersistenceLookupTest, MissingRecordFailsWithItsId) {
    try {
        Persistence().GetBuildingProperties("Plot (9)");
        FAIL() << "expected a failure";
    } catch (const GameError& error) {
        // The whole text is compared, exception name included, so rewording the message breaks
        // this test.
        EXPECT_STREQ(error.what(),
                     "BuildingPropertiesNotFoundException: Could not find BuildingProperties with id Plot (9)!");
    }
    // Unlike Remove on the list, which returns false, removing through the manager throws when
    // there is no record.
    EXPECT_THROW(Persistence().RemoveBuildingProperties("Plot (9)"), GameError);
    EXPECT_FALSE(Persistence().BuildingPropertiesDoesExist("Plot (9)"));
    Persistence().AddBuildingProperties(Named("Plot (9)"));
    EXPECT_TRUE(Persistence().BuildingPropertiesDoesExist("Plot (9)"));
    EXPECT_EQ(Persistence().GetBuildingProperties("Plot (9)").plotId, "Plot (9)");
}

TEST_F(PersistenceLookupTest, BuildingsOnMaxLevel) {
    BuildingProperties park("Plot (1)", "Park", 1, 0, BuildingType::Park);
    Persistence().AddBuildingProperties(park);
    BuildingProperties home = Named("Plot (2)", 2);
    home.buildingPropertiesId = "Suburbs";
    BuildingProperties& stored = Persistence().AddBuildingProperties(home);
    // The Suburbs entry ends at level 3, so a home at level 2 is not there yet.
    EXPECT_FALSE(Persistence().BuildingsOnMaxLevel());
    stored.level = 3;
    // The park without entry ahead of it does not hide the top-level home.
    EXPECT_TRUE(Persistence().BuildingsOnMaxLevel());

    BuildingProperties lost = Named("Plot (0)", 1);
    lost.buildingPropertiesId = "Castle";
    // Unlike the park, a home without a catalogue entry does end the search, so the top-level home
    // behind it is not seen. The braces copy the stored record before Assign replaces the list it
    // lives in.
    Persistence().buildingProperties.Assign({lost, stored});
    EXPECT_FALSE(Persistence().BuildingsOnMaxLevel());
}

TEST_F(PersistenceLookupTest, EconomyValuesHaveTheirDefaultsAndLiveInTheStore) {
    EXPECT_EQ(Persistence().Multiplier(), 1);
    EXPECT_EQ(Persistence().EarningsMultiplier(), 1.0f);
    EXPECT_EQ(Persistence().BuildingCostsReduction(), 0.0f);
    Persistence().SetMultiplier(4);
    Persistence().SetEarningsMultiplier(1.5f);
    // std::get throws if the store holds another type, so the type written is checked along with
    // the value.
    EXPECT_EQ(std::get<std::int32_t>(world.saveStore.Read("clickerMultiplier")->value), 4);
    EXPECT_EQ(world.saveStore.Read("clickerMultiplier")->policy, ConflictPolicy::Highest);
    EXPECT_EQ(std::get<float>(world.saveStore.Read("earningsMultiplier")->value), 1.5f);
    EXPECT_FALSE(Persistence().AutoUpgrade());
    Persistence().settingsProperties = SettingsProperties{true, false, true};
    EXPECT_TRUE(Persistence().AutoUpgrade());
}

TEST_F(PersistenceLookupTest, PlotMapGivesTheFirstValueOrZero) {
    Persistence().plotProperties.Add("Plot (3)", 7);
    Persistence().plotProperties.Add("Plot (3)", 8);
    EXPECT_EQ(Persistence().GetPlotId("Plot (3)"), 7);
    EXPECT_EQ(Persistence().GetPlotId("Plot (4)"), 0);
    // Starting from 5 shows that a failed lookup overwrites the output with 0. GetPlotId gives 0
    // for an unknown plot too, so only the returned flag tells a stored zero from a missing one.
    std::int32_t value = 5;
    EXPECT_FALSE(Persistence().plotProperties.TryGetValue("Plot (4)", value));
    EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace bm
