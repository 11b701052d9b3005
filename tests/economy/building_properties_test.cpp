/*
 * Checks what a single building record computes about itself: prices, value, storage, rent, staff
 * limits, countdowns and names. The first tests build a record by hand with Record and ask it
 * without any city, so their tables depend only on the level and the few fields set. The fixture
 * tests further down run in a launched city, because the highest level, catalogue data, list name
 * and balance are asked of the scene passed in.
 */
#include "economy/building_properties.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace bm {
namespace {

// The default price of 1000 lets the tables be read as factors: an upgrade price of 3000 at level
// 2 is three times the price paid.
BuildingProperties Record(std::int32_t level, std::int64_t price = 1000, BuildingType kind = BuildingType::RealEstate) {
    return BuildingProperties("Plot (1)", "Home", level, price, kind);
}

// Level 10 is the top, so it has no next upgrade to pay for and answers 0 just like the levels
// below 1.
TEST(BuildingRecordTest, UpgradePriceFollowsTheLevelFactorAndIsZeroOutsideOneToNine) {
    const struct {
        std::int32_t level;
        std::int64_t price;
    } cases[] = {{-1, 0},    {0, 0},      {1, 1000},   {2, 3000},    {3, 5000}, {4, 10000}, {5, 30000},
                 {6, 50000}, {7, 100000}, {8, 500000}, {9, 1000000}, {10, 0},   {11, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Record(c.level).GetUpgradePrice(), c.price) << "level " << c.level;
    }
}

// The value adds the upgrade prices of all lower levels to the price paid. Level 3 gives 1000 +
// 1000 + 3000 = 5000 and level 10 gives 1000 + 1699000. With a price of 0 the upgrades add nothing
// either.
TEST(BuildingRecordTest, ValueIsThePricePaidPlusTheUpgradesThatLedToTheLevel) {
    const struct {
        std::int32_t level;
        std::int64_t price;
        std::int64_t value;
    } cases[] = {{0, 1000, 1000}, {1, 1000, 1000}, {2, 1000, 2000}, {3, 1000, 5000}, {10, 1000, 1700000}, {3, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Record(c.level, c.price).GetBuildingValue(), c.value) << "level " << c.level;
    }
}

// A level outside the table yields the largest 32-bit value, not 0 or an error, so code that adds
// to the result has to reckon with overflow.
TEST(BuildingRecordTest, StorageCapacityByLevelAndUnlimitedOutsideTheTable) {
    const struct {
        std::int32_t level;
        std::int32_t capacity;
    } cases[] = {{0, std::numeric_limits<std::int32_t>::max()}, {1, 100}, {4, 5000}, {6, 100000}, {10, 10000000},
                 {11, std::numeric_limits<std::int32_t>::max()}};
    for (const auto& c : cases) {
        EXPECT_EQ(Record(c.level).GetStorageCapacity(), c.capacity) << "level " << c.level;
    }
}

// The rent is √level × tenants × 3600, rounded to the nearest whole number: level 4 with 10
// tenants gives 2 × 10 × 3600 = 72000, and 31176.9 becomes 31177.
TEST(BuildingRecordTest, RentTakesTheRootOfTheLevelTimesTenantsPerHour) {
    const struct {
        std::int32_t level;
        std::int32_t tenants;
        std::int32_t rent;
    } cases[] = {
        {4, 10, 72000},
        {4, 0, 0},
        {1, 1, 3600},
        // √2 narrowed to single precision before the hour: 1.4142135 × 3600 = 5091.17
        {2, 1, 5091},
        // √3 × 5 = 8.660254 → 31176.9
        {3, 5, 31177},
        {9, 729, 7873200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Record(c.level).GetRentPerHour(c.tenants), c.rent) << "level " << c.level << " tenants " << c.tenants;
    }
}

// The fractional tenant count is cut toward zero before the rent is worked out. So 10.99 pays for
// 10, and -0.5 counts as 0 where rounding down would give -1.
TEST(BuildingRecordTest, RentOfTheRecordUsesItsTruncatedTenants) {
    BuildingProperties record = Record(4);
    record.tenants = 10.99f;
    EXPECT_EQ(record.GetTenantsAsInt(), 10);
    EXPECT_EQ(record.GetRentPerHour(), 72000);
    EXPECT_EQ(record.GetRentIncome(), 72000);
    record.tenants = -0.5f;
    EXPECT_EQ(record.GetTenantsAsInt(), 0);
}

// Tenants grow with the cube of the level, employees with ten times its square: level 5 gives 125
// tenants and 10 × 25 = 250 employees.
TEST(BuildingRecordTest, TenantAndEmployeeLimits) {
    const struct {
        std::int32_t level;
        std::int32_t maxTenants;
        std::int32_t maxEmployees;
    } cases[] = {{1, 1, 10}, {2, 8, 40}, {4, 64, 160}, {5, 125, 250}, {10, 1000, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(Record(c.level).GetMaxTenants(), c.maxTenants) << "level " << c.level;
        EXPECT_EQ(BuildingProperties::GetMaxEmployees(c.level), c.maxEmployees) << "level " << c.level;
    }
}

// Seven employees show the rates per head: 140 / 7 = 20 in wages, 100 products, 100000 in earnings
// at most and 10 of demand met.
TEST(BuildingRecordTest, RatesPerEmployee) {
    BuildingProperties factory = Record(1, 1000, BuildingType::Factory);
    factory.employees = 7;
    EXPECT_EQ(factory.GetEmployeeWagePerHour(), 140);
    EXPECT_EQ(factory.GetProducedProductsPerHour(), 700);
    EXPECT_EQ(factory.GetMaxEarningsWithEmployees(), 700000);
    EXPECT_FLOAT_EQ(factory.GetCompanyDemandMet(), 70.0f);
    BuildingProperties shop = Record(1, 1000, BuildingType::Commercial);
    shop.employees = 7;
    EXPECT_EQ(shop.GetProducedProductsPerHour(), 0);
}

// A request that would leave nobody is refused whole, not trimmed to what is possible: 12 of 12
// keeps all 12, while 11 of 12 leaves 1.
TEST(BuildingRecordTest, ChiefExecutiveLayOffsNeverEmptyTheBuilding) {
    BuildingProperties record = Record(2);
    record.employees = 12;
    record.DecreaseEmployeesCeo(12);
    EXPECT_EQ(record.employees, 12);
    record.DecreaseEmployeesCeo(13);
    EXPECT_EQ(record.employees, 12);
    record.DecreaseEmployeesCeo(11);
    EXPECT_EQ(record.employees, 1);
}

// Setting a countdown above zero is enough to flip the answer; no separate flag has to be kept in
// step.
TEST(BuildingRecordTest, CountdownsTellWhetherSomethingRuns) {
    BuildingProperties record = Record(1);
    EXPECT_FALSE(record.GetInUpgrade());
    record.upgradeTimeRemaining = 1;
    EXPECT_TRUE(record.GetInUpgrade());
    EXPECT_FALSE(record.ProductDevelopmentRunning());
    record.productResearchTimeRemaining = 3;
    EXPECT_TRUE(record.ProductDevelopmentRunning());
}

class BuildingRecordInCityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The entry is registered as 1_Suburbs, but records refer to it as Suburbs, without the
        // number in front. Its highest level is 5.
        world.AddCatalogueEntry("1_Suburbs",
                                test::CatalogueEntryJson(1000, 5, BuildingType::RealEstate, {{1, {"B/S1"}}}));
        world.AddBoxModel("B/S1", 10, 10);
        world.Create(test::PlotRow(2));
        world.Launch();
    }
    test::CityWorld world;
};

