/*
 * Checks how ids for companies and products are drawn. DrawFreeId takes numbers from a random
 * source until the given predicate no longer reports one as taken, and the city versions supply
 * the predicate from the records in use. Since a copied or equally seeded source repeats its
 * sequence, the tests can foresee the next id and occupy it beforehand.
 */
#include "economy/company_ids.h"
#include "engine/random.h"

#include "support/company_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace bm {
namespace {

// Zero stands for no company or no product in the records, so it must never be handed out.
TEST(CompanyIdsTest, DrawnIdsAreNeverZeroNorNegativeAndSkipTakenOnes) {
    Random random(11);
    std::set<std::int32_t> taken;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t id = DrawFreeId(random, [&](std::int32_t candidate) { return taken.contains(candidate); });
        EXPECT_GT(id, 0);
        EXPECT_FALSE(taken.contains(id));
        taken.insert(id);
    }
}

TEST(CompanyIdsTest, ATakenIdIsDrawnAgain) {
    Random first(5);
    const std::int32_t wanted = DrawFreeId(first, [](std::int32_t) { return false; });
    // The same seed makes the wanted id the first candidate again. It is refused, so the predicate
    // is asked twice: once for the refusal and once for the id accepted.
    Random second(5);
    int asked = 0;
    const std::int32_t id = DrawFreeId(second, [&](std::int32_t candidate) {
        ++asked;
        return candidate == wanted;
    });
    EXPECT_NE(id, wanted);
    EXPECT_EQ(asked, 2);
}

TEST(CompanyIdsTest, CompaniesFoundedAtTheSameMomentGetDistinctIds) {
    // Same clock, same seed: two scenes draw the same ids, and one scene never repeats an id.
    test::ChainCity a(4);
    test::ChainCity b(4);
    CompanyProperties& first = a.Found(a.Place(BuildingType::Warehouse), "One");
    CompanyProperties& second = a.Found(a.Place(BuildingType::Warehouse), "Two");
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(b.Found(b.Place(BuildingType::Warehouse), "One").id, first.id);
}

TEST(CompanyIdsTest, ACompanyIdInUseIsNotDrawn) {
    test::ChainCity city(4);
    // Found one company on a clone of the scene's random source to learn the id it would get.
    Random peek = city.City().GetRandom();
    const std::int32_t next = DrawFreeId(peek, [](std::int32_t) { return false; });
    // This company has no home building, yet its id still counts as taken.
    CompanyProperties squatter;
    squatter.id = next;
    city.Persistence().AddCompanyProperties(squatter);
    EXPECT_NE(DrawCompanyId(city.City()), next);
}

TEST(CompanyIdsTest, AProductIdInUseAnywhereIsNotDrawn) {
    for (const bool onFactory : {false, true}) {
        test::ChainCity city(4);
        CompanyProperties& goods = city.Found(city.Place(BuildingType::Warehouse), "Goods");
        CompanyProperties& other = city.Found(city.Place(BuildingType::Warehouse), "Other");
        BuildingProperties& factory = city.Join(BuildingType::Factory, goods);
        // Copied only after both companies are founded, because founding draws ids too. The copy
        // leaves the scene's own source where it was, so its next candidate is the one foreseen
        // here.
        Random peek = city.City().GetRandom();
        const std::int32_t next = DrawFreeId(peek, [](std::int32_t) { return false; });
        if (onFactory) {
            factory.productId = next;  // a factory still pointing at a deleted product's id
        } else {
            // The id belongs to a product of another company than the factory's, since product ids
            // have to be unique across the whole city.
            other.AddProduct(Product(next, "Tea", 1.0f));
        }
        const std::int32_t drawn = DrawProductId(city.City());
        EXPECT_NE(drawn, next) << (onFactory ? "factory" : "other company");
        EXPECT_GT(drawn, 0);
    }
}

}  // namespace
}  // namespace bm
