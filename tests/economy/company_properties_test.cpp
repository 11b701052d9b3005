/*
 * Checks company records, their products and the lookups that connect them with buildings. Plain
 * records are tested first: finding and removing products, marketing costs, saved form and waiting
 * times. The city tests then follow the links, from a building to its company by id and from a
 * company to its home by plot id, and the lists, sums and factory searches built on them. Those
 * links are plain values, so a record may point at something that is gone, and the tests fix what
 * each lookup does then.
 */
#include "economy/company_properties.h"
#include "economy/company_properties_list.h"
#include "economy/product.h"
#include "engine/game_error.h"
#include "saving/record_codec.h"

#include "support/company_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bm {
namespace {

// Without an error it returns a text no message matches, so a missing exception shows up as a
// readable comparison failure.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(CompanyRecordTest, ProductsAreFoundByIdAndZeroIsNone) {
    CompanyProperties company;
    company.AddProduct(Product(0, "Legacy", 1.0f));
    company.AddProduct(Product(42, "Tea", 2.0f, 3.0f));
    EXPECT_FALSE(company.ProductExists(0)) << "0 is the 'no product' id even when a product carries it";
    EXPECT_TRUE(company.ProductExists(42));
    EXPECT_FALSE(company.ProductExists(43));
    // Addresses are compared because GetProduct must return the stored product itself; changes
    // made to a copy would be lost.
    EXPECT_EQ(&company.GetProduct(42), &company.products[1]);
    EXPECT_EQ(MessageOf([&] { company.GetProduct(43); }), "ProductNotFoundException: Could not find product for id 43");
}

// Products are told apart by address, not by content. The copy equals the second product in every
// field and still removes nothing, so callers must pass a reference obtained from the company. The
// remaining products keep their order.
TEST(CompanyRecordTest, RemoveProductRemovesThatObjectOnly) {
    CompanyProperties company;
    for (int id : {1, 2, 3}) company.AddProduct(Product(id, "Same", 1.0f));
    const Product copy = company.products[1];
    company.RemoveProduct(copy);
    EXPECT_EQ(company.products.size(), 3u) << "an equal copy is not the company's product";
    company.RemoveProduct(company.products[1]);
    ASSERT_EQ(company.products.size(), 2u);
    EXPECT_EQ(company.products[0].productId, 1);
    EXPECT_EQ(company.products[1].productId, 3);
}

// The cost is budget × demand × 360: 2 × 1.5 × 360 = 1080, and 3 × 0.33 × 360 = 356.4 is given as
// 356. A negative budget is not held at 0 but yields a negative cost.
TEST(CompanyRecordTest, MarketingCostsPerHour) {
    CompanyProperties company;
    const struct {
        std::int32_t budget;
        float demand;
        std::int64_t perHour;
    } cases[] = {{2, 1.5f, 1080}, {0, 100.0f, 0}, {10, 0.0f, 0}, {3, 0.33f, 356}, {-2, 1.5f, -1080}};
    for (const auto& c : cases) {
        company.marketingBudget = c.budget;
        EXPECT_EQ(company.GetMarketingCostsPerHour(c.demand), c.perHour) << c.budget << " × " << c.demand;
    }
}

TEST(CompanyRecordTest, SavedJsonKeepsTheFieldOrder) {
    CompanyProperties company;
    company.name = "Acme";
    company.id = 7;
    company.companyHqId = "Plot (3)";
    company.products.push_back(Product(9, "Tea", 1.5f, 2.0f));
    company.products[0].developmentLevel = 2;
    company.products[0].stock = 12;
    company.products[0].demand = 0.5f;
    company.price = 7;
    company.demand = 1.25f;
    const std::string json = ToJson(company);
    // The first literal needs its own delimiter because the plot id ends in a bracket followed by
    // a quote, which would close a plain raw string early. Whole numbers are written without a
    // decimal point, so a sale price of 2.0 appears as 2.
    const std::string expected =
        R"j({"name":"Acme","id":7,"companyHqId":"Plot (3)","products":[{"productId":9,"nameId":"Tea",)j"
        R"("developmentLevel":2,"stock":12,"productionCost":1.5,"salePrice":2,"demand":0.5}],)"
        R"("marketingBudget":0,"serviceQuality":0,"price":7,"demand":1.25})";
    EXPECT_EQ(json, expected);
    const CompanyProperties back = FromJson<CompanyProperties>(json);
    // Writing the record read back and comparing the text covers all saved fields at once.
    EXPECT_EQ(ToJson(back), json);
}

