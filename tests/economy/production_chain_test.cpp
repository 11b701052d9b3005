/*
 * Runs the economy's building behaviours in a small city and checks stock, money, staff and
 * problems after exact lengths of time. The direct tests call city.Tick with a number of seconds,
 * and a third argument marks the offline catch-up, which follows other rules than live play; the
 * closing scenarios step frames so that the buildings' timers fire. The kinds meet in shared
 * state: factories raise a product's stock, shops lower it, the warehouse moves its demand and
 * research raises its level, while factories, shops and service companies change one balance.
 */
#include "economy/company_hq_behavior.h"
#include "economy/factory_behavior.h"
#include "economy/numeric.h"
#include "economy/research_dept_behavior.h"
#include "economy/shop_behavior.h"
#include "economy/warehouse_behavior.h"

#include "cityview/city_view_manager.h"
#include "ui/city_interface.h"

#include "support/company_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bm {
namespace {

// An empty text means no problem. The ids used below are "1" for a shop out of stock, "2" for a
// full inventory and "3" for too few employees.
std::string ProblemIdOf(const BuildingProperties& record) {
    return record.currentProblem ? record.currentProblem->problemId : "";
}

// The tests keep using tea after AddProduct has added another product, so products must keep their
// address when the company gains one.
class ProductionChainTest : public ::testing::Test {
protected:
    // A production company: its warehouse, one product and nothing else yet.
    void SetUp() override {
        warehouse = &city.Place(BuildingType::Warehouse);
        goods = &city.Found(*warehouse, "Goods");
        tea = &city.AddProduct(*goods, "Tea", 2.0f, 5.0f);
    }

