// Catch-up credits a building its whole time away in one tick (split only where an upgrade
// completes). These properties say where one tick of a + b seconds must equal a tick of a and
// then one of b, over random buildings of every kind and random spans; docs/production_chain.md
// lists where ticks of different lengths differ on purpose, and by how much.
#include "economy/demand_growth.h"
#include "economy/research_dept_behavior.h"
#include "economy/warehouse_behavior.h"
#include "engine/random.h"

#include "support/company_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bm {
namespace {

constexpr int kCases = 150;
constexpr BuildingType kKinds[] = {BuildingType::RealEstate, BuildingType::Commercial,
                                   BuildingType::Factory,    BuildingType::Warehouse,
                                   BuildingType::CompanyHQ,  BuildingType::ResearchDepartment};
// Whole units per tick, the fractions carried and collected once more than 5 have built up: the
// total over any split is short of the exact amount by less than this.
constexpr std::int64_t kCarriedUnits = 6;

// One random building and its surroundings, built alike in two cities.
struct Scenario {
    BuildingType kind = BuildingType::RealEstate;
    std::int32_t level = 1;
    std::int64_t employees = 0;
    std::int64_t upgradeRemaining = 0;
    float tenants = 1.0f;
    float demand = 1.0f;  // the product's (warehouse) or the company's (headquarters)
    std::int64_t researchRemaining = 0;
    bool produces = true;
    std::int64_t a = 0;
    std::int64_t b = 0;

