/*
 * Checks what a building does in one tick: finishing upgrades, earning, paying wages, growing
 * tenants and clearing problems. Most tests call BuildingBackgroundProcess directly with a
 * catch-up flag and a number of seconds, then look at the record, the money and the log. Rules of
 * the base class are watched through a probe that notes its calls, while earnings and tenants are
 * tested on real homes. Two tests run the city's own frames instead, to cover the timers and a
 * failing tick. A fake chief executive is registered as a service where upgrades or salaries
 * depend on one.
 */
#include "economy/building_behavior.h"
#include "economy/chief_executive_hooks.h"
#include "economy/real_estate_behavior.h"
#include "economy/simple_building_behaviors.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace bm {
namespace {

// A building kind that only records what its ticks were given, and may raise a problem or pay
// wages, so the base's rules can be watched on their own.
class ProbeBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

    // The level is copied at the time of the call, so a test can tell whether an upgrade was
    // applied before or after the kind's own work.
    struct Call {
        std::int64_t time;
        std::int32_t level;
    };
    std::vector<Call> calls;
    bool raiseProblem = false;
    bool payWages = false;
    bool fail = false;

    float WageToBePaid() const { return wageToBePaid; }

protected:
    void BackgroundProcess(BuildingProperties& record, std::int64_t time) override {
        calls.push_back({time, record.level});
        // The call is noted before the throw, so failed ticks are counted too; the failing-tick
        // test compares that count with the log.
        if (fail) throw GameError("probe failure");
        if (payWages) EmployeeWageBackgroundProcess(record, time);
        if (raiseProblem) SetCurrentProblem(Problem{"1", ProblemType::ShopOutOfStock, "Out", "No stock"});
    }
};

class BuildingCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddCatalogueEntry("1_Suburbs", test::CatalogueEntryJson(1000, 10, BuildingType::RealEstate,
                                                                      {{1, {"B/S1"}}, {2, {"B/S2"}}, {5, {"B/S5"}}}));
        // Models exist only for levels 1, 2 and 5, where the stages of the entry begin.
        world.AddBoxModel("B/S1", 8, 8);
        world.AddBoxModel("B/S2", 10, 10);
        world.AddBoxModel("B/S5", 12, 12);
    }

    void Build(int plots) {
        world.Create(test::PlotRow(plots));
        world.Launch();
    }

    // A record on the plot with the probe ticking it instead of the kind's behaviour.
    ProbeBehavior& Probe(const std::string& plotId, BuildingType kind = BuildingType::RealEstate) {
        BuildingProperties& record = world.PlaceBuilding(plotId, "Suburbs", kind);
        static_cast<void>(record);
        // Callers that need the record fetch it again by plot id, since only the probe is handed
        // back.
        PlotBehavior& plot = *world.Hub().GetPlotById(plotId);
        Node& node = world.City().CreateNode("Probe " + plotId);
        ProbeBehavior& probe = node.AddBehavior<ProbeBehavior>(world.City());
        // The probe sits on a node of its own, not on the plot's building, so its link to the plot
        // has to be set by hand before the first tick.
        probe.plot = &plot;
        return probe;
    }

    std::int64_t Money() { return world.Money().Money(); }

    test::CityWorld world;
};

TEST_F(BuildingCycleTest, CycleTimeGrowsWithTheNumberOfRecords) {
    Build(1);
    ProbeBehavior& probe = Probe("Plot (1)");
    // The pairs sit on both sides of each threshold: 29 records still give one second, 30 give
    // five, and 300 give ten.
    const struct {
        std::size_t records;
        std::int64_t cycle;
    } cases[] = {{1, 1}, {29, 1}, {30, 5}, {299, 5}, {300, 10}, {1000, 10}};
    for (const auto& c : cases) {
        std::vector<BuildingProperties> records(c.records);
        for (std::size_t i = 0; i < records.size(); ++i) records[i].plotId = "P" + std::to_string(i);
        // Assign replaces the whole list, the probe's own record included; the cycle time depends
        // on the number of records and not on the plots in the scene, of which there is one.
        world.Persistence().buildingProperties.Assign(std::move(records));
        probe.SetCycleTime();
        EXPECT_EQ(probe.cycleTime, c.cycle) << c.records << " records";
    }
    EXPECT_TRUE(world.Logged("Building count: 300"));
}