// The record stands at level 1, whose own limit is 10, yet the limit applied is that of the
// entry's highest level: 10 × 5 × 5 = 250. Reaching it exactly already counts.
TEST_F(BuildingRecordInCityTest, EmployeeLimitIsTheOneOfTheHighestLevel) {
    BuildingProperties record = Record(1);
    record.buildingPropertiesId = "Suburbs";
    record.employees = 249;
    EXPECT_FALSE(record.MaxEmployeesReachedForBuilding(world.City()));
    record.employees = 250;
    EXPECT_TRUE(record.MaxEmployeesReachedForBuilding(world.City()));
    EXPECT_EQ(record.GetMaxBuildingLevel(world.City()), 5);
    EXPECT_TRUE(record.BelowMaxLevel(world.City()));
}

TEST_F(BuildingRecordInCityTest, MissingCatalogueEntryFailsWithItsId) {
    BuildingProperties record = Record(1);
    record.buildingPropertiesId = "Castle";
    try {
        record.GetBuildingPrefabProperties(world.City());
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "expected a failure";
    } catch (const GameError& error) {
        EXPECT_STREQ(
            error.what(),
            "BuildingPrefabPropertiesNotFoundException: Could not find BuildingPrefabProperties with id Castle!");
    }
    EXPECT_THROW(record.GetMaxBuildingLevel(world.City()), GameError);
}

TEST_F(BuildingRecordInCityTest, ListNamesByKind) {
    const struct {
        BuildingType kind;
        const char* listName;
    } cases[] = {
        {BuildingType::Warehouse, "My place"},
        {BuildingType::RealEstate, "My place"},
        {BuildingType::Park, "My place"},
        {BuildingType::ResearchDepartment, "My place"},
        // Without a translation table the kind's key shows.
        {BuildingType::StockExchange, "StockExchange"},
        {BuildingType::MayorMansion, "MayorMansion"},
        {BuildingType::Airport, "Airport"},
        // No such company: the error is logged and the plain name stays.
        {BuildingType::Commercial, "My place"},
    };
    for (const auto& c : cases) {
        BuildingProperties record("Plot (1)", "My place", 1, 0, c.kind);
        // No company 4 is ever added, so a name that depends on the company has to fall back.
        record.companyId = 4;
        EXPECT_EQ(record.GetListName(world.City()), c.listName) << BuildingTypeName(c.kind);
    }
    EXPECT_TRUE(world.Logged("Could not find CompanyProperties with id 4!"));
}

// At level 4 with 10 tenants the balance equals the hourly rent of 72000; a park neither earns nor
// costs anything.
TEST_F(BuildingRecordInCityTest, FinancialBalanceOfHomesIsTheirRent) {
    BuildingProperties home = Record(4);
    home.tenants = 10.0f;
    EXPECT_EQ(home.GetFinancialBalance(world.City()), 72000);
    EXPECT_EQ(Record(3, 1000, BuildingType::Park).GetFinancialBalance(world.City()), 0);
}

TEST_F(BuildingRecordInCityTest, RecordFromTheCatalogueCarriesKindIdAndTheEffectivePrice) {
    const BuildingPrefabProperties& entry = world.Hub().GetBuildingPrefabProperties("Suburbs");
    // Id, kind and price come from the catalogue entry. The city is needed as well because the
    // price depends on its state.
    const BuildingProperties record("Plot (2)", "Home", 1, entry, world.City());
    EXPECT_EQ(record.buildingPropertiesId, "Suburbs");
    EXPECT_EQ(record.buildingType, BuildingType::RealEstate);
    EXPECT_EQ(record.originalBuildingPrice, 1000);  // an empty city prices every entry at 1000
    EXPECT_EQ(record.employees, 0);
    EXPECT_FALSE(record.currentProblem.has_value());
}

}  // namespace
}  // namespace bm