    static Scenario Draw(Random& random, bool withUpgrades) {
        Scenario s;
        s.kind = kKinds[random.Range(0, 6)];
        s.level = random.Range(1, 4);
        s.employees = random.Range(0, 400);
        s.upgradeRemaining = withUpgrades && random.Chance(0.7) ? random.Range64(1, 40'000) : 0;
        s.tenants = random.Range(1.0f, 40.0f);
        s.demand = random.Range(0.5f, 500.0f);
        s.researchRemaining = random.Range64(1, 80'000);
        s.produces = random.Chance(0.5);
        s.a = random.Range64(1, 18'001);
        s.b = random.Range64(1, 18'001);
        return s;
    }
    std::string Describe() const {
        return "kind " + std::to_string(static_cast<int>(kind)) + " level " + std::to_string(level) + " employees " +
               std::to_string(employees) + " upgrade " + std::to_string(upgradeRemaining) + " a " + std::to_string(a) +
               " b " + std::to_string(b);
    }
};

struct Built {
    BuildingProperties* record = nullptr;
    CompanyProperties* company = nullptr;
    Product* product = nullptr;
};

Built Build(test::ChainCity& city, const Scenario& s) {
    city.Money().SetMoney(1'000'000'000'000);
    Built built;
    const bool companyKind = s.kind != BuildingType::RealEstate;
    if (companyKind) {
        // The company's home: a level-10 warehouse has room for everything a factory makes here,
        // unless the building under test is the home itself.
        const bool selfHome = s.kind == BuildingType::Warehouse || s.kind == BuildingType::CompanyHQ;
        BuildingProperties& home = selfHome ? city.Place(s.kind, s.level, s.employees) : city.Place(BuildingType::Warehouse, 10);
        built.company = &city.Found(home, "Co");
        Product& product = city.AddProduct(*built.company, "Tea", 3.0f, 6.0f, 2);
        product.demand = s.demand;
        product.stock = 0;
        built.product = &product;
        if (s.kind == BuildingType::CompanyHQ) built.company->demand = s.demand;
        if (selfHome) {
            built.record = &home;
        } else {
            const std::int32_t productId = s.kind == BuildingType::Factory && s.produces ? product.productId : 0;
            built.record = &city.Join(s.kind, *built.company, productId, s.employees, s.level);
        }
    } else {
        built.record = &city.Place(BuildingType::RealEstate, s.level);
        built.record->tenants = s.tenants;
    }
    if (s.kind == BuildingType::ResearchDepartment) {
        built.record->companyId = built.company->id;
        built.record->productId = built.product->productId;
        built.record->productResearchTimeRemaining = s.researchRemaining;
    }
    built.record->upgradeTimeRemaining = s.upgradeRemaining;
    return built;
}

struct Outcome {
    test::ChainCity whole;
    test::ChainCity split;
    Built inWhole;
    Built inSplit;
    std::int64_t moneyBefore = 0;

    explicit Outcome(const Scenario& s) : whole(8), split(8) {
        inWhole = Build(whole, s);
        inSplit = Build(split, s);
        moneyBefore = whole.Money().Money();
        whole.Tick(*inWhole.record, s.a + s.b, true);
        split.Tick(*inSplit.record, s.a, true);
        split.Tick(*inSplit.record, s.b, true);
    }
    std::int64_t SpentWhole() { return moneyBefore - whole.Money().Money(); }
    std::int64_t SpentSplit() { return moneyBefore - split.Money().Money(); }
};

TEST(TickSplittingTest, AStoredUpgradeCompletesAtTheSameMomentHoweverTheTimeIsSplit) {
    Random random(11);
    for (int i = 0; i < kCases; ++i) {
        const Scenario s = Scenario::Draw(random, true);
        SCOPED_TRACE(s.Describe());
        Outcome outcome(s);
        EXPECT_EQ(outcome.inWhole.record->level, outcome.inSplit.record->level);
        EXPECT_EQ(outcome.inWhole.record->upgradeTimeRemaining, outcome.inSplit.record->upgradeTimeRemaining);
        const bool completes = s.upgradeRemaining > 0 && s.upgradeRemaining <= s.a + s.b;
        EXPECT_EQ(outcome.inWhole.record->level, s.level + (completes ? 1 : 0));
        const std::int64_t left = s.upgradeRemaining > 0 && !completes ? s.upgradeRemaining - s.a - s.b : 0;
        EXPECT_EQ(outcome.inWhole.record->upgradeTimeRemaining, left);
    }
}

TEST(TickSplittingTest, WagesAndProductionAddUpToTheRateTimesTheTimeWithinTheCarriedFractions) {
    Random random(12);
    int checked = 0;
    for (int i = 0; i < kCases * 3 && checked < kCases; ++i) {
        Scenario s = Scenario::Draw(random, false);
        if (s.kind != BuildingType::Factory) continue;
        ++checked;
        SCOPED_TRACE(s.Describe());
        Outcome outcome(s);
        const std::int64_t seconds = s.a + s.b;
        const std::int64_t wages = s.employees * 20 * seconds / 3600;
        if (!s.produces) {
            // Wages alone: both pay the exact amount less what is still carried.
            for (const std::int64_t spent : {outcome.SpentWhole(), outcome.SpentSplit()}) {
                EXPECT_LE(spent, wages);
                EXPECT_GT(spent, wages - kCarriedUnits);
            }
            continue;
        }
        const std::int64_t made = s.employees * 100 * seconds / 3600;
        for (const Product* product : {outcome.inWhole.product, outcome.inSplit.product}) {
            EXPECT_LE(product->stock, made);
            EXPECT_GT(product->stock, made - kCarriedUnits);
        }
        EXPECT_LE(std::llabs(outcome.inWhole.product->stock - outcome.inSplit.product->stock), kCarriedUnits);
    }
    EXPECT_GT(checked, kCases / 2);

    // Where they differ on purpose: a tick's units go in only when they all fit, so near a full
    // inventory one long tick adds nothing where shorter ones fill it.
    Scenario cramped;
    cramped.kind = BuildingType::Factory;
    cramped.employees = 10;  // 1,000 units an hour
    cramped.a = 180;         // 50 units
    cramped.b = 180;
    test::ChainCity whole(8);
    test::ChainCity split(8);
    for (test::ChainCity* city : {&whole, &split}) {
        CompanyProperties& company = city->Found(city->Place(BuildingType::Warehouse, 1), "Small");  // room for 100
        Product& product = city->AddProduct(company, "Tea", 3.0f, 6.0f);
        product.stock = 20;
        BuildingProperties& factory = city->Join(BuildingType::Factory, company, product.productId, cramped.employees);
        if (city == &whole) {
            city->Tick(factory, cramped.a + cramped.b, true);
        } else {
            city->Tick(factory, cramped.a, true);
            city->Tick(factory, cramped.b, true);
        }
        EXPECT_EQ(product.stock, city == &whole ? 20 : 70) << "100 units do not fit beside 20; 50 do, then no more";
    }
}

TEST(TickSplittingTest, CountdownsAndLimitsAgreeExactly) {
    Random random(13);
    for (int i = 0; i < kCases * 4; ++i) {
        Scenario s = Scenario::Draw(random, false);
        SCOPED_TRACE(s.Describe());
        if (s.kind == BuildingType::ResearchDepartment && s.researchRemaining > s.a + s.b) {
            // Research that does not finish within the time counts down by all of it.
            Outcome outcome(s);
            EXPECT_EQ(outcome.inWhole.record->productResearchTimeRemaining, s.researchRemaining - s.a - s.b);
            EXPECT_EQ(outcome.inSplit.record->productResearchTimeRemaining, s.researchRemaining - s.a - s.b);
        } else if (s.kind == BuildingType::RealEstate) {
            // A home at its limit stays there; one that grows steps its tenants exactly, the
            // split taking at most one step fewer (a step is 5 s, whole steps per tick).
            Outcome outcome(s);
            const float limit = static_cast<float>(outcome.inWhole.record->GetMaxTenants());
            const float whole = outcome.inWhole.record->tenants;
            const float split = outcome.inSplit.record->tenants;
            if (s.tenants >= limit) {
                EXPECT_EQ(whole, limit);
                EXPECT_EQ(split, limit);
            } else {
                EXPECT_LE(split, whole);
                const float oneStepMore = GrowDemandByNormalizedSteps(split, 1);
                EXPECT_TRUE(split == whole || oneStepMore == whole || whole == limit) << split << " " << whole;
            }
        }
    }
}

TEST(TickSplittingTest, CatchUpGrowthComposesExactlyAndSplitsLoseAtMostOneStep) {
    Random random(14);
    for (int i = 0; i < 2'000; ++i) {
        const float demand = random.Range(0.01f, 1.0e6f);
        const std::int64_t first = random.Range64(0, 30'000);
        const std::int64_t second = random.Range64(0, 30'000);
        // Growing by the steps of two ticks is growing by their sum, bit for bit.
        EXPECT_EQ(GrowDemandNormalized(GrowDemandNormalized(demand, first), second),
                  GrowDemandNormalized(demand, first + second))
            << demand << " " << first << " " << second;

        const float percent = random.Range(0.0f, 140.0f);
        const auto a = static_cast<float>(random.Range64(1, 18'001));
        const auto b = static_cast<float>(random.Range64(1, 18'001));
        const std::int64_t whole = CatchUpGrowthSteps(percent, a + b);
        const std::int64_t split = CatchUpGrowthSteps(percent, a) + CatchUpGrowthSteps(percent, b);
        EXPECT_LE(split, whole) << percent << " " << a << " " << b;
        EXPECT_GE(split, whole - 1) << percent << " " << a << " " << b;
    }
}

}  // namespace
}  // namespace bm