TEST_F(BuildingCycleTest, SuburbOfTenTenantsAtLevelFourEarns72000AnHourWhateverTheTick) {
    Build(1);
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 4, 0);
    auto* home = dynamic_cast<RealEstateBehavior*>(world.Hub().GetPlotById("Plot (1)")->buildingBehavior);
    ASSERT_NE(home, nullptr);
    // Ticks up to ten minutes: within longer ones the new tenants already raise the mean.
    for (const std::int64_t tick : {1, 2, 5, 10, 60, 600}) {
        // Starting each tick length from zero keeps the sums apart: 72000 an hour is 20 a second,
        // so 3600 ticks of 1 s and 6 ticks of 600 s must come to the same amount.
        world.Money().SetMoney(0);
        for (std::int64_t elapsed = 0; elapsed < 3600; elapsed += tick) {
            record.tenants = 10.0f;  // the tenants a suburb of that size holds
            home->BuildingBackgroundProcess(false, tick);
        }
        EXPECT_EQ(Money(), 72000) << "ticks of " << tick << " s";
    }
}

TEST_F(BuildingCycleTest, EarningsFollowTheEarningsMultiplier) {
    Build(1);
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 4, 0);
    world.Persistence().SetEarningsMultiplier(2.0f);
    record.tenants = 10.0f;
    world.Hub().GetPlotById("Plot (1)")->buildingBehavior->BuildingBackgroundProcess(false, 10);
    // Ten tenants at level 4 earn 20 a second, as the hourly test shows, so ten seconds give 200
    // and the multiplier of 2 makes it 400.
    EXPECT_EQ(Money(), 400);
}

// One building runs on one-second cycles and thirty run on five-second ones, so the two passes
// cover both timers with the same hourly result per building.
TEST_F(BuildingCycleTest, TimersEarnTheSameAnHourForOneAndFiveSecondCycles) {
    for (const int buildings : {1, 30}) {
        SCOPED_TRACE(std::to_string(buildings) + " buildings");
        // The fixture's world is used for both passes, so the previous scene is dropped before
        // Build creates the next.
        world.scene.reset();
        Build(buildings);
        for (int i = 1; i <= buildings; ++i) {
            world.PlaceBuilding("Plot (" + std::to_string(i) + ")", "Suburbs", BuildingType::RealEstate, 1, 0);
        }
        // Tenants are set before any frame runs, as the exact sum below leaves no room for a home
        // that starts with fewer.
        for (BuildingProperties& record : world.Persistence().buildingProperties) record.tenants = 1.0f;
        world.City().StartPending();
        world.Money().SetMoney(0);
        // 36000 frames of 0.1 s make one hour.
        for (int frame = 0; frame < 36000; ++frame) world.City().Frame(0.1);
        EXPECT_EQ(world.Hub().GetPlotById("Plot (1)")->buildingBehavior->cycleTime, buildings < 30 ? 1 : 5);
        // Level 1 holds exactly one tenant, who pays 3600 an hour.
        EXPECT_EQ(Money(), 3600 * buildings);
        for (const BuildingProperties& record : world.Persistence().buildingProperties) EXPECT_EQ(record.tenants, 1.0f);
        EXPECT_EQ(world.Money().Counter().ShownMoney(), Money());
    }
}

TEST_F(BuildingCycleTest, StoredUpgradeFinishesInsideTheTickAndTheRestRunsAtTheNewLevel) {
    Build(1);
    ProbeBehavior& probe = Probe("Plot (1)");
    // The probe raises a problem while the rest of the tick runs, yet none may remain afterwards:
    // a tick that finishes an upgrade ends with the problem cleared.
    probe.raiseProblem = true;
    BuildingProperties& record = world.Persistence().GetBuildingProperties("Plot (1)");
    record.upgradeTimeRemaining = 3;

    probe.BuildingBackgroundProcess(false, 5);

    ASSERT_EQ(probe.calls.size(), 1u);
    // Of the 5 seconds, 3 complete the upgrade and only the remaining 2 reach the kind's own work,
    // which already sees level 2.
    EXPECT_EQ(probe.calls[0].time, 2);
    EXPECT_EQ(probe.calls[0].level, 2);
    EXPECT_EQ(record.level, 2);
    EXPECT_EQ(record.upgradeTimeRemaining, 0);
    EXPECT_FALSE(record.currentProblem.has_value());
    PlotBehavior& plot = *world.Hub().GetPlotById("Plot (1)");
    EXPECT_EQ(plot.Marking(), PlotMarking::Normal);
    ASSERT_NE(plot.buildingOnPlot, nullptr);
    // Level 2 begins a new stage, so the model on the plot must change along with the level.
    EXPECT_EQ(plot.buildingOnPlot->Model(), "B/S2");
    EXPECT_TRUE(world.Logged("Effect: upgrade finished on Plot (1)"));
    EXPECT_TRUE(world.Logged("Upgrade notification cancelled for Plot (1)"));
}