    test::ChainCity city{40, true};
    BuildingProperties* warehouse = nullptr;
    CompanyProperties* goods = nullptr;
    Product* tea = nullptr;
};

// ---------------------------------------------------------------------------------- factory

TEST_F(ProductionChainTest, FactoryCollectsFractionsAndAddsThemOnceAboveFive) {
    // 10 employees make 1000 × 5 ÷ 3600 = 1.3889 units a tick. The whole unit is stored at once
    // and 0.3889 is carried, so twelve ticks carry 4.67, still short of five.
    BuildingProperties& factory = city.Join(BuildingType::Factory, *goods, tea->productId, 10);
    auto& behavior = city.As<FactoryBehavior>(factory);
    city.Tick(factory, 5);
    EXPECT_EQ(tea->stock, 1) << "10 employees make 1000 an hour: 1 whole unit in 5 s";
    EXPECT_NEAR(behavior.StockWaitingToBeAdded(), 0.3889f, 1e-4f);
    for (int tick = 2; tick <= 12; ++tick) city.Tick(factory, 5);
    EXPECT_EQ(tea->stock, 12);
    city.Tick(factory, 5);  // 13 × 0.3889 = 5.06
    EXPECT_EQ(tea->stock, 13 + 5);
    EXPECT_NEAR(behavior.StockWaitingToBeAdded(), 0.0556f, 1e-3f);
    // 18 units at 2; wages of 10 employees: 13 × 5 s × 200/h = 3.6 units, still collecting.
    EXPECT_EQ(city.Money().Money(), -36);
}

TEST_F(ProductionChainTest, FullInventoryStopsProductionUntilRoomReturns) {
    // 90 + 10 just reaches the level-1 limit of 100 and raises no problem. After that a batch that
    // does not fit is refused whole, while wages of 360 × 20 ÷ 3600 = 2 a second go on.
    BuildingProperties& factory = city.Join(BuildingType::Factory, *goods, tea->productId, 360);  // 10 a second
    tea->stock = 90;
    city.Tick(factory, 1);
    EXPECT_EQ(tea->stock, 100);
    EXPECT_EQ(ProblemIdOf(factory), "");
    const std::int64_t money = city.Money().Money();
    city.Tick(factory, 1);
    EXPECT_EQ(tea->stock, 100) << "no room for 10 more at level 1";
    ASSERT_EQ(ProblemIdOf(factory), "2");
    EXPECT_EQ(factory.currentProblem->problemType, ProblemType::FullInventory);
    EXPECT_EQ(factory.currentProblem->problemTitle, "Inventory full");
    EXPECT_EQ(factory.currentProblem->problemDescription, "The warehouse of Goods is full");
    EXPECT_EQ(city.Money().Money(), money - 2) << "lost production is not charged; wages are";

    tea->stock = 95;  // room for 5 only: still full for 10
    city.Tick(factory, 1);
    EXPECT_EQ(ProblemIdOf(factory), "2");
    tea->stock = 50;
    city.Tick(factory, 1);
    EXPECT_EQ(tea->stock, 60);
    EXPECT_EQ(ProblemIdOf(factory), "");
}

TEST_F(ProductionChainTest, AddingNothingSucceedsWhileTheSpaceLeftIsNotNegative) {
    // What counts is the space left after the amount: 100 − 100 − 0 = 0 passes and clears the
    // problem, while 100 − 101 − 0 = −1 fails and raises it, although nothing was to be added.
    BuildingProperties& factory = city.Join(BuildingType::Factory, *goods, tea->productId, 1);
    auto& behavior = city.As<FactoryBehavior>(factory);
    tea->stock = 100;
    factory.currentProblem = Problem{"2", ProblemType::FullInventory, "t", "d"};
    EXPECT_EQ(behavior.IncreaseStock(factory, *goods, *warehouse, *tea, 0), 0);
    EXPECT_EQ(ProblemIdOf(factory), "") << "0 units fit into 0 space left";
    tea->stock = 101;
    behavior.IncreaseStock(factory, *goods, *warehouse, *tea, 0);
    EXPECT_EQ(ProblemIdOf(factory), "2");
}

// The stock starts at the limit, so the tick's 10 units find no room. That hands the factory to
// the chief executive, who takes it from level 2 to 3 within the same tick.
TEST_F(ProductionChainTest, AFullInventoryHandsTheProducingFactoryToTheChiefExecutive) {
    city.Hire(3);
    city.SetAutoUpgrade(true);
    city.Money().SetMoney(100000);
    BuildingProperties& factory = city.Join(BuildingType::Factory, *goods, tea->productId, 360, 2);
    tea->stock = 100;
    city.Tick(factory, 1);
    EXPECT_EQ(factory.level, 3) << "the factory is upgraded, not the warehouse";
    EXPECT_EQ(warehouse->level, 1);
}

// Each row breaks one link that a factory tick follows, runs the tick, mends the link and runs it
// again. Stock and balance are reset per row because the mended tick before has produced 10 units
// and paid for them.
TEST_F(ProductionChainTest, MissingCompanyProductOrHomeBuilding) {
    BuildingProperties& factory = city.Join(BuildingType::Factory, *goods, tea->productId, 360);
    const struct {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    } cases[] = {
        {"company gone", [&] { factory.companyId = 987654; }, [&] { factory.companyId = goods->id; }},
        {"product gone", [&] { factory.productId = 5; }, [&] { factory.productId = tea->productId; }},
        {"home building gone", [&] { goods->companyHqId = "Plot (404)"; },
         [&] { goods->companyHqId = warehouse->plotId; }},
    };
    for (const auto& c : cases) {
        c.breakIt();
        city.Money().SetMoney(0);
        tea->stock = 0;
        // The timer's run: a failure ends this building's tick and is logged.
        city.Behavior(factory).ExecuteBuildingBackgroundProcess();
        EXPECT_EQ(tea->stock, 0) << c.what;
        EXPECT_EQ(city.Money().Money(), 0) << c.what << ": no wages either";
        c.mendIt();
        city.Behavior(factory).ExecuteBuildingBackgroundProcess();
        EXPECT_EQ(tea->stock, 10) << c.what << ": the next tick tries again";
    }
    EXPECT_TRUE(city.world.Logged("ProductNotFoundException: Could not find product for id 5"));
    EXPECT_TRUE(city.world.Logged("CompanyHQNotFoundException: Could not find CompanyHQ!"));
}

// -------------------------------------------------------------------------------- warehouse

TEST(WarehouseRulesTest, StartingDemandFromTheMargin) {
    // With d as sale minus cost, the rows follow 10 ÷ d for a gain, 10 × |d| for a loss and 10 for
    // neither: 5.5 − 5 = 0.5 gives 20, and 0 − 4 = −4 gives 40.
    const struct {
        float sale, cost, demand;
    } cases[] = {{5, 5, 10}, {3, 5, 20}, {7, 5, 5}, {5.5f, 5, 20}, {0, 0, 10}, {0, 4, 40}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(WarehouseBehavior::StartingDemand(c.sale, c.cost), c.demand) << c.sale << " " << c.cost;
    }
}

TEST(WarehouseRulesTest, CatchUpStepsFromTheChance) {
    // With p as the chance, the steps are (2p − 1) × seconds, cut to a whole number and not below
    // zero: 60 % over 36000 s gives 0.2 × 36000 = 7200, and 55 % over 9 s gives 0.9, so 0. A
    // chance that is not finite gives 0 as well.
    const struct {
        float percent, seconds;
        std::int64_t steps;
    } cases[] = {{50, 36000, 0}, {40, 36000, 0},    {60, 36000, 7200}, {100, 10, 10},     {60, 0, 0},
                 {55, 9, 0},     {INFINITY, 10, 0}, {NAN, 10, 0},      {-INFINITY, 10, 0}};
    for (const auto& c : cases) EXPECT_EQ(CatchUpGrowthSteps(c.percent, c.seconds), c.steps) << c.percent;
    EXPECT_FLOAT_EQ(GrowDemandNormalized(17280.0f, 1), 17281.0f);
    EXPECT_TRUE(std::isinf(GrowDemandNormalized(3e38f, std::int64_t{1} << 40))) << "a runaway demand ends the steps";
}

TEST_F(ProductionChainTest, WarehouseMovesEveryProductsDemand) {
    // The chance is cost ÷ sale price × 70 plus 3 for each level. Soap at level 5 gets 15 points
    // and passes 50 %, while tea at level 1 stays at 31 %. Soap starts from 10 because its margin
    // is 1.
    Product& soap = city.AddProduct(*goods, "Soap", 4.0f, 5.0f, 5);  // p = 4/5 × 70 + 15 = 71
    tea->demand = 0.0f;                                              // p = 2/5 × 70 + 3 = 31
    city.Tick(*warehouse, 36000, true);
    EXPECT_FLOAT_EQ(tea->demand, 10.0f / 3.0f) << "a starting demand, then no growth below 50 %";
    // k = (0.71 − 0.29) × 36000 steps of × (1 + 1/17280).
    EXPECT_NEAR(soap.demand, 10.0f * std::pow(1.0f + 1.0f / 17280.0f, 15120.0f), 0.05f);

    const float before = tea->demand;
    city.Tick(*warehouse, 10);
    EXPECT_GE(tea->demand, before) << "live growth is random but never negative";
    // The bound allows two growth steps a second, so 20 over these 10 s.
    EXPECT_LE(tea->demand, before * (1.0f + 2.0f * 10.0f / 17280.0f));
}

TEST_F(ProductionChainTest, AZeroSalePriceLeavesTheCatchUpDemandAlone) {
    // Cost divided by a zero sale price is infinite, and 0 ÷ 0 is not a number; neither may lead
    // to growth. The demand is set to 3 because a demand of 0 would be replaced by a starting
    // demand.
    tea->salePrice = 0.0f;
    tea->demand = 3.0f;
    city.Tick(*warehouse, 36000, true);
    EXPECT_FLOAT_EQ(tea->demand, 3.0f);
    tea->productionCost = 0.0f;
    city.Tick(*warehouse, 36000, true);
    EXPECT_FLOAT_EQ(tea->demand, 3.0f);
}

// ------------------------------------------------------------------------------------- shop

TEST_F(ProductionChainTest, AShopOffersEachDemandOncePerTickAndCollectsTheRest) {
    // Demand counts per tick, not per second: a 5 s tick sells 3 of 3.7 and carries 0.7. Seven
    // ticks carry 4.9; the eighth reaches 5.6, sells 5 of it and keeps 0.6.
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 10);
    auto& behavior = city.As<ShopBehavior>(shop);
    tea->demand = 3.7f;
    tea->stock = 1000;
    for (int tick = 1; tick <= 7; ++tick) {
        city.Tick(shop, 5);
        EXPECT_EQ(tea->stock, 1000 - 3 * tick) << tick;
    }
    EXPECT_NEAR(behavior.StockWaitingToBeSold(), 4.9f, 1e-4f);
    city.Tick(shop, 5);
    EXPECT_EQ(tea->stock, 1000 - 24 - 5) << "the 8th tick sells 3 and the 5 collected";
    EXPECT_NEAR(behavior.StockWaitingToBeSold(), 0.6f, 1e-4f);
    city.Tick(shop, 36000, true);
    EXPECT_EQ(tea->stock, 1000 - 29 - 3) << "a catch-up sells one tick's demand";
}

