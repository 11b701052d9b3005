// The hourly balance the building windows show for shops, factories and headquarters.
#include "economy/building_properties.h"

#include "support/company_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace bm {
namespace {

struct SaleLine {
    float salePrice;
    float demand;
};

class FinancialBalanceTest : public ::testing::Test {
protected:
    // Founds a new warehouse and company on each call, so the cases share the city but not their
    // products. Every product costs 1 to produce, and no shop balance below subtracts that.
    CompanyProperties& ProductionCompany(const std::vector<SaleLine>& lines) {
        BuildingProperties& warehouse = city.Place(BuildingType::Warehouse, 2);
        CompanyProperties& company = city.Found(warehouse, "Goods");
        for (const SaleLine& line : lines) {
            city.AddProduct(company, "Product", 1.0f, line.salePrice).demand = line.demand;
        }
        return company;
    }

    test::ChainCity city;
};

TEST_F(FinancialBalanceTest, ShopSellsEveryProductUpToWhatItsEmployeesHandle) {
    // In the first case 102 per second × 3600 = 367,200, less 10 × 20 in wages, is well under the
    // 1,000,000 that ten employees can handle. In the second the cap comes after the wages:
    // 367,200 - 20 is cut to 100,000, so the result is not 99,980.
    const struct {
        std::vector<SaleLine> lines;
        std::int64_t employees;
        std::int64_t balance;
    } cases[] = {
        // 90 + 12 (12.5 goes to the even neighbour) per second, less 20 per employee and hour.
        {{{30.0f, 3.0f}, {12.5f, 1.0f}}, 10, 367'200 - 200},
        // One employee handles 100,000 an hour at most.
        {{{30.0f, 3.0f}, {12.5f, 1.0f}}, 1, 100'000},
        // 2.5 → 2 and 3.5 → 4 per second.
        {{{2.5f, 1.0f}, {3.5f, 1.0f}}, 2, 6 * 3600 - 40},
        // Nothing to sell: only the wages.
        {{}, 3, -60},
        {{{0.0f, 5.0f}}, 0, 0},
    };
    for (const auto& c : cases) {
        const CompanyProperties& company = ProductionCompany(c.lines);
        // The product id is 0 because a shop sells all products of its company, whereas the
        // factory below is joined with the id of the one it makes.
        BuildingProperties& shop = city.Join(BuildingType::Commercial, company, 0, c.employees);
        EXPECT_EQ(shop.GetCommercialIncome(city.City()), c.balance) << c.employees << " employees";
        // GetFinancialBalance chooses the calculation by the building's type, so it must agree
        // with the direct call.
        EXPECT_EQ(shop.GetFinancialBalance(city.City()), c.balance);
    }
}

// Each employee makes 100 units an hour and earns 20: 20 employees at a cost of 10 give 20 × 100 ×
// 10 = 20,000 for production and 400 in wages. The production part is rounded to a whole number,
// with halves going to the even one.
TEST_F(FinancialBalanceTest, FactoryPaysWagesAndTheProductionOfItsProduct) {
    const struct {
        float productionCost;
        std::int64_t employees;
        // The 32-bit limit holds for the production part alone. With the wages the last case comes
        // to -2,747,483,647, which is itself beyond 32 bits, so the balance has to stay a 64-bit
        // value.
        std::int64_t balance;
    } cases[] = {
        {10.0f, 20, -400 - 20'000},
        {0.25f, 3, -60 - 75},
        {0.125f, 1, -20 - 12},  // 12.5 to the even neighbour
        {0.1f, 7, -140 - 70},   // 70.00000104 in single precision
        {5.0f, 0, 0},
        // 3e9 an hour is beyond the 32-bit range of the rounding and stops at its end.
        {1.0f, 30'000'000, -600'000'000 - std::int64_t{std::numeric_limits<std::int32_t>::max()}},
    };
    for (const auto& c : cases) {
        BuildingProperties& warehouse = city.Place(BuildingType::Warehouse, 2);
        CompanyProperties& company = city.Found(warehouse, "Goods");
        // The sale price of 40 shows in no expected balance: a factory has costs but no income of
        // its own.
        const Product& product = city.AddProduct(company, "Product", c.productionCost, 40.0f);
        BuildingProperties& factory = city.Join(BuildingType::Factory, company, product.productId, c.employees);
        EXPECT_EQ(factory.GetFactoryIncome(city.City()), c.balance) << c.productionCost;
        EXPECT_EQ(factory.GetFinancialBalance(city.City()), c.balance);
    }
}

// The served demand is the smaller of the demand and 10 per employee. Each served unit earns the
// price plus 1 and costs the service quality; both amounts are rounded per second and then
// multiplied by 3600. At price 2, 2.5 × 3 = 7.5 becomes 8, or 28,800 an hour.
TEST_F(FinancialBalanceTest, HeadquartersEarnOnTheServedDemandAndPayMarketingOnAllOfIt) {
    const struct {
        float demand;
        std::int64_t employees;
        std::int32_t price;
        std::int32_t serviceQuality;
        std::int32_t marketingBudget;
        std::int64_t earning;
        std::int64_t serviceCost;
        // No wages come off here: 4 employees without demand give 0. Marketing is budget × demand
        // / 10 per second, so budget 1 with demand 10 costs 3600 an hour even when there is no
        // employee to serve anyone.
        std::int64_t balance;
    } cases[] = {
        // All 25 served by 3 employees: 25 × 8, 25 × 4 per second; marketing 2 × 25 / 10 an hour-second.
        {25.0f, 3, 7, 4, 2, 720'000, 360'000, 720'000 - 360'000 - 18'000},
        // One employee serves 10; marketing still on the whole demand.
        {25.0f, 1, 7, 4, 2, 288'000, 144'000, 288'000 - 144'000 - 18'000},
        // 7.5 → 8 and 2.5 → 2 per second.
        {2.5f, 1, 2, 1, 0, 28'800, 7'200, 21'600},
        {0.0f, 4, 7, 4, 2, 0, 0, 0},
        {10.0f, 0, 7, 4, 1, 0, 0, -3'600},
    };
    for (const auto& c : cases) {
        BuildingProperties& hq = city.Place(BuildingType::CompanyHQ, 2);
        CompanyProperties& company = city.Found(hq, "Service");
        company.demand = c.demand;
        company.price = c.price;
        company.serviceQuality = c.serviceQuality;
        company.marketingBudget = c.marketingBudget;
        hq.employees = c.employees;
        EXPECT_EQ(hq.GetServiceCompEarning(company), c.earning) << c.demand << " demand, " << c.employees;
        EXPECT_EQ(hq.GetServiceCompServiceCost(company), c.serviceCost) << c.demand << " demand, " << c.employees;
        EXPECT_EQ(hq.GetServiceCompIncome(city.City()), c.balance) << c.demand << " demand, " << c.employees;
        EXPECT_EQ(hq.GetFinancialBalance(city.City()), c.balance);
    }
}

TEST_F(FinancialBalanceTest, MissingCompanyOrProductIsLoggedAndGivesZero) {
    for (const BuildingType kind : {BuildingType::Commercial, BuildingType::Factory, BuildingType::CompanyHQ}) {
        BuildingProperties& record = city.Place(kind, 1, 10);
        // No company has this id. The lookup fails for all three types, and the balance comes back
        // as 0 instead of an exception.
        record.companyId = 4242;
        EXPECT_EQ(record.GetFinancialBalance(city.City()), 0) << BuildingTypeName(kind);
        EXPECT_FALSE(record.CompanyPropertiesExist(city.City()));
    }
    EXPECT_TRUE(city.world.Logged("Could not find CompanyProperties with id 4242!"));

    const CompanyProperties& company = ProductionCompany({{10.0f, 1.0f}});
    // 77 is no product of this company. The result is 0 and not -100, so the wages of the 5
    // employees are left out as well.
    BuildingProperties& factory = city.Join(BuildingType::Factory, company, 77, 5);
    EXPECT_EQ(factory.GetFactoryIncome(city.City()), 0);
    EXPECT_TRUE(city.world.Logged("ProductNotFoundException: Could not find product for id 77"));
}

// The stock of all products counts, not only that of the factory's own product: 200 + 100 of the
// 500 the warehouse holds.
TEST_F(FinancialBalanceTest, InventorySpaceLeftIsTheHomeBuildingsStorageLessTheStock) {
    BuildingProperties& warehouse = city.Place(BuildingType::Warehouse, 2);
    CompanyProperties& company = city.Found(warehouse, "Goods");
    city.AddProduct(company, "A", 1.0f, 2.0f).stock = 200;
    city.AddProduct(company, "B", 1.0f, 2.0f).stock = 100;
    const BuildingProperties& factory = city.Join(BuildingType::Factory, company, company.products[0].productId, 1);
    EXPECT_EQ(factory.GetInventorySpaceLeft(city.City()), 500 - 300);
    EXPECT_EQ(BuildingProperties::GetInventorySpaceLeft(warehouse, company), 500 - 300);
    // Stock beyond the storage gives a negative space, 500 - 900 = -400. It is not cut to 0, so
    // callers must be ready for it.
    company.products[1].stock = 700;
    EXPECT_EQ(factory.GetInventorySpaceLeft(city.City()), 500 - 900);

    // Unlike the balance, which returns 0 for a missing company, the space left throws.
    BuildingProperties& stray = city.Place(BuildingType::Factory, 1, 1);
    stray.companyId = 4242;
    EXPECT_THROW(stray.GetInventorySpaceLeft(city.City()), GameError);
}

}  // namespace
}  // namespace bm