TEST_F(BuildingCycleTest, UnfinishedUpgradeOnlyCountsDownAndClearsTheProblem) {
    Build(1);
    ProbeBehavior& probe = Probe("Plot (1)");
    BuildingProperties& record = world.Persistence().GetBuildingProperties("Plot (1)");
    record.upgradeTimeRemaining = 10;
    probe.SetCurrentProblem(Problem{"2", ProblemType::FullInventory, "Full", "Full"});
    // Confirms that the problem really marked the plot; without this the Normal marking after the
    // tick would prove nothing.
    EXPECT_EQ(world.Hub().GetPlotById("Plot (1)")->Marking(), PlotMarking::Emergency);

    probe.BuildingBackgroundProcess(false, 5);

    // While an upgrade is still running the kind's own work is skipped altogether, so the building
    // neither earns nor pays.
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_EQ(record.upgradeTimeRemaining, 5);
    EXPECT_EQ(record.level, 1);
    EXPECT_FALSE(record.currentProblem.has_value());
    EXPECT_EQ(world.Hub().GetPlotById("Plot (1)")->Marking(), PlotMarking::Normal);
}

TEST_F(BuildingCycleTest, UpgradeToTheTopLevelUnlocksTheAchievement) {
    Build(1);
    ProbeBehavior& probe = Probe("Plot (1)");
    BuildingProperties& record = world.Persistence().GetBuildingProperties("Plot (1)");
    // The entry's top level is 10, so finishing one upgrade from 9 reaches it. The tick runs as
    // catch-up, which shows the achievement is also granted for time spent offline.
    record.level = 9;
    record.upgradeTimeRemaining = 1;
    probe.BuildingBackgroundProcess(true, 1);
    EXPECT_EQ(record.level, 10);
    EXPECT_TRUE(world.Logged("Achievement unlocked: RealEstateDeveloper"));
}

TEST_F(BuildingCycleTest, TickWithoutRecordDoesNothing) {
    Build(1);
    ProbeBehavior& probe = Probe("Plot (1)");
    world.Money().SetMoney(7);
    world.Persistence().RemoveBuildingProperties("Plot (1)");
    probe.BuildingBackgroundProcess(false, 5);
    EXPECT_TRUE(probe.calls.empty());
    // The purse holds 7 while the counter still shows 0, so the tick ended before the step that
    // refreshes the counter.
    EXPECT_EQ(world.Money().Counter().ShownMoney(), 0);
}

// One employee costs 20 an hour, far less than a unit per tick, so the fractions must be kept
// between ticks or nothing would ever be paid.
TEST_F(BuildingCycleTest, WageFractionsCollectAndArePaidOnceAboveFive) {
    Build(1);
    ProbeBehavior& probe = Probe("Plot (1)", BuildingType::Commercial);
    probe.payWages = true;
    world.Persistence().GetBuildingProperties("Plot (1)").employees = 1;
    int firstPayment = 0;
    for (int tick = 1; tick <= 1000; ++tick) {
        probe.BuildingBackgroundProcess(false, 1);
        if (Money() != 0 && firstPayment == 0) firstPayment = tick;
        ASSERT_TRUE(Money() == 0 || Money() == -5) << "tick " << tick;
    }
    // 20/3600 a tick passes 5 after about 900 ticks.
    EXPECT_GE(firstPayment, 895);
    EXPECT_LE(firstPayment, 905);
    // After the payment of 5 the last hundred or so ticks add only about 0.56, which stays owed.
    EXPECT_LT(probe.WageToBePaid(), 1.0f);
}