TEST_F(ProductionChainTest, SalesEarnTheSalePriceTimesTheEarningsMultiplier) {
    // Earnings are rounded product by product: 22 + 2 = 24, whereas rounding the sum of 24.75
    // would give 25. Tea's demand of 4 is cut to the 3 units in stock.
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 10);
    Product& soap = city.AddProduct(*goods, "Soap", 1.0f, 0.75f);
    tea->demand = 4.0f;
    tea->stock = 3;
    soap.demand = 2.0f;
    soap.stock = 10;
    city.Persistence().SetEarningsMultiplier(1.5f);
    city.Tick(shop, 3600);
    // Tea: 3 in stock × 5 × 1.5 = 22.5 → 22 (half to even); soap: 2 × 0.75 × 1.5 = 2.25 → 2.
    // Wages: 10 employees for an hour = 200.
    EXPECT_EQ(city.Money().Money(), 22 + 2 - 200);
    EXPECT_EQ(tea->stock, 0);
    EXPECT_EQ(soap.stock, 8);
}

TEST_F(ProductionChainTest, AnEmptyStockRaisesOutOfStockAndAsksTheFactoriesToHire) {
    // The request to a factory is demand ÷ 100 ÷ number of factories in whole numbers, so 99 asks
    // for nobody and 450 for 2. Both factories start with 1 employee, hence 3 afterwards.
    city.Hire(10);
    BuildingProperties& first = city.Join(BuildingType::Factory, *goods, tea->productId, 1);
    BuildingProperties& second = city.Join(BuildingType::Factory, *goods, tea->productId, 1);
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 10, 5);
    tea->demand = 99.0f;
    city.Tick(shop, 1);
    ASSERT_EQ(ProblemIdOf(shop), "1");
    EXPECT_EQ(shop.currentProblem->problemDescription, "No Tea left");
    EXPECT_EQ(first.employees, 1) << "99 ÷ 100 ÷ 2 = 0";
    shop.currentProblem.reset();  // as the end of a building upgrade does
    city.Tick(shop, 1);
    EXPECT_EQ(ProblemIdOf(shop), "1") << "a problem cleared elsewhere is raised again";
    tea->nameId = "Chai";
    city.Tick(shop, 1);
    EXPECT_EQ(shop.currentProblem->problemDescription, "No Chai left") << "a renamed product renames the problem";
    tea->demand = 450.0f;
    city.Tick(shop, 1);
    EXPECT_EQ(first.employees, 3) << "450 ÷ 100 ÷ 2 = 2 each";
    EXPECT_EQ(second.employees, 3);

    tea->stock = 1000;
    city.Tick(shop, 1);
    EXPECT_EQ(ProblemIdOf(shop), "");
}