// Times are in seconds, from one minute at level 1 to 100 hours. Levels outside 1 to 9 get the
// longest wait, not 0, so a damaged level cannot finish at once.
TEST(CompanyRecordTest, UpgradeWaitingTimeByLevel) {
    const std::pair<std::int32_t, std::int64_t> table[] = {{1, 60},     {2, 180},     {3, 600},    {4, 3600},
                                                           {5, 10800},  {6, 18000},   {7, 36000},  {8, 86400},
                                                           {9, 172800}, {10, 360000}, {0, 360000}, {-1, 360000}};
    for (const auto& [level, seconds] : table) EXPECT_EQ(Product::UpgradeWaitingTime(level), seconds) << level;
}

class CompanyCityTest : public ::testing::Test {
protected:
    // Built anew for each test, so buildings, companies and logs do not carry over from one to the
    // next.
    test::ChainCity city{30};
};

TEST_F(CompanyCityTest, LookupByIdFailsWithTheGameMessage) {
    CompanyProperties& acme = city.Found(city.Place(BuildingType::Warehouse), "Acme");
    EXPECT_EQ(&city.Persistence().GetCompanyProperties(acme.id), &acme);
    EXPECT_TRUE(city.Persistence().CompanyExists(acme.id));
    EXPECT_FALSE(city.Persistence().CompanyExists(0));
    // Company ids are drawn at random, so 5 could happen to be the one in use; 6 then takes its
    // place.
    const std::int32_t missing = acme.id == 5 ? 6 : 5;
    EXPECT_EQ(MessageOf([&] { city.Persistence().GetCompanyProperties(missing); }),
              "CompanyPropertiesNotFoundException: Could not find CompanyProperties with id " +
                  std::to_string(missing) + "!");
    // Removing an unknown company is an error at this level, unlike DissolveCompany, which accepts
    // it quietly.
    EXPECT_THROW(city.Persistence().RemoveCompanyProperties(missing), GameError);
    // The reference dies with the record: keep the id.
    const std::int32_t acmeId = acme.id;
    city.Persistence().RemoveCompanyProperties(acmeId);
    EXPECT_FALSE(city.Persistence().CompanyExists(acmeId));
}

TEST_F(CompanyCityTest, CompanyListsFollowTheHomeBuildings) {
    BuildingProperties& warehouse = city.Place(BuildingType::Warehouse);
    CompanyProperties& goods = city.Found(warehouse, "Goods");
    CompanyProperties& service = city.Found(city.Place(BuildingType::CompanyHQ), "Service");
    // A headquarters that refers to the production company too lists it a second time.
    BuildingProperties& secondHome = city.Place(BuildingType::CompanyHQ);
    // Both home buildings now refer to the same company, and the list follows the buildings
    // without filtering out repeats.
    secondHome.companyId = goods.id;
    city.Place(BuildingType::Warehouse).companyId = 123456;  // a company that is gone
    CompanyProperties unlisted;
    unlisted.id = 99;
    city.Persistence().AddCompanyProperties(unlisted);  // no home building: not listed

    const std::vector<CompanyProperties*> all = city.Persistence().GetAllCompanyProperties();
    EXPECT_EQ(all, (std::vector<CompanyProperties*>{&goods, &service, &goods}));
    // Only warehouses count here. The headquarters that also refers to the company does not list
    // it again, and the warehouse with the vanished company is passed over without an error.
    EXPECT_EQ(city.Persistence().GetAllProductionCompanyProperties(), std::vector<CompanyProperties*>{&goods});
}

TEST_F(CompanyCityTest, HomeBuildingLookup) {
    BuildingProperties& warehouse = city.Place(BuildingType::Warehouse);
    CompanyProperties& goods = city.Found(warehouse, "Goods");
    EXPECT_EQ(&goods.GetCompanyHq(city.City()), &warehouse);
    // The home is looked up by plot id each time, so changing the id takes effect at once. A
    // missing home leaves a warning with the id in the log as well as raising the error.
    goods.companyHqId = "Plot (404)";
    EXPECT_EQ(MessageOf([&] { goods.GetCompanyHq(city.City()); }),
              "CompanyHQNotFoundException: Could not find CompanyHQ!");
    EXPECT_TRUE(
        city.world.logCapture->Contains(LogLevel::Warning, "Could not find BuildingProperties with id Plot (404)"));
}

