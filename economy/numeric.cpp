/*
 * Rounds and truncates the economy's numbers. The helpers that keep leading digits first find a
 * power of ten, then either pass it to RoundToNearest or cut with integer division. The
 * floating-point ones clamp before they cast, because casting NaN or an out-of-range value to an
 * integer is undefined in C++.
 */
#include "economy/numeric.h"

#include <cmath>
#include <limits>

namespace bm::numeric {

namespace {
constexpr double kInt32Min = static_cast<double>(std::numeric_limits<std::int32_t>::min());
// A double holds this limit exactly; a float would round it up to 2147483648 and the clamp would
// be off.
constexpr double kInt32Max = static_cast<double>(std::numeric_limits<std::int32_t>::max());

double RoundHalfToEven(double value) {
    // std::nearbyint follows the current rounding mode, which the game never changes from
    // round-to-nearest-even.
    return std::nearbyint(value);
}
}  // namespace

std::int32_t nearest(float value) {
    if (std::isnan(value)) return 0;
    const double rounded = RoundHalfToEven(static_cast<double>(value));
    if (rounded <= kInt32Min) return std::numeric_limits<std::int32_t>::min();
    if (rounded >= kInt32Max) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

std::int64_t RoundToNearest(std::int64_t original, std::int64_t nearestMultiple) {
    if (nearestMultiple == 0) return original;
    const double quotient = static_cast<double>(original) / static_cast<double>(nearestMultiple);
    return nearestMultiple * static_cast<std::int64_t>(RoundHalfToEven(quotient));
}

std::int64_t RoundAfterSecondDigit(std::int64_t number) {
    if (number <= 0) return number;
    // For 4567 log10 truncates to 3, so digits is 4, exponent 2 and power 100: 45.67 rounds to 46
    // and the result is 4600. Numbers of one or two digits leave with an exponent of 0 or less.
    const int digits = static_cast<int>(std::log10(static_cast<double>(number))) + 1;
    const int exponent = digits - 2;
    if (exponent <= 0) return number;
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return RoundToNearest(number, power);
}

std::int64_t GetLargestPowerOf10SmallerThanNumber(std::int64_t num) {
    // For 100, n goes to 10 and stops, since 10 × 10 is not below 100. The loop's first test keeps
    // n * 10 inside 64 bits.
    std::int64_t n = 1;
    while (n <= std::numeric_limits<std::int64_t>::max() / 10 && n * 10 < num) n *= 10;
    return n;
}

std::int64_t RoundToLeadingDigit(std::int64_t x) {
    if (x < 1) return x;
    const std::int64_t p = GetLargestPowerOf10SmallerThanNumber(x);
    // 95 has p = 10, and 9.5 goes to the even 10, giving 100; 250 has p = 100, and 2.5 goes to 2,
    // giving 200.
    return RoundToNearest(x, p);
}

std::int64_t MaxThreeSignificantDigits(std::int64_t x) {
    if (x < 1) return x;
    const int d = static_cast<int>(std::log10(static_cast<double>(x)));
    std::int64_t p = 1;
    // 98765 has d = 4, so p becomes 100 and the result is 98700. Below 1000 the loop does not run
    // and x comes back whole.
    for (int i = 0; i < d - 2; ++i) p *= 10;
    return (x / p) * p;
}

std::int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(static_cast<double>(value));
    if (truncated <= kInt32Min) return std::numeric_limits<std::int32_t>::min();
    if (truncated >= kInt32Max) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(truncated);
}

std::int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(value);
    if (truncated <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    // The literal is 2^63, one above the largest 64-bit integer, which a double cannot hold
    // exactly. Testing with >= therefore catches the first value that would not fit the cast.
    if (truncated >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(truncated);
}

}  // namespace bm::numeric
