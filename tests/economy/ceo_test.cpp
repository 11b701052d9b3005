/*
 * Checks the chief executive from the single person up to the decisions taken for the city. A Ceo
 * carries a competence that sets the salary range and the largest staff change per decision, and
 * GetAllCeo supplies the candidates. CeoStatic holds the gate: each decision needs someone hired
 * and no open window, and only then are competence, building limits, money and the auto-upgrade
 * switch weighed. The person hired is kept in the city record, so without a city nobody can be
 * hired.
 */
#include "economy/ceo.h"
#include "economy/ceo_candidates.h"
#include "economy/ceo_static.h"
#include "engine/asset_store.h"
#include "engine/random.h"
#include "saving/record_codec.h"

#include "cityview/city_view_manager.h"
#include "ui/city_interface.h"

#include "support/company_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace bm {
namespace {

// Rounding to whole thousands moves a drawn salary by 500 at most, hence the slack in the bounds.
// Competence 3 has a base of 9000, so draws of 6300 to 11700 become 6000 to 12000.
TEST(CeoTest, SalaryIsTheSquaredCompetenceInThousandsWithinThirtyPercent) {
    for (std::int32_t competence = 1; competence <= 10; ++competence) {
        const std::int64_t base = static_cast<std::int64_t>(competence) * competence * 1000;
        std::set<std::int64_t> seen;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            Random random(seed);
            const std::int64_t salary = Ceo("X", 1, competence, random).salary;
            EXPECT_EQ(salary % 1000, 0) << competence;
            EXPECT_GE(salary, base * 7 / 10 - 500) << competence;
            EXPECT_LE(salary, base * 13 / 10 + 500) << competence;
            seen.insert(salary);
        }
        if (competence == 1) {
            EXPECT_EQ(seen, std::set<std::int64_t>{1000}) << "700 to 1300 always rounds to 1000";
        }
        if (competence == 10) {
            // At competence 10 both ends, 70000 and 130000, are already whole thousands, so
            // rounding cannot carry a salary past them and no slack is needed.
            EXPECT_GE(*seen.begin(), 70000);
            EXPECT_LE(*seen.rbegin(), 130000);
            EXPECT_GT(seen.size(), 20u) << "the salary is drawn, not fixed";
        }
    }
}

TEST(CeoTest, SalaryFollowsTheDraw) {
    // The same draw as CalculateSalary makes, done by hand: trunc(r × B), to the nearest 1000.
    Random random(99);
    // The copy must be taken before the Ceo draws, otherwise the two sources would be one step
    // apart and the salaries could not be compared.
    Random copy = random;
    const float r = copy.Range(0.7f, 1.3f);
    const auto drawn = static_cast<std::int64_t>(r * 49000.0f);
    const std::int64_t rounded = (drawn + 500) / 1000 * 1000;
    const std::int64_t salary = Ceo("X", 1, 7, random).salary;
    // An exact half is left out because the hand calculation always rounds it up, which the test
    // does not demand of the Ceo.
    if (drawn % 1000 != 500) {
        EXPECT_EQ(salary, rounded);
    }
    // A salary passed as a 64-bit integer is kept as given: it is neither drawn nor rounded to
    // thousands.
    const Ceo kept("Kept", 3, 7, std::int64_t{12345});
    EXPECT_EQ(kept.salary, 12345);
}

// The limit is 3 to the power of the competence, so competence 5 may move 243 employees at once
// and competence 0 still moves 1.
TEST(CeoTest, MostEmployeesChangedPerDecision) {
    const std::pair<std::int32_t, std::int64_t> table[] = {{0, 1}, {1, 3}, {2, 9}, {5, 243}, {10, 59049}};
    for (const auto& [competence, most] : table) {
        EXPECT_EQ(Ceo("X", 1, competence, std::int64_t{0}).MaxEmployeesChanged(), most) << competence;
    }
}

