#include "economy/demand_growth.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

// Why the shortcuts give exactly what the step-by-step loop gives
// ----------------------------------------------------------------
// One step is t + ((t × 0.5) × 10) × k in single precision, k = kDemandGrowthFactor.
// 1. Halving is exact from |t| = 2^-125 on, so there (t × 0.5) × 10 is t × 5 rounded once:
//    the same number, one multiplication less.
// 2. Every operation of a step is odd (−t gives the negated result), so a negative demand
//    grows as its magnitude does, sign flipped.
// 3. A step that leaves t unchanged (0, the smallest subnormals, an infinity, a NaN once
//    quieted) leaves it so for ever: the remaining steps are skipped. A step never lowers a
//    t ≥ 0, so once t is above a limit the loop's result is too (the "until above" form).
// 4. Runs. In the binade [2^E, 2^(E+1)) with spacing u, t = m·u and the increment
//    d(t) = (t × 5) × k never decreases as t grows. The sum t + d rounds to t + D, D = n·u,
//    whenever d lies strictly inside (D − u/2, D + u/2) and the sum stays in the binade. When
//    that holds at a state t and at the later state t + (j−1)·D, it holds at every state in
//    between (d is monotone), so the next j steps each add exactly D and t becomes t + j·D at
//    once. d grows by 0.03 to 0.06 u per step, so runs are 15 to 35 steps long. A tie (d at
//    D ± u/2 exactly, where rounding to even decides) and the last step of a binade are taken
//    one by one.
namespace bm {

namespace {

constexpr float kExactHalvingFrom = 0x1p-125f;
// From here on the spacing u of a binade and u/2 are normal numbers; runs start here.
constexpr float kRunsFrom = 0x1p-100f;
constexpr int kMantissaBits = 23;
constexpr std::uint32_t kImplicitBit = std::uint32_t{1} << kMantissaBits;
constexpr std::uint32_t kMantissaMask = kImplicitBit - 1;
// Mantissas of a binade run from 2^23 to 2^24 − 1.
constexpr std::uint32_t kLastMantissa = 2 * kImplicitBit - 1;

// The step as written, for every value.
float Step(float demand) {
    return demand + DemandChangeNormalized(demand);
}

// The same step for |demand| ≥ 2^-125 (point 1 above).
float StepFromExactHalving(float demand) {
    return demand + (demand * 5.0f) * kDemandGrowthFactor;
}

std::uint32_t BiasedExponent(float value) {
    return std::bit_cast<std::uint32_t>(value) >> kMantissaBits;
}

std::uint32_t Mantissa(float value) {
    return (std::bit_cast<std::uint32_t>(value) & kMantissaMask) | kImplicitBit;
}

// demand > 0 and finite. Leaves in `steps` what was not taken: 0 at a fixed point.
float GrowPositive(float demand, std::int64_t& steps, float stopAbove) {
    constexpr double kIncrementPerValue = 5.0 * static_cast<double>(kDemandGrowthFactor);
    float t = demand;
    while (steps > 0 && !(t > stopAbove)) {
        if (t < kRunsFrom) {
            const float next = t < kExactHalvingFrom ? Step(t) : StepFromExactHalving(t);
            if (next == t) {
                steps = 0;
                return t;
            }
            t = next;
            --steps;
            continue;
        }
        const float increment = (t * 5.0f) * kDemandGrowthFactor;
        const float next = t + increment;
        const std::uint32_t exponent = BiasedExponent(t);
        // Into the next binade (or to infinity, which then stays): one ordinary step.
        if (BiasedExponent(next) != exponent || steps == 1) {
            t = next;
            --steps;
            if (std::isinf(t)) steps = 0;
            continue;
        }
        const float spacing = std::bit_cast<float>((exponent - kMantissaBits) << kMantissaBits);
        const float halfSpacing = 0.5f * spacing;
        const std::uint32_t mantissa = Mantissa(t);
        const std::uint32_t units = Mantissa(next) - mantissa;  // D / u
        const float added = next - t;                           // D, exact
        // A tie, or a sum right at the rounding boundary: one ordinary step.
        if (!(increment > added - halfSpacing && increment < added + halfSpacing)) {
            t = next;
            --steps;
            continue;
        }

        // The longest run the estimate allows, within the binade and the steps left.
        const double room = static_cast<double>(units) + 0.5 - static_cast<double>(increment / spacing);
        const double growthPerStep = kIncrementPerValue * static_cast<double>(units);
        std::int64_t run = static_cast<std::int64_t>(room / growthPerStep) + 1;
        run = std::min<std::int64_t>(run, static_cast<std::int64_t>((kLastMantissa - mantissa) / units));
        run = std::min(run, steps);
        // The estimate is a hair off now and then; the exact test at the run's last state
        // decides, with one step less as the second try and a single step as the last.
        const auto lastIncrementFits = [&](std::int64_t length) {
            const auto last = static_cast<float>(mantissa + static_cast<std::uint32_t>(length - 1) * units) * spacing;
            return (last * 5.0f) * kDemandGrowthFactor < added + halfSpacing;
        };
        if (run > 1 && !lastIncrementFits(run)) {
            --run;
            if (run > 1 && !lastIncrementFits(run)) run = 1;
        }
        if (run < 1) run = 1;
        t = static_cast<float>(mantissa + static_cast<std::uint32_t>(run) * units) * spacing;
        steps -= run;
    }
    return t;
}

}  // namespace

float GrowDemandByNormalizedStepsUntilAbove(float demand, std::int64_t& steps, float stopAbove) {
    if (steps <= 0) {
        steps = 0;
        return demand;
    }
    // 0, infinities and NaN: the first step gives the value every later step keeps.
    if (demand == 0.0f || !std::isfinite(demand)) {
        steps = 0;
        return Step(demand);
    }
    if (demand < 0.0f) return -GrowPositive(-demand, steps, std::numeric_limits<float>::infinity());
    return GrowPositive(demand, steps, stopAbove);
}

float GrowDemandByNormalizedSteps(float demand, std::int64_t steps) {
    return GrowDemandByNormalizedStepsUntilAbove(demand, steps, std::numeric_limits<float>::infinity());
}

}  // namespace bm