TEST_F(ProductionChainTest, TheCatchUpHandlesNoEmptyStock) {
    // A live tick would raise "1" and ask for 1000 ÷ 100 ÷ 1 = 10 employees. In a catch-up neither
    // happens, and a problem already there stays even with 10 units in stock.
    city.Hire(10);
    BuildingProperties& factory = city.Join(BuildingType::Factory, *goods, tea->productId, 1);
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 10, 5);
    tea->demand = 1000.0f;
    city.Tick(shop, 36000, true);
    EXPECT_EQ(ProblemIdOf(shop), "");
    EXPECT_EQ(factory.employees, 1);
    shop.currentProblem = Problem{"1", ProblemType::ShopOutOfStock, "t", "d"};
    tea->stock = 10;
    city.Tick(shop, 36000, true);
    EXPECT_EQ(ProblemIdOf(shop), "1") << "nor clears it";
}

TEST_F(ProductionChainTest, EachKindClearsOnlyItsOwnProblem) {
    // Both clearing conditions hold here: 100 units are in stock, and sales of 5 lie below the 27
    // a second that 1 employee handles. Problem "2" must survive them.
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 1);
    tea->demand = 1.0f;
    tea->stock = 100;
    shop.currentProblem = Problem{"2", ProblemType::FullInventory, "t", "d"};
    city.Tick(shop, 1);
    EXPECT_EQ(ProblemIdOf(shop), "2") << "stock on hand clears only \"1\", enough employees only \"3\"";
}

TEST_F(ProductionChainTest, TooFewEmployeesShowFromTheSecondTickAndCapTheEarnings) {
    // 1 employee handles 100000 ÷ 3600 = 27.8 a second, so 27 of the 1000 sold are paid. The first
    // tick over that limit sets the flag that HasToFewEmployees returns; the next one raises "3".
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 1);  // handles 100000 an hour
    auto& behavior = city.As<ShopBehavior>(shop);
    tea->salePrice = 100.0f;
    tea->demand = 10.0f;  // 1000 a tick
    tea->stock = 1'000'000;

    city.Tick(shop, 1);
    EXPECT_EQ(ProblemIdOf(shop), "") << "one tick over the limit is not yet a problem";
    EXPECT_TRUE(behavior.HasToFewEmployees());
    EXPECT_EQ(city.Money().Money(), 27) << "1 s earns what 1 employee handles: 100000 / 3600";
    EXPECT_EQ(tea->stock, 1'000'000 - 10) << "the stock sold stays sold";
    city.Tick(shop, 1);
    ASSERT_EQ(ProblemIdOf(shop), "3");
    EXPECT_EQ(shop.currentProblem->problemTitle, "Not enough employees");

    tea->demand = 0.0f;
    city.Tick(shop, 1);
    EXPECT_EQ(ProblemIdOf(shop), "");
    EXPECT_FALSE(behavior.HasToFewEmployees());

    tea->demand = 10.0f;
    city.Tick(shop, 1, true);
    city.Tick(shop, 1, true);
    EXPECT_EQ(ProblemIdOf(shop), "") << "never shown in a catch-up";
}

