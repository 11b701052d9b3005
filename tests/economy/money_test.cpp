/*
 * Pins down the arithmetic of the city's balance and of building prices. The balance must be
 * loaded before AddMoney accepts a change; after that a change reaches the save store at once,
 * while the shown counter moves when the caller asks. Prices come in two stages: a base price from
 * the listed price and the city's value, then an effective price after the stored reduction.
 */
#include "economy/money_manager.h"
#include "economy/possesion_utils.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace bm {
namespace {

// The balance is left unloaded here, so a test that changes money calls LoadMoney itself.
class MoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddCatalogueEntry("1_Suburbs", test::CatalogueEntryJson(7, 5, BuildingType::RealEstate, {{1, {"B/S"}}}));
        world.AddCatalogueEntry("2_Airport", test::CatalogueEntryJson(50000, 1, BuildingType::Airport, {{1, {"B/S"}}}));
        world.AddBoxModel("B/S", 10, 10);
        world.Create(test::PlotRow(3));
    }
    MoneyManager& Money() { return world.Money(); }
    test::CityWorld world;
};

// Reading an unloaded balance gives 0, but changing it throws and writes nothing, so the 0 cannot
// replace a saved amount.
TEST_F(MoneyTest, NothingMovesBeforeTheAmountIsLoaded) {
    EXPECT_FALSE(Money().Loaded());
    EXPECT_EQ(Money().Money(), 0);
    EXPECT_THROW(Money().AddMoney(5, false), GameError);
    EXPECT_FALSE(world.saveStore.Exists("money"));
}

TEST_F(MoneyTest, AddingAndSubtractingSaturateAtTheSixtyFourBitRange) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    Money().LoadMoney();
    Money().SetMoney(kMax - 5);
    Money().AddMoney(10, true);
    EXPECT_EQ(Money().Money(), kMax);
    // The lowest 64-bit value has no positive counterpart, so negating and adding would overflow;
    // the result has to stop at kMax.
    Money().SubtractMoney(kMin, false);  // the proceeds of a huge sale
    EXPECT_EQ(Money().Money(), kMax);
    Money().SetMoney(kMin + 5);
    Money().SubtractMoney(10, false);
    EXPECT_EQ(Money().Money(), kMin);
    Money().AddMoney(kMin, false);
    EXPECT_EQ(Money().Money(), kMin);
    // −7 − kMin is 2^63 − 7, which still fits, and added to kMin it gives exactly −7.
    Money().AddMoney(-7 - kMin, false);  // in range: exact
    EXPECT_EQ(Money().Money(), -7);
}

TEST_F(MoneyTest, AmountLivesInTheSaveStore) {
    world.saveStore.Write("money", ConflictPolicy::Latest, std::int64_t{1234});
    Money().LoadMoney();
    EXPECT_EQ(Money().Money(), 1234);
    EXPECT_EQ(Money().Counter().Text(), "1234");
    Money().AddMoney(-34, false);
    EXPECT_EQ(std::get<std::int64_t>(world.saveStore.Read("money")->value), 1200);
}

TEST_F(MoneyTest, ChangesAreUncheckedAndTheCounterFollowsOnlyWhenAsked) {
    Money().LoadMoney();
    Money().AddMoney(100, false);
    // The second argument decides whether the counter follows. It stays at 0 after the 100, moves
    // to 100 − 250 = −150, and keeps that while the balance goes on to −200.
    EXPECT_EQ(Money().Counter().Text(), "0");
    Money().SubtractMoney(250, true);
    EXPECT_EQ(Money().Money(), -150);
    EXPECT_EQ(Money().Counter().Text(), "-150");
    Money().AddMoney(-50, false);
    EXPECT_EQ(Money().Money(), -200);
    EXPECT_EQ(Money().Counter().ShownMoney(), -150);
    Money().UpdateMoneyCounter();
    EXPECT_EQ(Money().Counter().Text(), "-200");
}

TEST_F(MoneyTest, LedgerIsFoundByItsTag) {
    EXPECT_EQ(&MoneyManager::FindMoneyManager(world.City()), &Money());
    EXPECT_EQ(world.City().GetServices().Find<MoneyManager>(), &Money());
}

// A home costs 1000 plus price × city value ÷ 100000, rounded to two digits with ties to even; the
// airport costs its listed price whatever the city is worth. The saturated case follows the same
// rounding: the largest 64-bit value, about 9.22 × 10^18, becomes 9.2 × 10^18.
TEST(BuildingPriceTest, BasePriceIsAShareOfTheCityValueCutToTwoDigits) {
    BuildingPrefabProperties home(BuildingType::RealEstate);
    BuildingPrefabProperties airport(BuildingType::Airport);
    const struct {
        std::int32_t price;
        std::int64_t cityValue;
        std::int64_t homePrice;
        std::int64_t airportPrice;
    } cases[] = {
        {7, 0, 1000, 7},
        {123456, 0, 1000, 123456},
        // 7 × 2345678 ÷ 100000 = 164; 1164 keeps two digits: 1200.
        {7, 2345678, 1200, 7},
        // 1250 goes to the even hundred, 1350 up.
        {250, 100000, 1200, 250},
        {350, 100000, 1400, 350},
        // A very rich city saturates instead of overflowing.
        {2000000000, std::numeric_limits<std::int64_t>::max() / 2, 9200000000000000000, 2000000000},
    };
    for (const auto& c : cases) {
        home.price = c.price;
        airport.price = c.price;
        EXPECT_EQ(PossesionUtils::GetBuildingPrice(home, c.cityValue), c.homePrice) << c.price << " " << c.cityValue;
        EXPECT_EQ(PossesionUtils::GetBuildingPrice(airport, c.cityValue), c.airportPrice);
    }
}

// The reduction is a fraction of the price: 0.25 turns 50000 into 37500. It applies to homes and
// to the airport alike.
TEST_F(MoneyTest, EffectivePriceTakesOffTheStoredReduction) {
    world.Launch();
    const BuildingPrefabProperties& suburbs = world.Hub().GetBuildingPrefabProperties("Suburbs");
    const BuildingPrefabProperties& airport = world.Hub().GetBuildingPrefabProperties("Airport");
    EXPECT_EQ(suburbs.GetEffectivePrice(world.City()), 1000);
    world.Persistence().SetBuildingCostsReduction(0.25f);
    EXPECT_EQ(suburbs.GetEffectivePrice(world.City()), 750);
    EXPECT_EQ(airport.GetEffectivePrice(world.City()), 37500);
    world.Persistence().SetBuildingCostsReduction(0.3333f);
    // 1000 − 333.3 = 666.7 → 667
    EXPECT_EQ(suburbs.GetEffectivePrice(world.City()), 667);
}

// The two placements differ in the plot and in the model number, 1 against 0; the second adds
// nothing to the total.
TEST_F(MoneyTest, BuildingValueCountsOnlyListedBuildings) {
    world.Launch();
    world.PlaceBuilding("Plot (1)", "Suburbs", BuildingType::RealEstate, 3, 1, 1000);  // worth 5000
    world.PlaceBuilding("Plot (2)", "Suburbs", BuildingType::RealEstate, 3, 0, 1000);  // first model: not listed
    EXPECT_EQ(PossesionUtils::GetAllBuildingsValue(world.Hub()), 5000);
}

}  // namespace
}  // namespace bm