TEST(CeoTest, TwentyOneDistinctCandidatesWithTheirCompetences) {
    const std::int32_t competences[kCeoCandidateCount] = {4, 3, 6,  7, 9, 8, 3, 1, 5, 8, 5,
                                                          4, 2, 10, 9, 6, 3, 4, 5, 2, 7};
    Random random(4);
    const std::vector<Ceo> candidates = GetAllCeo(random);
    // The loop indexes the competence table by candidate, so a longer list has to stop the test
    // here before it reads past the end.
    ASSERT_EQ(candidates.size(), kCeoCandidateCount);
    std::set<std::string> names;
    AssetStore assets(BRIGHTMILL_SOURCE_ASSETS);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Ceo& ceo = candidates[i];
        // Numbers start at 1, not 0, and the picture path is built from them, so reordering the
        // candidates would give them other faces.
        EXPECT_EQ(ceo.ceoNumber, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(ceo.competence, competences[i]) << ceo.name;
        EXPECT_GT(ceo.salary, 0);
        EXPECT_FALSE(ceo.name.empty());
        names.insert(ceo.name);
        EXPECT_EQ(ceo.GetImagePath(), "Images/CeoFaces/ceo" + std::to_string(i + 1));
        const auto face = ceo.GetSprite(assets);
        ASSERT_TRUE(face.has_value()) << ceo.GetImagePath();
        std::ifstream file(*face, std::ios::binary);
        // Zeroed so that a file too short to read fails the comparison instead of comparing
        // leftover bytes. The letters PNG follow the first byte of the signature, hence the offset
        // of 1.
        char signature[8] = {};
        file.read(signature, 8);
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << *face;
    }
    EXPECT_EQ(names.size(), kCeoCandidateCount);
}

// The salary is written before the number, while the constructor takes the number second; the
// saved order does not follow the arguments.
TEST(CeoTest, SavedJsonKeepsTheFieldOrder) {
    const Ceo ceo("Nadia Petrova", 14, 10, std::int64_t{98000});
    EXPECT_EQ(ToJson(ceo), R"({"name":"Nadia Petrova","competence":10,"salary":98000,"ceoNumber":14})");
}

class CeoDecisionTest : public ::testing::Test {
protected:
    // Money and auto-upgrade are set up generously, but nobody is hired yet: each test hires the
    // competence it needs.
    void SetUp() override {
        city.SetAutoUpgrade(true);
        city.Money().SetMoney(1'000'000);
    }
    CeoStatic& Gate() { return *city.ceoStatic; }

    test::ChainCity city{12};
};

// Competence 2 allows 3 × 3 = 9 per call, so 50 becomes 9, and a negative request adds nobody. The
// rows add 23 in all, which keeps the shop far below 160 and the upgrade rule out of play.
TEST_F(CeoDecisionTest, HiringIsCappedByCompetence) {
    city.Hire(2);
    BuildingProperties& shop = city.Place(BuildingType::Commercial, 4, 10);  // room for 160
    const struct {
        std::int64_t asked;
        std::int64_t added;
    } cases[] = {{50, 9}, {-4, 0}, {0, 0}, {5, 5}, {9, 9}};
    for (const auto& c : cases) {
        const std::int64_t before = shop.employees;
        Gate().HireEmployees(shop, c.asked);
        EXPECT_EQ(shop.employees - before, c.added) << c.asked;
    }
}

// Taking all 5 is refused whole, while 4 of 5 leaves the last one. The cap cuts a request down
// instead: 30 becomes 9.
TEST_F(CeoDecisionTest, FiringNeverEmptiesABuilding) {
    city.Hire(2);
    BuildingProperties& shop = city.Place(BuildingType::Commercial, 1, 5);
    Gate().FireEmployees(shop, 5);
    EXPECT_EQ(shop.employees, 5);
    Gate().FireEmployees(shop, 4);
    EXPECT_EQ(shop.employees, 1);
    shop.employees = 50;
    Gate().FireEmployees(shop, 30);
    EXPECT_EQ(shop.employees, 41) << "competence 2 fires at most 9";
}

TEST_F(CeoDecisionTest, AFullLevelTwoShopIsUpgradedInsteadOfHiring) {
    city.Hire(5);
    BuildingProperties& shop = city.Place(BuildingType::Commercial, 2, 38);  // maximum 40
    // 38 + 3 = 41 would exceed the 40 places, so the decision is spent on the upgrade and nobody
    // is hired in the same call.
    Gate().HireEmployees(shop, 3);
    EXPECT_EQ(shop.level, 3);
    EXPECT_EQ(shop.employees, 38);
    EXPECT_EQ(city.Money().Money(), 1'000'000 - 3000) << "level 2 to 3 costs 3 × the price paid";

    city.SetAutoUpgrade(false);
    shop.employees = 90;  // maximum 90 at level 3
    // With auto-upgrade off a full shop has no way out: neither the level nor the staff changes.
    Gate().HireEmployees(shop, 3);
    EXPECT_EQ(shop.level, 3);
    EXPECT_EQ(shop.employees, 90);
}