TEST_F(CompanyCityTest, BuildingsOfACompanyInPlotOrderAndTheirSums) {
    BuildingProperties& warehouse = city.Place(BuildingType::Warehouse, 2);
    CompanyProperties& goods = city.Found(warehouse, "Goods");
    CompanyProperties& other = city.Found(city.Place(BuildingType::Warehouse), "Other");
    BuildingProperties& factory = city.Join(BuildingType::Factory, goods, 0, 7);
    // The 100 employees of the other company must not appear in the sum below.
    city.Join(BuildingType::Commercial, other, 0, 100);
    BuildingProperties& shop = city.Join(BuildingType::Commercial, goods, 0, 5, 3);

    const std::vector<BuildingBehavior*> buildings = goods.GetBuildingBelongingToCompany(city.City());
    // The checks below index the list, so a wrong size has to end the test here.
    ASSERT_EQ(buildings.size(), 3u);
    EXPECT_EQ(&buildings[0]->GetBuildingProperties(), &warehouse);
    EXPECT_EQ(&buildings[1]->GetBuildingProperties(), &factory);
    EXPECT_EQ(&buildings[2]->GetBuildingProperties(), &shop);
    // 7 in the factory and 5 in the shop; the warehouse adds nobody.
    EXPECT_EQ(goods.GetTotalEmployees(city.City()), 12);
    // Level 2 bought for 1000: 1000 + 1000; level 3: 1000 + 1000 + 3000.
    EXPECT_EQ(goods.GetCompanyValue(city.City()), 2000 + 1000 + 5000);

    // A company that is no longer listed owns nothing.
    CompanyProperties detached = goods;
    city.Persistence().RemoveCompanyProperties(goods.id);
    // The buildings still carry the id, but ownership also requires the company to be listed, so
    // the copy finds none of them.
    EXPECT_TRUE(detached.GetBuildingBelongingToCompany(city.City()).empty());
}

TEST_F(CompanyCityTest, BiggestCompany) {
    // No company at all gives an empty result, while a company without employees gives 0; callers
    // can tell the two apart.
    EXPECT_EQ(city.Persistence().GetBiggestCompany(), std::nullopt);
    CompanyProperties& goods = city.Found(city.Place(BuildingType::Warehouse), "Goods");
    EXPECT_EQ(city.Persistence().GetBiggestCompany(), 0);
    CompanyProperties& service = city.Found(city.Place(BuildingType::CompanyHQ), "Service");  // 1 employee
    EXPECT_EQ(city.Persistence().GetBiggestCompany(), 1);
    city.Join(BuildingType::Factory, goods, 0, 30);
    city.Join(BuildingType::Commercial, goods, 0, 12);
    // The size is the total over all buildings of the company, 30 + 12, not the largest single
    // building.
    EXPECT_EQ(city.Persistence().GetBiggestCompany(), 42);
    EXPECT_EQ(city.Persistence().GetBiggestCompany(), goods.GetTotalEmployees(city.City()));
    EXPECT_EQ(service.GetTotalEmployees(city.City()), 1);
}

TEST_F(CompanyCityTest, FactoriesOfAProductInBuildingOrder) {
    CompanyProperties& goods = city.Found(city.Place(BuildingType::Warehouse), "Goods");
    Product& tea = city.AddProduct(goods, "Tea", 1, 2);
    Product& soap = city.AddProduct(goods, "Soap", 1, 2);
    EXPECT_TRUE(tea.GetAllFactoriesWhereProductIsProduced(city.City()).empty());
    BuildingProperties& first = city.Join(BuildingType::Factory, goods, tea.productId);
    city.Join(BuildingType::Factory, goods, soap.productId);
    BuildingProperties& third = city.Join(BuildingType::Factory, goods, tea.productId);
    city.Join(BuildingType::Commercial, goods, tea.productId);  // a shop is no factory
    EXPECT_EQ(tea.GetAllFactoriesWhereProductIsProduced(city.City()),
              (std::vector<std::string>{first.plotId, third.plotId}));

    // A factory switching products is never reported for its old one, not even at once.
    first.productId = soap.productId;
    EXPECT_EQ(tea.GetAllFactoriesWhereProductIsProduced(city.City()), std::vector<std::string>{third.plotId});
    // It is found for its new one as soon as the change is noted, and time alone never
    // rebuilds the index.
    ProductIndex& index = city.Persistence().companyProperties.Index();
    const std::uint64_t builds = index.Builds();
    for (int frame = 0; frame < 30; ++frame) city.City().Frame(0.5);
    EXPECT_EQ(tea.GetAllFactoriesWhereProductIsProduced(city.City()).size(), 1u);
    // The counter proves that neither the 30 frames nor the search itself caused a rebuild.
    EXPECT_EQ(index.Builds(), builds);
    // Code that changes what a factory makes has to announce it like this, or the factory stays
    // missing from the search for its new product.
    city.Persistence().buildingProperties.NoteProductionChanged();
    EXPECT_EQ(soap.GetAllFactoriesWhereProductIsProduced(city.City()).size(), 2u);
    // The rebuild waits for the next search and happens once, however many factories changed.
    EXPECT_EQ(index.Builds(), builds + 1);
    // A new factory is an added record: found at once.
    city.Join(BuildingType::Factory, goods, soap.productId);
    EXPECT_EQ(soap.GetAllFactoriesWhereProductIsProduced(city.City()).size(), 3u);
}

