#pragma once

#include <cstdint>

// The economy's shared rounding and power-of-ten helpers. Every price, wage and reward
// computation goes through these, so the single-precision and integer rules live in one place.
namespace bm::numeric {

// Rounds a single-precision value to the nearest 32-bit integer, exactly halfway to the even
// neighbour, clamped to the 32-bit range (NaN gives 0). Money results widen to 64 bits afterwards.
std::int32_t nearest(float value);

// nearest × round(original / nearest), the quotient in double precision rounded half to even.
std::int64_t RoundToNearest(std::int64_t original, std::int64_t nearest);

// Keeps the two leading digits: 1,250 → 1,200 (half to even), 1,350 → 1,400, 87 → 87.
std::int64_t RoundAfterSecondDigit(std::int64_t number);

// The largest power of ten n with n × 10 not below num: 1 for num ≤ 10, 10 for 100.
std::int64_t GetLargestPowerOf10SmallerThanNumber(std::int64_t num);

// x → p × round(x ÷ p) with p the largest power of ten strictly below x, halves to even.
// Used by wheel cash prizes and opportunity rewards. Values below 1 are returned unchanged.
std::int64_t RoundToLeadingDigit(std::int64_t x);

// x truncated to its three leading digits (1234 → 1230); zero and negatives unchanged.
std::int64_t MaxThreeSignificantDigits(std::int64_t x);

// Truncates toward zero and clamps to the 32-bit range (NaN gives 0).
std::int32_t TruncateToInt32(float value);
std::int64_t TruncateToInt64(double value);

}  // namespace bm::numeric