TEST_F(BuildingCycleTest, WholeUnitsOfWagesArePaidAtOnce) {
    Build(1);
    ProbeBehavior& probe = Probe("Plot (1)", BuildingType::Factory);
    probe.payWages = true;
    // At 20 an hour each, 180 employees cost exactly 1 a second and 360 cost 20 in ten seconds.
    // Such whole amounts do not wait to pass five, and nothing is left over to spill into the next
    // case.
    const struct {
        std::int64_t employees;
        std::int64_t tick;
        std::int64_t paidPerTick;
    } cases[] = {{180, 1, 1}, {180, 5, 5}, {360, 10, 20}, {1800, 1, 10}};
    for (const auto& c : cases) {
        world.Persistence().GetBuildingProperties("Plot (1)").employees = c.employees;
        world.Money().SetMoney(0);
        for (int i = 0; i < 10; ++i) probe.BuildingBackgroundProcess(false, c.tick);
        EXPECT_EQ(Money(), -10 * c.paidPerTick) << c.employees << " employees";
        EXPECT_FLOAT_EQ(probe.WageToBePaid(), 0.0f);
    }
}

TEST_F(BuildingCycleTest, CatchUpGrowsTenantsOneStepPerFiveSeconds) {
    Build(1);
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 3, 0);
    BuildingBehavior& home = *world.Hub().GetPlotById("Plot (1)")->buildingBehavior;
    // Seconds are divided by five and the remainder is dropped, so 9 s still give one step and
    // 3600 s give 720.
    const struct {
        std::int64_t seconds;
        int steps;
    } cases[] = {{4, 0}, {5, 1}, {9, 1}, {10, 2}, {3600, 720}};
    for (const auto& c : cases) {
        record.tenants = 2.0f;
        float expected = 2.0f;
        // The expectation is built by the same repeated additions, each from the tenants reached
        // so far, because the comparison below is exact and a closed formula would round
        // differently.
        for (int i = 0; i < c.steps; ++i) expected += BuildingBehavior::GetDemandChangeNormalized(expected);
        world.Money().SetMoney(0);
        home.BuildingBackgroundProcess(true, c.seconds);
        EXPECT_EQ(record.tenants, expected) << c.seconds << " s";
        EXPECT_TRUE(home.catchUpTimeOfflineRunning);
        EXPECT_EQ(world.Money().Counter().ShownMoney(), 0) << "no counter refresh while catching up";
    }
}

TEST_F(BuildingCycleTest, LevelOneHomeNeverHoldsMoreThanOneTenant) {
    Build(1);
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 1, 0);
    BuildingBehavior& home = *world.Hub().GetPlotById("Plot (1)")->buildingBehavior;
    // Growth is proportional to the tenants present and would be nothing from zero, so the single
    // tenant expected after a one-second tick cannot come from growth.
    record.tenants = 0.0f;
    for (const std::int64_t tick : {1, 5, 36000}) {
        home.BuildingBackgroundProcess(false, tick);
        EXPECT_EQ(record.tenants, 1.0f);
    }
}

TEST(DemandGrowthTest, NormalizedChangeIsTheDemandOver17280PerSecond) {
    EXPECT_FLOAT_EQ(BuildingBehavior::GetDemandChangeNormalized(17280.0f), 1.0f);
    EXPECT_EQ(BuildingBehavior::GetDemandChangeNormalized(0.0f), 0.0f);
    // 0.5 * 10 * 1.1574074e-05 is about 1/17280. The product is written in full because this
    // comparison is exact, unlike the rounded one at the top.
    EXPECT_EQ(BuildingBehavior::GetDemandChangeNormalized(2.0f), 2.0f * 0.5f * 10.0f * 1.1574074e-05f);
}

TEST_F(BuildingCycleTest, RandomChangeStaysBelowTwiceTheExpectationAndAveragesToIt) {
    Build(1);
    ProbeBehavior& probe = Probe("Plot (1)");
    const float expected = BuildingBehavior::GetDemandChangeNormalized(1000.0f);
    double sum = 0.0;
    // The draws need to be many for the 3 % tolerance: with an even spread between zero and twice
    // the expectation, the mean of 20000 draws strays by only about 0.4 %.
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float change = probe.GetDemandChange(1000.0f);
        ASSERT_GE(change, 0.0f);
        ASSERT_LT(change, 2.0f * expected);
        sum += change;
    }
    EXPECT_NEAR(sum / kDraws, expected, expected * 0.03);
}

