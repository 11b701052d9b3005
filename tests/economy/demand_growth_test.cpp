// The catch-up's growth steps, taken in runs, against the plain loop they replace: every
// result must be the same float, bit for bit.
#include "economy/demand_growth.h"
#include "economy/building_behavior.h"
#include "economy/chief_executive_hooks.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

namespace bm {
namespace {

// The reference for the comparisons here. Each step adds a change computed from the demand the
// step before left, already rounded to float, so the rounding of one step carries into the next. A
// count of zero or less runs no step and returns the demand untouched.
float StepByStep(float demand, std::int64_t steps) {
    for (std::int64_t i = 0; i < steps; ++i) demand += BuildingBehavior::GetDemandChangeNormalized(demand);
    return demand;
}

// Comparing patterns instead of values keeps 0.0 and -0.0 apart, and lets a NaN match a NaN of the
// same pattern, which == would never do.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// The neighbour towards zero. For a positive value that is the largest float below it: Below(2.0f)
// is 2 - 2^-23, the last value before the spacing of floats doubles.
float Below(float value) {
    return std::nextafter(value, 0.0f);
}

TEST(DemandGrowthTest, RunsGiveTheStepByStepResultForATableOfValuesAndTimes) {
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const float starts[] = {
        // Homes: one tenant, full homes of levels 1 to 5, part-filled ones.
        1.0f, 8.0f, 27.0f, 64.0f, 125.0f, 1.5f, 2.0f, 3.0f, 7.3f, 999.5f, 17280.0f, 1e6f, 0.3f, 0.999f,
        // The last values of binades, where a run must stop.
        Below(2.0f), Below(4.0f), Below(1024.0f), Below(0x1p-99f),
        // Where halving stops being exact and where runs begin.
        0x1p-125f, Below(0x1p-125f), 0x1p-100f, Below(0x1p-100f),
        // Subnormals: the smallest stay as they are.
        std::numeric_limits<float>::denorm_min(), 2 * std::numeric_limits<float>::denorm_min(), 1e-40f,
        // Growing into infinity, and what is there already.
        3e38f, kMax, kInfinity, -kInfinity, std::numeric_limits<float>::quiet_NaN(),
        // Zero and negative demands.
        0.0f, -0.0f, -5.0f, -1e30f, -1e-40f};
    // -3 and 0 must return the start unchanged. At five seconds a step, the rate the catch-up
    // tests below use, 720 steps are an hour and 7200 the ten hours of their 36,000 s cases.
    const std::int64_t stepCounts[] = {-3, 0, 1, 2, 3, 17, 36, 720, 7200, 200'000};
    for (const float start : starts) {
        for (const std::int64_t steps : stepCounts) {
            const float expected = StepByStep(start, steps);
            const float grown = GrowDemandByNormalizedSteps(start, steps);
            EXPECT_EQ(Bits(grown), Bits(expected))
                << start << " after " << steps << " steps: " << grown << " instead of " << expected;
        }
    }
}

TEST(DemandGrowthTest, RunsGiveTheStepByStepResultForRandomValuesAndTimes) {
    std::mt19937_64 random(20240611);
    // Exponents under -126 give subnormals, for which ldexp rounds away low mantissa bits; 127 is
    // the highest finite binade.
    std::uniform_int_distribution<int> exponent(-135, 127);
    // All 23 stored mantissa bits: 1 + m × 2^-23 is exact in float and covers [1, 2) evenly.
    std::uniform_int_distribution<std::uint32_t> mantissa(0, (1u << 23) - 1);
    std::uniform_int_distribution<std::int64_t> steps(0, 7200);
    for (int i = 0; i < 3000; ++i) {
        const float start = std::ldexp(1.0f + static_cast<float>(mantissa(random)) * 0x1p-23f, exponent(random));
        const std::int64_t count = steps(random);
        // ASSERT ends the test at the first mismatch, where EXPECT could print up to 3000 of them.
        ASSERT_EQ(Bits(GrowDemandByNormalizedSteps(start, count)), Bits(StepByStep(start, count)))
            << std::hexfloat << start << " after " << count << " steps";
    }
}

// The function may stop early, so its result is not compared with a fixed value. It is checked by
// what must hold at any stop: the loop, continued from the demand reached for the steps left, ends
// on the same bits as the loop run whole.
TEST(DemandGrowthTest, GrowingUntilAboveALimitStopsOnTheWayOfTheLoop) {
    // A start on the limit is not above it: {1, 7200, 1} may not return at once with 7200 steps
    // left, while {27, 1, 8} may. Only infinity is above the largest finite float, so the 3e38
    // case either gets there or uses up its steps.
    const struct {
        float start;
        std::int64_t steps;
        float limit;
    } cases[] = {
        {1.0f, 7200, 1.0f},     {1.0f, 7200, 1.2f},
        {1.0f, 7200, 1000.0f},  {64.0f, 7200, 64.0f},
        {50.0f, 7200, 64.0f},   {27.0f, 1, 8.0f},
        {1.0f, 0, 0.5f},        {Below(2.0f), 100, 2.0f},
        {1e-40f, 5000, 1e-41f}, {3e38f, 50'000, std::numeric_limits<float>::max()},
        {-5.0f, 720, 0.0f},     {0.0f, 10, -1.0f},
    };
    for (const auto& c : cases) {
        // A copy, since the call counts it down to the steps it has not taken.
        std::int64_t left = c.steps;
        const float reached = GrowDemandByNormalizedStepsUntilAbove(c.start, left, c.limit);
        const float expected = StepByStep(c.start, c.steps);
        EXPECT_GE(left, 0);
        // A state the loop passes through, with the right number of steps still to come.
        EXPECT_EQ(Bits(StepByStep(reached, left)), Bits(expected)) << c.start << " up to " << c.limit;
        if (left > 0) {
            EXPECT_GT(reached, c.limit) << c.start << " stopped below " << c.limit;
        }
        // If the whole loop does not end above the limit, the function must arrive at the loop's
        // last value as well. The negated comparison would also take in a NaN, which is above
        // nothing.
        if (!(expected > c.limit)) {
            EXPECT_EQ(Bits(reached), Bits(expected)) << c.start << " up to " << c.limit;
        }
    }
}

class RealEstateCatchUpTest : public ::testing::Test {
protected:
    // The catalogue entry names the model B/S1 that AddBoxModel supplies, so the two strings have
    // to agree.
    void SetUp() override {
        world.AddCatalogueEntry("1_Suburbs",
                                test::CatalogueEntryJson(1000, 10, BuildingType::RealEstate, {{1, {"B/S1"}}}));
        world.AddBoxModel("B/S1", 8, 8);
        world.Create(test::PlotRow(1));
        world.Launch();
    }
    test::CityWorld world;
};

// Upgrades every home it is asked about, as a hired chief executive with money does.
class UpgradingChiefExecutive final : public ChiefExecutiveHooks {
public:
    // Keeps only a reference, so the city must outlive this object.
    explicit UpgradingChiefExecutive(CityScene& city) : city_(city) {}
    // Upgrades within the call, so the level, and with it the room for tenants, has already
    // changed when the catch-up goes on.
    void AskToUpgrade(BuildingBehavior&, BuildingProperties& record) override {
        ++asked;
        record.UpgradeBuilding(city_);
    }
    std::optional<std::int64_t> SalaryPerHour() const override { return std::nullopt; }
    int asked = 0;

private:
    CityScene& city_;
};

// Rebuilds the expected tenants from three rules: a home with less than one whole tenant starts
// from 1, each full five seconds give one step, and the result is capped at the cube of the level.
TEST_F(RealEstateCatchUpTest, TenantsAfterTheCatchUpAreThoseOfOneStepPerFiveSeconds) {
    // 10,799 s make 2159 steps and drop the last 4 s; 4 s alone make none, so 1 tenant stays 1.
    // The caps are 1000 at level 10, 64 at level 4, 27 at level 3 and 8 at level 2.
    const struct {
        std::int32_t level;
        float tenants;
        std::int64_t seconds;
    } cases[] = {
        {10, 1.0f, 36'000},   {10, 0.0f, 36'000}, {10, 250.5f, 36'000}, {10, 999.0f, 36'000},
        {10, 700.0f, 10'799}, {10, 1.0f, 4},      {4, 64.0f, 36'000},   {4, 50.0f, 36'000},
        {3, 20.0f, 3'600},    {2, 1.0f, 36'000},  {10, -3.0f, 600},     {10, 0.7f, 25},
    };
    // One building serves all cases: home works on this record, so writing level and tenants into
    // it sets up the next case.
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 1, 0);
    BuildingBehavior& home = *world.Hub().GetPlotById("Plot (1)")->buildingBehavior;
    for (const auto& c : cases) {
        record.level = c.level;
        record.tenants = c.tenants;
        // The fraction is cut for the comparison but kept in the value: 0.7 becomes 1, while 250.5
        // stays 250.5.
        float expected = std::trunc(c.tenants) <= 0.0f ? 1.0f : c.tenants;
        expected = StepByStep(expected, c.seconds / 5);
        expected = std::min(expected, static_cast<float>(c.level * c.level * c.level));
        home.BuildingBackgroundProcess(true, c.seconds);
        EXPECT_EQ(Bits(record.tenants), Bits(expected))
            << c.tenants << " tenants at level " << c.level << ", " << c.seconds << " s";
    }
}

// Growth past the old cap must not be lost: the demand grown over the whole time is cut at the cap
// of the new level. Level 4 with 64 tenants has room up to 125 after the upgrade.
TEST_F(RealEstateCatchUpTest, AnUpgradeOnTheWayGivesTheTenantsOfTheWholeLoop) {
    UpgradingChiefExecutive ceo(world.City());
    world.City().GetServices().Register<ChiefExecutiveHooks>(&ceo);
    const struct {
        std::int32_t level;
        float tenants;
        std::int64_t seconds;
    } cases[] = {
        // Overfull at the start, then room again at the next level, which it reaches or not.
        {4, 64.0f, 36'000}, {4, 50.0f, 36'000}, {2, 8.0f, 36'000},   {1, 1.0f, 36'000},
        {3, 26.0f, 3'600},  {5, 125.0f, 600},   {6, 200.0f, 36'000},
    };
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 1, 0);
    BuildingBehavior& home = *world.Hub().GetPlotById("Plot (1)")->buildingBehavior;
    for (const auto& c : cases) {
        record.level = c.level;
        record.tenants = c.tenants;
        ceo.asked = 0;
        float expected = StepByStep(c.tenants, c.seconds / 5);
        std::int32_t level = c.level;
        // Strictly above, so a home that ends exactly full is not upgraded. The level rises by one
        // at most per catch-up, even if the demand passes the next cap too.
        if (expected > static_cast<float>(level * level * level)) {
            ++level;
            expected = std::min(expected, static_cast<float>(level * level * level));
        }
        home.BuildingBackgroundProcess(true, c.seconds);
        EXPECT_EQ(record.level, level) << c.tenants << " tenants at level " << c.level;
        EXPECT_EQ(ceo.asked, level != c.level ? 1 : 0);
        EXPECT_EQ(Bits(record.tenants), Bits(expected))
            << c.tenants << " tenants at level " << c.level << ", " << c.seconds << " s";
    }
    // ceo is local to this test while world lives on in the fixture, so the pointer has to leave
    // the services before ceo is destroyed.
    world.City().GetServices().Unregister<ChiefExecutiveHooks>(&ceo);
}

}  // namespace
}  // namespace bm