TEST_F(ProductionChainTest, AnOverloadedShopHiresThroughTheChiefExecutive) {
    // The request H is the overload per second ÷ 100000 in whole numbers, which the chief
    // executive then limits. H = 99 against a limit of 9 takes the staff from 1 to 10.
    city.Hire(2);
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 1, 5);
    tea->salePrice = 100.0f;
    tea->demand = 100.0f;  // 10000 a second: H = (10000 − 27) ÷ 100000 = 0
    tea->stock = 1'000'000;
    city.Tick(shop, 1);
    EXPECT_EQ(shop.employees, 1);
    tea->demand = 100000.0f;  // 10000000 a second: H = 99
    city.Tick(shop, 1);
    EXPECT_EQ(shop.employees, 10) << "competence 2 adds at most 9";

    // A bare child node is enough to count as an open window. Demand still asks for far more
    // staff, so the unchanged 10 shows that the window holds the decision back.
    Node& window = city.world.Hub().Interface().WindowContainer().CreateChild("AnyWindow");
    city.Tick(shop, 1);
    EXPECT_EQ(shop.employees, 10) << "no decision while a window is open";
    window.Destroy();

    // 250 employees handle about 6944 a second against sales of ten million, so the shop is still
    // overloaded. Clearing the problem first means that a "3" seen afterwards could come from this
    // tick alone.
    shop.employees = 250;  // the limit of the highest level (5): nobody more is asked for
    shop.currentProblem.reset();
    city.Tick(shop, 1);
    EXPECT_EQ(shop.employees, 250);
    EXPECT_NE(ProblemIdOf(shop), "3") << "a shop at its highest staffing shows no problem";
}

TEST_F(ProductionChainTest, AnIdleShopFiresThroughTheChiefExecutive) {
    city.Hire(1);
    // O is the earnings less the wages and less what the staff can handle, per second. Dividing by
    // 100000 cuts toward zero, so −555 and −5557 both give 0 and nobody leaves.
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 20, 5);
    tea->demand = 0.0f;
    // O = 0 − 400/3600 − 2000000/3600 = −555 per second: H = 0, nobody fired.
    city.Tick(shop, 1);
    EXPECT_EQ(shop.employees, 20);
    shop.employees = 200;  // O = −5556 − 1: still above −100000
    city.Tick(shop, 1);
    EXPECT_EQ(shop.employees, 200);
}

TEST_F(ProductionChainTest, ATickOfZeroSecondsDividesByNothing) {
    // Per-second figures divide by the tick's length. At 0 s the employee limit does not cut the
    // sale, so 3 × 5 = 15 is paid in full and no wages arise.
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 2);
    tea->demand = 3.0f;
    tea->stock = 10;
    city.Tick(shop, 0);
    EXPECT_EQ(tea->stock, 7);
    EXPECT_EQ(city.Money().Money(), 15) << "the sale is earned; a 0 s tick handles no more";
}

TEST_F(ProductionChainTest, ANegativeDemandSellsNothing) {
    // Taken at face value, −3 would add 3 units to the stock and charge 15. The wages for 1 s, 40
    // ÷ 3600, are too small to show in the balance.
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 2);
    tea->demand = -3.0f;
    tea->stock = 10;
    city.Tick(shop, 1);
    EXPECT_EQ(tea->stock, 10);
    EXPECT_EQ(city.Money().Money(), 0);
}

// ----------------------------------------------------------------------- service headquarters

class ServiceCompanyTest : public ::testing::Test {
protected:
    // The company is founded in the headquarters, so the building has to be placed first.
    void SetUp() override {
        hq = &city.Place(BuildingType::CompanyHQ);
        service = &city.Found(*hq, "Cleaners");  // price 7, marketing 2, quality 4, 1 employee
    }
    test::ChainCity city{10};
    BuildingProperties* hq = nullptr;
    CompanyProperties* service = nullptr;
};

TEST_F(ServiceCompanyTest, DemandAboveCapacityServesTheCapacityAndHires) {
    // 1 employee serves 10 of the 25, so one more is hired in the same tick. The final 4 is one
    // second of marketing: 20 × 2 ÷ 10 × 3600 = 14400 an hour, ÷ 3600.
    city.Hire(1);
    service->demand = 25.0f;
    city.Tick(*hq, 1);
    // Serves 10: earns 10 × 8 = 80, service costs 10 × 4 = 40, marketing on 20 = 14400 an hour.
    EXPECT_EQ(city.Money().Money(), 80 - 40 - 4);
    EXPECT_EQ(hq->employees, 2);
    EXPECT_GT(service->demand, 25.0f);
}