// The chief executive as the tests want it: upgrades what it is asked to, and draws a salary.
class FakeChiefExecutive final : public ChiefExecutiveHooks {
public:
    explicit FakeChiefExecutive(CityScene& city) : city_(city) {}
    void AskToUpgrade(BuildingBehavior&, BuildingProperties& record) override {
        ++asked;
        if (upgrade) record.UpgradeBuilding(city_);
    }
    // An empty result means that no salary is due, which the clicker must treat like having no
    // chief executive registered.
    std::optional<std::int64_t> SalaryPerHour() const override { return salary; }

    int asked = 0;
    bool upgrade = false;
    std::optional<std::int64_t> salary;

private:
    CityScene& city_;
};

TEST_F(BuildingCycleTest, OverfullHomeAsksTheChiefExecutiveAndKeepsTheNewLevelsLimit) {
    Build(1);
    FakeChiefExecutive ceo(world.City());
    world.City().GetServices().Register<ChiefExecutiveHooks>(&ceo);
    BuildingProperties& record = world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 1, 0);
    BuildingBehavior* home = world.Hub().GetPlotById("Plot (1)")->buildingBehavior;

    record.tenants = 1.0f;
    // An hour of growth pushes the home past its limit of one tenant, so the chief executive is
    // asked once; as the upgrade is declined, the tenants are cut back to 1.
    home->BuildingBackgroundProcess(false, 3600);
    EXPECT_EQ(ceo.asked, 1);
    EXPECT_EQ(record.tenants, 1.0f);

    ceo.upgrade = true;
    // The level 1 limit would cut 1.5 down to 1, so keeping at least 1.5 shows that the limit is
    // read again after the upgrade.
    record.tenants = 1.5f;
    home->BuildingBackgroundProcess(false, 3600);
    EXPECT_EQ(record.level, 2);
    EXPECT_GE(record.tenants, 1.5f);
    EXPECT_LE(record.tenants, 8.0f);
    // The fake lives on the test's stack while the world belongs to the fixture and outlives it,
    // so the service must be taken out before the function returns.
    world.City().GetServices().Unregister<ChiefExecutiveHooks>(&ceo);
}

TEST_F(BuildingCycleTest, ClickerPaysTheChiefExecutivesSalaryWhenOneIsHired) {
    world.Create({test::MakePlot("Plot (1)", {}, 20, 20, 0, "ClickerBuilding", "B/S1")});
    world.Launch();
    FakeChiefExecutive ceo(world.City());
    BuildingBehavior* clicker = world.Hub().GetPlotById("Plot (1)")->buildingBehavior;
    ASSERT_NE(dynamic_cast<ClickerBuildingBehavior*>(clicker), nullptr);

    clicker->BuildingBackgroundProcess(false, 10);
    EXPECT_EQ(Money(), 0);
    world.City().GetServices().Register<ChiefExecutiveHooks>(&ceo);
    // Registered but without a salary, the chief executive still costs nothing.
    clicker->BuildingBackgroundProcess(false, 10);
    EXPECT_EQ(Money(), 0);
    ceo.salary = 3600;
    clicker->BuildingBackgroundProcess(false, 10);
    EXPECT_EQ(Money(), -10);
    ceo.salary = 1000;
    clicker->BuildingBackgroundProcess(false, 5);  // 5000 / 3600 truncated
    EXPECT_EQ(Money(), -11);
    world.City().GetServices().Unregister<ChiefExecutiveHooks>(&ceo);
}

TEST_F(BuildingCycleTest, FailingTickEndsOnlyThatTick) {
    Build(1);
    ProbeBehavior& probe = Probe("Plot (1)");
    probe.fail = true;
    world.City().StartPending();
    for (int frame = 0; frame < 250; ++frame) world.City().Frame(0.1);
    // 250 frames of 0.1 s are 25 seconds, and a single record means one-second cycles. One tick of
    // slack is left because the frame times add up inexactly; far fewer calls would mean a failure
    // had stopped the timer.
    EXPECT_GE(probe.calls.size(), 24u);
    EXPECT_EQ(world.logCapture->Count("Building tick on Plot (1) failed"), probe.calls.size());
}

}  // namespace
}  // namespace bm
