/*
 * Pins down the conventions that rotations and time share across the engine. The quaternion tests
 * fix the order in which Euler angles apply and the conversion back to angles. The date tests fix
 * how a UTC offset moves local midnight and how sums stop at the ends of the 64-bit range. The
 * clock test drives a manual clock by hand and compares the system clock with a plain lower bound.
 */
#include "engine/clock.h"
#include "engine/math_types.h"

#include <gtest/gtest.h>

#include <limits>

namespace bm {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(QuatTest, EulerAnglesApplyZThenXThenY) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    // In the last row Z turns +x into +y, which the 90 degrees about Y leave alone. With Y first,
    // +x would become -z, which Z cannot move, and the result would differ.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // the top-down camera looks straight down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // X before Y: yaw cannot move a downward look
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // Z before Y
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quat::FromEulerDegrees(c.euler).Rotate(c.input), c.expected);
    }
}

TEST(QuatTest, EulerRoundTripAndProduct) {
    const Vec3 angles[] = {{35, 45, 0}, {10, 200, 30}, {300, 15, 350}, {0, 0, 0}, {90, 30, 0}};
    for (const Vec3& euler : angles) {
        SCOPED_TRACE(::testing::Message() << euler.x << "," << euler.y << "," << euler.z);
        const Quat q = Quat::FromEulerDegrees(euler);
        const Quat back = Quat::FromEulerDegrees(q.ToEulerDegrees());
        // Compares the rotations, not the angles, because different angles can describe one
        // rotation. At a pitch of 90 degrees, as in the last entry, yaw and roll turn about the
        // same line.
        ExpectNear(back.Rotate({1, 2, 3}), q.Rotate({1, 2, 3}));
    }
    ExpectNear(Quat::FromEulerDegrees({35, 45, 0}).ToEulerDegrees(), {35, 45, 0}, 1e-3f);
    // Angles come back in the positive range, so -90 reads as 270.
    ExpectNear(Quat::FromEulerDegrees({0, -90, 0}).ToEulerDegrees(), {0, 270, 0}, 1e-3f);
    const Quat yaw = Quat::FromEulerDegrees({0, 45, 0});
    ExpectNear((yaw * yaw).Rotate({1, 0, 0}), {0, 0, -1});
}

TEST(DateTimeTest, LocalMidnightUsesTheUtcOffset) {
    struct Case {
        std::int64_t unix;
        std::int32_t offset;
        std::int64_t midnight;
    };
    // Add the offset, round down to a multiple of 86,400, then take the offset off again. In the
    // second row 1,700,007,200 rounds down to 1,700,006,400, and less 7,200 that gives
    // 1,699,999,200.
    const Case cases[] = {
        {1'700'000'000, 0, 1'699'920'000},        // 2023-11-14 22:13 UTC
        {1'700'000'000, 7'200, 1'699'999'200},    // already 00:13 on the 15th at +2
        {1'700'000'000, -18'000, 1'699'938'000},  // 17:13 on the 14th at -5
        {-1, 0, -86'400},                         // before 1970 rounds down, not toward zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ((DateTime{c.unix, c.offset}.LocalMidnightUnix()), c.midnight) << c.unix << " " << c.offset;
    }
}

TEST(DateTimeTest, DifferencesSaturateInsteadOfOverflowing) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(SaturatingAdd(kMax, 3600), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    // kMax is -(kMin + 1), so this difference still fits and must come out exact, not clamped.
    EXPECT_EQ(SaturatingSubtract(1'700'000'000, kMax), kMin + 1'700'000'001);
    EXPECT_EQ(SaturatingSubtract(1'700'000'000, kMin), kMax);
    EXPECT_EQ(SaturatingSubtract(kMin, 1), kMin);
    EXPECT_EQ((DateTime{kMax, 3600}.LocalSeconds()), kMax);
    // Local time and its midnight both stop at kMin; taking off the offset of -3600 then adds
    // 3600.
    EXPECT_EQ((DateTime{kMin, -3600}.LocalMidnightUnix()), kMin + 3600);
    EXPECT_TRUE(IsMomentInRange(0));
    EXPECT_TRUE(IsMomentInRange(253'402'300'799));  // 9999-12-31 23:59:59
    EXPECT_FALSE(IsMomentInRange(253'402'300'800));
    EXPECT_FALSE(IsMomentInRange(-1));
    // A clock beyond the range reads as its end, never as an undefined conversion.
    EXPECT_EQ(ManualClock(1e300).UnixSeconds(), kLatestUnixSeconds);
    EXPECT_EQ(ManualClock(-1e300).UnixSeconds(), kEarliestUnixSeconds);
}

TEST(ClockTest, ManualClockMovesOnlyWithFramesAndAdvance) {
    ManualClock clock(100.75, 3600);
    EXPECT_EQ(clock.UnixSeconds(), 100);
    clock.OnFrame(0.5);
    clock.Advance(1.0);
    // 100.75 + 0.5 + 1.0 = 102.25; whole seconds drop the fraction, hence 102 below.
    EXPECT_DOUBLE_EQ(clock.UnixSecondsPrecise(), 102.25);
    EXPECT_EQ(clock.Now(), (DateTime{102, 3600}));
    SystemClock system;
    EXPECT_GT(system.UnixSeconds(), 1'600'000'000);
}

}  // namespace
}  // namespace bm