TEST_F(ServiceCompanyTest, DemandBelowCapacityIsServedInFullAndSpareEmployeesGo) {
    city.Hire(1);
    // 20 customers would need two employees, yet one tick lets a single one go: 5 becomes 4.
    hq->employees = 5;  // serves 50
    service->demand = 20.0f;
    city.Tick(*hq, 3600);
    EXPECT_EQ(hq->employees, 4) << "20 < 10 × (5 − 1)";
    // The amounts use the demand after the tick, because it moves before customers are served.
    // Income and service cost are rounded for one second and then multiplied by 3600, while
    // marketing is worked out for the whole hour and cut once; another order of rounding gives
    // another balance.
    const std::int64_t income = 3600 * numeric::nearest(service->demand * 8.0f);
    const std::int64_t cost = 3600 * numeric::nearest(service->demand * 4.0f) +
                              numeric::TruncateToInt64(service->demand * 2.0f / 10.0f * 3600.0f);
    EXPECT_EQ(city.Money().Money(), income - cost - 80) << "the 4 employees left are paid for the hour";
}

TEST_F(ServiceCompanyTest, CatchUpServesTheMeanDemand) {
    service->demand = 0.5f;  // raised to 1 first
    hq->employees = 1;
    city.Tick(*hq, 36000, true);
    // p = (2 + 4) / 7 / 1.5 = 57.14 %: k = trunc(0.142857 × 36000) steps.
    const float expected = GrowDemandNormalized(1.0f, CatchUpGrowthSteps(6.0f / 7.0f / 1.5f * 100.0f, 36000.0f));
    EXPECT_FLOAT_EQ(service->demand, expected);
    const float served = (0.5f + expected) * 0.5f;  // the demand before the process, not after its floor
    // Above 10 the single employee's capacity would limit the customers served, and the formulas
    // below would not hold.
    ASSERT_LT(served, 10.0f);
    const std::int64_t income = 36000 * numeric::nearest(served * 8.0f);
    // Unlike the live formula, this one cuts marketing to a whole hourly amount first and then
    // scales it by 36000 ÷ 3600 = 10 hours. The 200 taken off below are ten hours' wages for 1
    // employee.
    const std::int64_t cost = 36000 * numeric::nearest(served * 4.0f) +
                              36000 * numeric::TruncateToInt64(served * 2.0f / 10.0f * 3600.0f) / 3600;
    EXPECT_EQ(city.Money().Money(), income - cost - 200);
}

TEST_F(ServiceCompanyTest, APriceOfZeroBreaksNothing) {
    // The price divides the growth chance: 6 ÷ 0 is infinite, and with marketing and quality at 0
    // it becomes 0 ÷ 0. A catch-up must then leave the demand at exactly 4; a live tick may move
    // it but must keep it finite.
    service->price = 0;
    service->demand = 4.0f;
    city.Tick(*hq, 36000, true);
    EXPECT_FLOAT_EQ(service->demand, 4.0f);
    service->marketingBudget = 0;
    service->serviceQuality = 0;
    city.Tick(*hq, 36000, true);
    EXPECT_FLOAT_EQ(service->demand, 4.0f);
    city.Tick(*hq, 1);
    EXPECT_TRUE(std::isfinite(service->demand));
}

TEST_F(ServiceCompanyTest, AHeadquartersWithoutCompanyDoesNothing) {
    hq->companyId = 0;
    city.Money().SetMoney(0);
    city.Tick(*hq, 3600);
    EXPECT_EQ(city.Money().Money(), 0) << "no wages either";
}

// ------------------------------------------------------------------------ research department

class ResearchTest : public ProductionChainTest {};

TEST_F(ResearchTest, AnIdleDepartmentPicksTheLowestUpgradableProduct) {
    // Soap and salt share the lowest level, 2. The first tick picks the product and sets its time,
    // 180 s at level 2, without counting down the second that passed.
    Product& soap = city.AddProduct(*goods, "Soap", 1, 2, 2);
    tea->developmentLevel = 3;
    CompanyProperties& other = city.Found(city.Place(BuildingType::Warehouse), "Other");
    Product& salt = city.AddProduct(other, "Salt", 1, 2, 2);  // same level, found later: loses the tie
    Product& top = city.AddProduct(other, "Top", 1, 2, 10);
    static_cast<void>(top);
    BuildingProperties& lab = city.Join(BuildingType::ResearchDepartment, other);
    city.Tick(lab, 1);
    EXPECT_EQ(lab.companyId, goods->id) << "the department moves to the product's company";
    EXPECT_EQ(lab.productId, soap.productId);
    EXPECT_EQ(lab.productResearchTimeRemaining, 180);

    // 180 − 100 = 80, and the next 100 s finish the work with 20 s to spare. The department is
    // then idle until its next tick, which picks salt and moves it back to the other company.
    city.Tick(lab, 100);
    EXPECT_EQ(lab.productResearchTimeRemaining, 80);
    city.Tick(lab, 100);
    EXPECT_EQ(soap.developmentLevel, 3);
    EXPECT_EQ(lab.productId, 0);
    EXPECT_EQ(lab.productResearchTimeRemaining, 0) << "time left over is not carried on";
    city.Tick(lab, 1);
    EXPECT_EQ(lab.productId, salt.productId);
    EXPECT_EQ(lab.companyId, other.id);
}

