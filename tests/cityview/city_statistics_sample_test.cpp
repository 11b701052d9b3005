// The figures of a statistics sample over a city holding every kind of record the sums meet:
// companies of both kinds, shops and factories whose company or product is gone, records
// without a plot, two records for one plot id, two plots with one id, tenants out of range,
// buildings above and below the upgrade levels, owned mansion improvements, a clicker
// multiplier and a chief executive. The figures are pinned as numbers: a faster sample must
// give exactly these, including after the records change between two samples.
#include "cityview/city_statistics_recorder.h"

#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/company_operations.h"
#include "economy/money_manager.h"
#include "saving/city_properties.h"
#include "support/company_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace bm {
namespace {

struct Figures {
    std::int64_t money = 0;
    std::int64_t incomePerHour = 0;
    std::int64_t inhabitants = 0;
    std::int64_t totalWealth = 0;
    std::int64_t buildings = 0;
    std::int64_t rentIncome = 0;
    std::int64_t productionCompanies = 0;
    std::int64_t serviceCompanies = 0;
    std::size_t productErrors = 0;
    std::size_t companyErrors = 0;
};

class CityStatisticsSampleTest : public ::testing::Test {
protected:
    CityStatisticsSampleTest() : city(40) {
        CityScene& scene = city.City();
        city.Money().SetMoney(123'456'789);

        // A production company: products with fractional prices and demands, one sharing the
        // id of another (the shop sells the first twice), factories of each product and of a
        // product the company no longer has, and shops, one with more staff than it can pay.
        BuildingProperties& warehouse = city.Place(BuildingType::Warehouse, 3);
        warehouse.buildingPrefabVariantIndex = 2;
        CompanyProperties& maker = city.Found(warehouse, "Maker");
        Product& gear = city.AddProduct(maker, "Gear", 10.5f, 25.25f, 2);
        gear.demand = 3.3f;
        Product& bolt = city.AddProduct(maker, "Bolt", 0.1f, 7.77f);
        bolt.demand = 0.45f;
        Product& twin = city.AddProduct(maker, "Twin", 1.0f, 3.0f);
        twin.productId = gear.productId;
        twin.demand = 8.0f;
        city.Join(BuildingType::Factory, maker, gear.productId, 20, 2).buildingPrefabVariantIndex = 1;
        city.Join(BuildingType::Factory, maker, bolt.productId, 7);
        city.Join(BuildingType::Factory, maker, 999'999, 5);
        city.Join(BuildingType::Commercial, maker, 0, 10, 2);
        city.Join(BuildingType::Commercial, maker, 0, 1'000'000, 3).buildingPrefabVariantIndex = 3;
        // A second production company without products: its shop sells nothing, pays wages.
        BuildingProperties& depot = city.Place(BuildingType::Warehouse, 1);
        CompanyProperties& empty = city.Found(depot, "Empty");
        city.Join(BuildingType::Commercial, empty, 0, 4);
        emptyCompanyId = empty.id;

        // Service companies: demand below and above what the staff serve.
        BuildingProperties& office = city.Place(BuildingType::CompanyHQ, 2);
        city.Found(office, "Office").demand = 25.0f;
        office.employees = 3;
        office.buildingPrefabVariantIndex = 1;
        BuildingProperties& agency = city.Place(BuildingType::CompanyHQ, 4);
        CompanyProperties& agencyCompany = city.Found(agency, "Agency");
        agencyCompany.demand = 1'234.5f;
        agencyCompany.price = 3;
        agencyCompany.marketingBudget = 9;
        agency.employees = 2;

        // Buildings whose company is gone or was never set: they earn nothing and log nothing.
        BuildingProperties& orphanShop = city.Place(BuildingType::Commercial, 2, 9);
        orphanShop.companyId = 424'242;
        city.Place(BuildingType::Factory, 1, 3).companyId = 424'243;
        city.Place(BuildingType::CompanyHQ, 1, 2);
        city.Place(BuildingType::ResearchDepartment, 2).buildingPrefabVariantIndex = 1;

        // Homes of every level, tenants whole, fractional, negative, not a number and beyond
        // 32 bits; some with a variant (their value counts in the wealth).
        const float tenants[] = {0.0f, 7.9f, -3.5f, std::numeric_limits<float>::quiet_NaN(), 3.0e9f,
                                 1.0f, 26.0f, 64.0f, 125.0f, 999.99f, 12.0f, -4.0e9f};
        for (int level = 0; level <= 11; ++level) {
            BuildingProperties& home = Home(level);
            home.tenants = tenants[level];
            home.originalBuildingPrice = 1'000 + 137 * level;
            if (level % 3 != 0) home.buildingPrefabVariantIndex = level;
        }
        // A second record with the id of a home (the first one is the plot's), and a record
        // standing on no plot: both count in the balance and the buildings only.
        BuildingProperties second("Plot (20)", "Second", 5, 9'000, BuildingType::RealEstate);
        second.tenants = 77.0f;
        second.buildingPrefabVariantIndex = 1;
        city.Persistence().AddBuildingProperties(std::move(second));
        BuildingProperties nowhere("Nowhere (1)", "Nowhere", 3, 5'000, BuildingType::RealEstate);
        nowhere.tenants = 9.0f;
        nowhere.buildingPrefabVariantIndex = 2;
        city.Persistence().AddBuildingProperties(std::move(nowhere));
        // A second plot with the id of a home: its tenants count twice, its value once.
        scene.CreateNode("Plot (22) again").AddBehavior<PlotBehavior>(scene, "Plot (22)", Vec3{20.0f, 0.0f, 20.0f});
        scene.StartPending();

        for (int i = 0; i < 3; ++i) {
            MansionImprovement& item = city.Persistence().mansionImprovementItems.emplace_back(
                "Improvement" + std::to_string(i), "Improvement.png", 10'000 * (i + 1));
            item.Load(scene.GetSaveStore());
            item.SetOwn(i != 1);
        }
        city.Persistence().SetMultiplier(4);
        city.Persistence().cityProperties->ceo = Ceo("Ada", 3, 2, 9'000);

        recorder = &scene.CreateNode("CityStatistics").AddBehavior<CityStatisticsRecorder>(scene);
    }

    // A home's record on the next plot (homes tick without a behaviour of their own here).
    BuildingProperties& Home(std::int32_t level) {
        const std::string plotId = "Plot (" + std::to_string(city.nextPlot++) + ")";
        return city.world.PlaceBuilding(plotId, test::EntryIdOf(BuildingType::RealEstate), BuildingType::RealEstate,
                                        level);
    }

    Figures Take() {
        city.world.logCapture->Clear();
        const CityStatisticsSample sample = recorder->Sample(CityStatisticsRecorder::kCatchUpSource);
        Figures figures;
        figures.money = sample.money;
        figures.incomePerHour = sample.incomePerHour.value_or(-1);
        figures.inhabitants = sample.inhabitants;
        figures.totalWealth = sample.totalWealth;
        figures.buildings = sample.buildings;
        figures.productErrors = city.world.logCapture->Count("ProductNotFoundException");
        figures.companyErrors = city.world.logCapture->Count("CompanyPropertiesNotFoundException");
        EXPECT_EQ(sample.source, "catch-up");

        // The sample's figures are the ones the city window, the balance window and the
        // opportunities read on their own.
        CityScene& scene = city.City();
        const CityFinancialBalance balance = GetCityFinancialBalance(scene);
        figures.rentIncome = balance.rentIncome;
        figures.productionCompanies = balance.productionCompanies;
        figures.serviceCompanies = balance.serviceCompanies;
        EXPECT_EQ(balance.Total(), figures.incomePerHour);
        EXPECT_EQ(CityProperties::GetInhabitants(scene), figures.inhabitants);
        EXPECT_EQ(scene.Hub().GetTotalWealth(), figures.totalWealth);
        EXPECT_EQ(static_cast<std::int64_t>(CityProperties::GetBuildingCount(scene)), figures.buildings);
        return figures;
    }

    static void ExpectFigures(const Figures& actual, const Figures& expected) {
        EXPECT_EQ(actual.money, expected.money);
        EXPECT_EQ(actual.incomePerHour, expected.incomePerHour);
        EXPECT_EQ(actual.inhabitants, expected.inhabitants);
        EXPECT_EQ(actual.totalWealth, expected.totalWealth);
        EXPECT_EQ(actual.buildings, expected.buildings);
        EXPECT_EQ(actual.rentIncome, expected.rentIncome);
        EXPECT_EQ(actual.productionCompanies, expected.productionCompanies);
        EXPECT_EQ(actual.serviceCompanies, expected.serviceCompanies);
        EXPECT_EQ(actual.productErrors, expected.productErrors);
        EXPECT_EQ(actual.companyErrors, expected.companyErrors);
    }

    test::ChainCity city;
    CityStatisticsRecorder* recorder = nullptr;
    std::int32_t emptyCompanyId = 0;
};

TEST_F(CityStatisticsSampleTest, EveryRecordCountsByItsRuleAndAFactoryWithoutItsProductIsLoggedOnce) {
    ASSERT_EQ(city.City().Hub().PlotBehaviors().size(), 41u);
    Figures expected;
    expected.money = 123'456'789;
    expected.incomePerHour = -8'740'484;
    expected.inhabitants = 1'294;
    expected.totalWealth = 132'474'154;
    expected.buildings = 28;
    expected.rentIncome = 13'731'386;
    expected.productionCompanies = -18'805'090;
    expected.serviceCompanies = -3'657'780;
    expected.productErrors = 1;
    expected.companyErrors = 0;
    ExpectFigures(Take(), expected);
    // Nothing changed: the same figures again.
    ExpectFigures(Take(), expected);
}

TEST_F(CityStatisticsSampleTest, ASampleAfterTheRecordsChangedSeesEveryChange) {
    Take();
    SaveLoadManager& persistence = city.Persistence();
    // Tenants move in and a record is replaced in place by one for another plot: the list
    // itself did not change.
    persistence.FindBuildingProperties("Plot (19)")->tenants = 50.0f;
    BuildingProperties moved("Plot (38)", "Moved", 4, 3'000, BuildingType::RealEstate);
    moved.tenants = 40.0f;
    moved.buildingPrefabVariantIndex = 1;
    *persistence.FindBuildingProperties("Plot (21)") = moved;
    Figures replaced;
    replaced.money = 123'456'789;
    replaced.incomePerHour = -2'155'805'403;
    replaced.inhabitants = -2'147'482'289;
    replaced.totalWealth = 132'504'154;
    replaced.buildings = 28;
    replaced.rentIncome = -2'133'333'533;
    replaced.productionCompanies = -18'805'090;
    replaced.serviceCompanies = -3'657'780;
    replaced.productErrors = 1;
    replaced.companyErrors = 0;
    ExpectFigures(Take(), replaced);

    // A company closes without its buildings knowing, a home is pulled down, a new company
    // opens a shop and a new home stands on a plot that was empty.
    persistence.RemoveCompanyProperties(emptyCompanyId);
    persistence.RemoveBuildingProperties("Plot (23)");
    BuildingProperties& kiosk = city.Place(BuildingType::Warehouse, 2);
    CompanyProperties& kioskCompany = city.Found(kiosk, "Kiosk");
    city.AddProduct(kioskCompany, "Paper", 0.5f, 2.5f).demand = 10.0f;
    city.Join(BuildingType::Commercial, kioskCompany, 0, 6, 2);
    Home(2).tenants = 8.0f;
    city.Money().SetMoney(-5'000);

    Figures expected;
    expected.money = -5'000;
    expected.incomePerHour = -2'156'947'506;
    expected.inhabitants = -2'147'482'406;
    expected.totalWealth = 8'623'165;
    expected.buildings = 30;
    expected.rentIncome = -2'134'565'596;
    expected.productionCompanies = -18'715'130;
    expected.serviceCompanies = -3'657'780;
    expected.productErrors = 1;
    expected.companyErrors = 0;
    ExpectFigures(Take(), expected);
}

}  // namespace
}  // namespace bm
