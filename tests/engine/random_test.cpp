/*
 * Fixes the contract of the random generator through its outputs: exact values for given seeds, a
 * restart on reseeding, and the bounds of integer and floating draws. The tests share no state and
 * build their generators from constant seeds, so a failure repeats exactly.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace bm {
namespace {

TEST(RandomTest, SequenceIsPinnedForASeed) {
    // Saved cities replay the same draws on every platform: these values must never change.
    Random one(1);
    EXPECT_EQ(one.NextU64(), 0xb3f2af6d0fc710c5ULL);
    EXPECT_EQ(one.NextU64(), 0x853b559647364ceaULL);
    EXPECT_EQ(one.NextU64(), 0x92f89756082a4514ULL);
    Random zero(0);
    EXPECT_EQ(zero.NextU64(), 0x99ec5f36cb75f2b4ULL);
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    Random random(42);
    const std::uint64_t first = random.NextU64();
    random.NextU64();
    random.Seed(42);
    EXPECT_EQ(random.NextU64(), first);
    EXPECT_NE(Random(43).NextU64(), first);
}

TEST(RandomTest, IntegerRangesStayInsideAndReachEveryValue) {
    Random random(7);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t value = random.Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
    }
    // The upper bound is exclusive, so -3 to 3 gives seven values.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed range does not throw: it yields its first argument, as an empty one does.
    EXPECT_EQ(random.Range(5, 2), 5);
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 100; ++i) {
        // The width, 2^64 - 1, does not fit a signed 64-bit integer.
        const std::int64_t wide = random.Range64(kMin, kMax);
        ASSERT_LT(wide, kMax);
    }
    EXPECT_EQ(random.Range64(kMax - 1, kMax), kMax - 1);
}

TEST(RandomTest, FloatingDrawsStayInTheirIntervals) {
    Random random(9);
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const double unit = random.NextDouble();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        const float f = random.NextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        const float ranged = random.Range(2.0f, 3.0f);
        ASSERT_GE(ranged, 2.0f);
        // The upper bound is allowed here: 2 plus a float just under 1 can round to 3.
        ASSERT_LE(ranged, 3.0f);
        sum += unit;
    }
    EXPECT_NEAR(sum / 10000.0, 0.5, 0.02);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    EXPECT_FALSE(random.Chance(0.0));
    EXPECT_TRUE(random.Chance(1.0));
}

}  // namespace
}  // namespace bm