TEST_F(ResearchTest, ProductsHeldByUpgradingDepartmentsAreSkipped) {
    tea->developmentLevel = 1;
    Product& soap = city.AddProduct(*goods, "Soap", 1, 2, 4);
    BuildingProperties& busy = city.Join(BuildingType::ResearchDepartment, *goods, tea->productId);
    // The running upgrade is what keeps tea reserved, so the lab takes soap although its level is
    // higher, 4 against 1. TwoDepartmentsMayDevelopTheSameProduct shows that a department without
    // an upgrade reserves nothing.
    busy.upgradeTimeRemaining = 1000;
    BuildingProperties& lab = city.Join(BuildingType::ResearchDepartment, *goods);
    city.Tick(lab, 1);
    EXPECT_EQ(lab.productId, soap.productId);
}

// Two ways to stay idle: no product below the top level, and no company on the department. In the
// first the company id stays as it was, since the department moves when it finds a product.
TEST_F(ResearchTest, NothingToDo) {
    tea->developmentLevel = Product::maxLevel;
    BuildingProperties& lab = city.Join(BuildingType::ResearchDepartment, *goods);
    city.Tick(lab, 1);
    EXPECT_EQ(lab.productId, 0);
    EXPECT_EQ(lab.companyId, goods->id);
    EXPECT_EQ(lab.productResearchTimeRemaining, 0);

    tea->developmentLevel = 1;
    lab.companyId = 0;  // a department without company does not look for work
    city.Tick(lab, 1);
    EXPECT_EQ(lab.productId, 0);
}

TEST_F(ResearchTest, ADeletedCompanyOrProductStopsTheDevelopment) {
    BuildingProperties& lab = city.Join(BuildingType::ResearchDepartment, *goods);
    city.Tick(lab, 1);
    ASSERT_EQ(lab.productId, tea->productId);
    // The product is deleted (its id cleared on every building) during the development.
    lab.productId = 0;
    // tea refers to a product of this list, so it must not be used after the clear. The 60 s
    // checked below were set by the first tick, for a product at level 1.
    goods->products.clear();
    city.Tick(lab, 30);
    EXPECT_EQ(lab.productResearchTimeRemaining, 60) << "the countdown waits for a new product";
    Product& soap = city.AddProduct(*goods, "Soap", 1, 2, 1);
    lab.productId = soap.productId;  // the player picks one
    city.Tick(lab, 60);
    EXPECT_EQ(soap.developmentLevel, 2);

    // A product id that is not the company's ends the tick with the lookup's error.
    lab.productResearchTimeRemaining = 60;
    lab.productId = 12345;
    // Tick lets the error through, whereas ExecuteBuildingBackgroundProcess logs it and returns. A
    // company that cannot be found ends the tick quietly instead, as the last check shows.
    EXPECT_THROW(city.Tick(lab, 60), GameError);
    city.Persistence().RemoveCompanyProperties(goods->id);
    city.Tick(lab, 60);
    EXPECT_EQ(lab.productResearchTimeRemaining, 60) << "without company nothing happens";
}

TEST_F(ResearchTest, TwoDepartmentsMayDevelopTheSameProduct) {
    // Both pick tea at level 1 and count down 60 s of their own. The first to finish takes it to 2
    // and the second to 3, so a finish adds one level to what the product has by then.
    BuildingProperties& a = city.Join(BuildingType::ResearchDepartment, *goods);
    BuildingProperties& b = city.Join(BuildingType::ResearchDepartment, *goods);
    city.Tick(a, 1);
    city.Tick(b, 1);
    EXPECT_EQ(a.productId, tea->productId);
    EXPECT_EQ(b.productId, tea->productId);
    city.Tick(a, 60);
    city.Tick(b, 60);
    EXPECT_EQ(tea->developmentLevel, 3);
}

// --------------------------------------------------------------------- stepped-frame scenarios