TEST_F(CeoDecisionTest, RealEstateUpgrades) {
    city.Hire(1);
    BuildingProperties& house = city.Place(BuildingType::RealEstate, 1);
    Gate().UpgradeRealEstate(house);
    EXPECT_EQ(house.level, 2);
    EXPECT_EQ(city.Money().Money(), 1'000'000 - 1000);

    BuildingProperties& top = city.Place(BuildingType::RealEstate, 10);
    Gate().UpgradeRealEstate(top);
    EXPECT_EQ(top.level, 10) << "no level above the highest";

    // One short of the price is enough to refuse.
    city.Money().SetMoney(2999);  // level 2 to 3 costs 3000
    Gate().UpgradeRealEstate(house);
    EXPECT_EQ(house.level, 2);
    city.Money().SetMoney(3000);
    // The money now covers the price exactly, so the switch is what holds the upgrade back.
    city.SetAutoUpgrade(false);
    Gate().UpgradeRealEstate(house);
    EXPECT_EQ(house.level, 2) << "only with auto-upgrade on";
}

TEST_F(CeoDecisionTest, TheWarehouseRuleNeedsTheUpgradeToFit) {
    city.Hire(1);
    BuildingProperties& factory = city.Place(BuildingType::Factory, 2);
    Gate().UpgradeWarehouse(factory);
    EXPECT_EQ(factory.level, 3);
    EXPECT_EQ(city.Money().Money(), 1'000'000 - 3000);

    // The level-3 model is 10 by 10: on an 8 by 8 plot it does not fit.
    test::ChainCity small(2, false, 1, 9.0f);
    // SetUp prepares only the fixture's own city; this second one needs its own chief executive,
    // switch and money, or the refusal could have another cause than the plot.
    small.Hire(1);
    small.SetAutoUpgrade(true);
    small.Money().SetMoney(1'000'000);
    BuildingProperties& cramped = small.Place(BuildingType::Factory, 2);
    small.ceoStatic->UpgradeWarehouse(cramped);
    EXPECT_EQ(cramped.level, 2);
    // A refused upgrade must not be charged.
    EXPECT_EQ(small.Money().Money(), 1'000'000);
}

TEST_F(CeoDecisionTest, NoDecisionWithoutAChiefExecutiveOrWithAWindowOpen) {
    BuildingProperties& shop = city.Place(BuildingType::Commercial, 3, 10);
    Gate().HireEmployees(shop, 5);
    EXPECT_EQ(shop.employees, 10) << "none hired";
    // An empty result tells nobody hired apart from a salary of 0.
    EXPECT_EQ(Gate().SalaryPerHour(), std::nullopt);

    city.Hire(10, 70000);
    EXPECT_EQ(Gate().SalaryPerHour(), 70000);
    // Any child of the window container counts as an open window, whatever its name.
    Node& window = city.world.Hub().Interface().WindowContainer().CreateChild("AnyWindow");
    EXPECT_TRUE(Gate().WindowOpened()) << "the hub sees the window container";
    Gate().HireEmployees(shop, 5);
    Gate().FireEmployees(shop, 5);
    Gate().UpgradeRealEstate(shop);
    Gate().UpgradeWarehouse(shop);
    EXPECT_EQ(shop.employees, 10);
    EXPECT_EQ(shop.level, 3);
    EXPECT_EQ(Gate().SalaryPerHour(), 70000) << "the salary is due with a window open too";

    window.Destroy();
    EXPECT_FALSE(Gate().WindowOpened()) << "a destroyed window no longer counts";
    // The gate opens again right after the window is destroyed, without a frame in between.
    Gate().HireEmployees(shop, 5);
    EXPECT_EQ(shop.employees, 15);
}

TEST_F(CeoDecisionTest, TheGateIsFoundInTheScene) {
    EXPECT_EQ(CeoStatic::Find(city.City()), city.ceoStatic);
    // The same object is reachable through the scene search and as the registered service, so both
    // callers meet one hired person.
    EXPECT_EQ(city.City().GetServices().Find<ChiefExecutiveHooks>(), city.ceoStatic);
    EXPECT_TRUE(Gate().SetHiredCeo(Ceo("Grace Okafor", 7, 3, std::int64_t{9000})));
    ASSERT_NE(Gate().HiredCeo(), nullptr);
    EXPECT_EQ(Gate().HiredCeo()->name, "Grace Okafor");
    EXPECT_EQ(city.Persistence().cityProperties->ceo->name, "Grace Okafor") << "kept in the city record";
    EXPECT_TRUE(Gate().SetHiredCeo(std::nullopt));
    EXPECT_EQ(Gate().HiredCeo(), nullptr);
    // The hired person lives in the city record, so dropping the record leaves nowhere to store
    // one, and the call reports that by returning false.
    city.Persistence().cityProperties.reset();
    EXPECT_FALSE(Gate().SetHiredCeo(Ceo("Grace Okafor", 7, 3, std::int64_t{9000}))) << "no city, no chief executive";
}

}  // namespace
}  // namespace bm