TEST_F(CompanyCityTest, ReplacedRecordsAreFoundWhereTheyAreNow) {
    CompanyProperties& goods = city.Found(city.Place(BuildingType::Warehouse), "Goods");
    // The id is kept instead of a reference, and the product is looked up afresh for each check
    // below.
    const std::int32_t tea = city.AddProduct(goods, "Tea", 1, 2).productId;
    city.Join(BuildingType::Factory, goods, tea);
    city.Join(BuildingType::Commercial, goods);
    city.Join(BuildingType::Factory, goods, tea);
    EXPECT_EQ(goods.GetProduct(tea).GetAllFactoriesWhereProductIsProduced(city.City()).size(), 2u);
    // The same number of records in another order (as a load replaces the list).
    std::vector<BuildingProperties> records = city.Persistence().buildingProperties.ToVector();
    // The order becomes second factory, shop, first factory, warehouse. So index 0 is the factory
    // that stops making tea and index 2 the one that goes on.
    std::reverse(records.begin(), records.end());
    records[0].productId = 0;  // the last factory no longer makes tea
    // Read before the list is moved away, since the local vector must not be relied on afterwards.
    const std::string remaining = records[2].plotId;
    city.Persistence().buildingProperties.Assign(std::move(records));
    EXPECT_EQ(goods.GetProduct(tea).GetAllFactoriesWhereProductIsProduced(city.City()),
              std::vector<std::string>{remaining});
    // The home now sits at the other end of the list and is still found, because it is kept by
    // plot id and not by position.
    EXPECT_EQ(&goods.GetCompanyHq(city.City()), city.Persistence().FindBuildingProperties(goods.companyHqId));
}

TEST_F(CompanyCityTest, AProductUnderResearchInAnUpgradingDepartmentIsNotUpgradable) {
    CompanyProperties& goods = city.Found(city.Place(BuildingType::Warehouse), "Goods");
    Product& tea = city.AddProduct(goods, "Tea", 1, 2, 3);
    EXPECT_FALSE(tea.ProductInResearchDept(city.City())) << "no research department at all";
    EXPECT_TRUE(tea.Upgradable(city.City()));

    BuildingProperties& lab = city.Join(BuildingType::ResearchDepartment, goods, tea.productId);
    lab.productResearchTimeRemaining = 500;
    EXPECT_FALSE(tea.ProductInResearchDept(city.City())) << "the research countdown is not looked at";
    // The product counts as being in research once the department holding it has an upgrade
    // running, and that blocks upgrading the product.
    lab.upgradeTimeRemaining = 10;
    EXPECT_TRUE(tea.ProductInResearchDept(city.City()));
    EXPECT_FALSE(tea.Upgradable(city.City()));

    // Clearing the countdown first leaves the highest development level as the only reason for the
    // refusal.
    lab.upgradeTimeRemaining = 0;
    tea.developmentLevel = Product::maxLevel;
    EXPECT_FALSE(tea.Upgradable(city.City()));
}

TEST_F(CompanyCityTest, InventorySpaceLeftByWarehouseLevel) {
    BuildingProperties& warehouse = city.Place(BuildingType::Warehouse);
    CompanyProperties& goods = city.Found(warehouse, "Goods");
    city.AddProduct(goods, "Tea", 1, 2).stock = 60;
    city.AddProduct(goods, "Soap", 1, 2).stock = 30;
    // The space is shared by all products: 100 - 60 - 30 = 10 at level 1, and 500 - 90 = 410 at
    // level 2.
    EXPECT_EQ(InventorySpaceLeft(warehouse, goods), 10);
    warehouse.level = 2;
    EXPECT_EQ(InventorySpaceLeft(warehouse, goods), 410);
    warehouse.level = 1;
    goods.products[0].stock = 200;
    // An overfull warehouse gives a negative result, 100 - 200 - 30 = -130, not 0. Callers have to
    // treat anything below zero as no room.
    EXPECT_EQ(InventorySpaceLeft(warehouse, goods), -130);
}

}  // namespace
}  // namespace bm