// Plays frames of one second: every building's timer fires once per frame.
void PlaySeconds(test::ChainCity& city, int seconds, const std::function<void()>& afterEachFrame = {}) {
    // The callback is optional, and calling an empty std::function would throw, hence the test
    // before its use.
    for (int s = 0; s < seconds; ++s) {
        city.City().Frame(1.0);
        if (afterEachFrame) afterEachFrame();
    }
}

TEST_F(ProductionChainTest, AWarehouseCompanyProducesStoresAndSells) {
    city.Persistence().SetEarningsMultiplier(2.0f);
    BuildingProperties& first = city.Join(BuildingType::Factory, *goods, tea->productId, 360);   // 10 a second
    BuildingProperties& second = city.Join(BuildingType::Factory, *goods, tea->productId, 360);  // wages 2 a second
    BuildingProperties& shop = city.Join(BuildingType::Commercial, *goods, 0, 8);                // handles 222 a second
    const std::int32_t companyId = goods->id;
    shop.companyId = 0;  // the shop joins later
    tea->demand = 20.0f;
    city.City().StartPending();

    // Producing: 20 units a second at a cost of 2 each, until the level-1 warehouse holds 100.
    bool sawFull = false;
    // Five frames at 20 units fill the 100 places; the remaining three are refused and cost wages
    // alone, which gives 100 × 2 + 8 × 4 = 232 spent.
    PlaySeconds(city, 8, [&] {
        EXPECT_LE(tea->stock, 100);
        sawFull = sawFull || (ProblemIdOf(first) == "2" && ProblemIdOf(second) == "2");
    });
    EXPECT_EQ(tea->stock, 100);
    EXPECT_TRUE(sawFull);
    EXPECT_EQ(city.Money().Money(), -100 * 2 - 8 * 4);

    // Selling: the shop takes 20 a second at 5 × 2, the factories refill what room returns.
    shop.companyId = companyId;
    // Both figures are read before the first selling frame, so they belong to the same moment.
    // Sales of 20 × 10 = 200 a second stay below the 222 the shop handles, so no earnings are cut.
    const std::int64_t before = city.Money().Money();
    const std::int64_t stockBefore = tea->stock;
    const int seconds = 30;
    PlaySeconds(city, seconds, [&] { EXPECT_LE(tea->stock, 100); });
    EXPECT_EQ(ProblemIdOf(first), "");
    EXPECT_EQ(ProblemIdOf(second), "");
    EXPECT_EQ(ProblemIdOf(shop), "");
    const std::int64_t sold = 20 * seconds;
    // Production is derived, not observed: units sold plus the change in stock must have been
    // made. This relies on the full 20 being sold in each frame, which needs a stock that does not
    // fall below the demand.
    const std::int64_t produced = tea->stock - stockBefore + sold;
    EXPECT_GE(produced, sold - 20);
    EXPECT_EQ(city.Money().Money(), before + sold * 10 - produced * 2 - seconds * 4)
        << "sales at the sale price × 2, production cost and wages (the shop's still collecting)";
}

TEST_F(ServiceCompanyTest, AServiceCompanyServesAndGrowsThroughItsChiefExecutive) {
    // Three employees serve 30, so the fourth is hired because the demand has grown past its
    // starting 30. Nobody leaves afterwards, since that would need a demand below 10 × (4 − 1).
    city.Hire(4);
    service->demand = 30.0f;
    city.City().StartPending();
    std::int64_t lastMoney = 0;
    PlaySeconds(city, 5, [&] {
        EXPECT_GT(city.Money().Money(), lastMoney) << "each second earns more than service and marketing cost";
        lastMoney = city.Money().Money();
    });
    EXPECT_EQ(hq->employees, 4) << "one hire a tick while the demand exceeds what they serve";
    PlaySeconds(city, 10);
    EXPECT_EQ(hq->employees, 4) << "30 customers need no fourth hire: 4 serve 40 and 30 ≥ 10 × 3";
}

TEST_F(ResearchTest, AResearchDepartmentRaisesTheLowestProductAfterTheResearchTime) {
    Product& soap = city.AddProduct(*goods, "Soap", 1, 2, 2);
    tea->developmentLevel = 4;
    BuildingProperties& lab = city.Join(BuildingType::ResearchDepartment, *goods);
    city.City().StartPending();
    // This frame picks soap and sets 180 s. The next 179 leave one second and the level at 2; one
    // more frame raises it to 3.
    PlaySeconds(city, 1);
    EXPECT_EQ(lab.productId, soap.productId);
    PlaySeconds(city, 179);
    EXPECT_EQ(soap.developmentLevel, 2);
    PlaySeconds(city, 1);
    EXPECT_EQ(soap.developmentLevel, 3);
}

}  // namespace
}  // namespace bm
