// The player's company operations where their rules are not already seen through the windows.
#include "economy/company_operations.h"

#include "support/company_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace bm {
namespace {

// The percentage applies to the most employees the level holds: 75 percent of 40 at level 2 is 30.
// Values outside 0 to 100 are pulled to the nearer end, and a value that is not a number counts as
// 0.
TEST(CompanyOperationsTest, SlidersGiveEmployeesAndLevelsWithinTheirRange) {
    struct Case {
        std::int32_t level;
        float percent;
        std::int64_t employees;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : std::vector<Case>{{2, 75.0f, 30},
                                           {2, 50.0f, 20},
                                           {1, 55.0f, 6},  // nearest(5.5): halfway to even
                                           {1, 150.0f, 10},
                                           {1, -20.0f, 0},
                                           {1, nan, 0},
                                           {0, 80.0f, 0}}) {
        BuildingProperties record("p", "", c.level, 0, BuildingType::Commercial);
        // Starting from 3, which no row expects, makes a call that leaves the record untouched
        // show up even where the result is 0.
        record.employees = 3;
        SetEmployeesPercent(record, c.percent);
        EXPECT_EQ(record.employees, c.employees) << "level " << c.level << " at " << c.percent;
    }
    BuildingProperties damaged("p", "", 0, 0, BuildingType::Factory);
    damaged.employees = 7;
    EXPECT_EQ(EmployeePercent(damaged), 0.0f) << "a level holding nobody divides by nothing";

    CompanyProperties company;
    // Service levels are whole numbers from 0 to 10: 6.4 is stored as 6, and 11 stops at 10.
    for (const auto& [value, stored] :
         std::vector<std::pair<float, int>>{{6.4f, 6}, {11.0f, 10}, {-1.0f, 0}, {nan, 0}}) {
        SetServiceLevel(company, ServiceLevel::Price, value);
        EXPECT_EQ(company.price, stored) << value;
    }
}

// A name that is too long is shortened, but one containing the separator gives no name at all, so
// callers must handle the empty result.
TEST(CompanyOperationsTest, NamesAreCutAndTheSeparatorRefused) {
    EXPECT_EQ(StorableName("Acme", kMaxCompanyNameLength), "Acme");
    EXPECT_EQ(StorableName(std::string(70, 'a'), kMaxCompanyNameLength), std::string(64, 'a'));
    // Cut in code points, never inside a character.
    std::string umlauts;
    for (int i = 0; i < 70; ++i) umlauts += "ä";
    // The letter takes two bytes in UTF-8, so 64 characters make 128 bytes; a limit counted in
    // bytes would have kept only 32 of them.
    EXPECT_EQ(StorableName(umlauts, kMaxProductNameLength)->size(), 128u);
    EXPECT_FALSE(StorableName("x breakJson y", kMaxProductNameLength).has_value());
}

TEST(CompanyOperationsTest, DissolvingACompanyFreesEveryBuildingAndKeepsTheOthers) {
    test::ChainCity city(8);
    BuildingProperties& home = city.Place(BuildingType::Warehouse);
    CompanyProperties& acme = city.Found(home, "Acme");
    BuildingProperties& otherHome = city.Place(BuildingType::Warehouse);
    CompanyProperties& other = city.Found(otherHome, "Other");
    // Copied beforehand so that the check after the removal does not read through a reference into
    // the list that has just changed.
    const std::int32_t otherId = other.id;
    BuildingProperties& shop = city.Join(BuildingType::Commercial, acme, 0, 5);
    BuildingProperties& foreign = city.Join(BuildingType::Commercial, other, 0, 5);
    DissolveCompany(city.City(), acme.id);
    // The home building is released as well, not removed: it stays in the city with company 0,
    // ready for another founding.
    EXPECT_EQ(home.companyId, 0);
    EXPECT_EQ(shop.companyId, 0);
    EXPECT_EQ(foreign.companyId, otherId);
    EXPECT_EQ(city.Persistence().companyProperties.Size(), 1u);
    // A company already gone: nothing more to do, no error.
    EXPECT_NO_THROW(DissolveCompany(city.City(), 123456));
}

}  // namespace
}  // namespace bm
