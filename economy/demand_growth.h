#pragma once

#include <cstdint>

// Growth of demands and tenants: the expected change per second, and its repetition by the
// offline catch-up, where one building takes up to 7,200 steps.
namespace bm {

inline constexpr float kDemandGrowthFactor = 1.1574074e-05f;  // 1/86400

// Expected growth per second of a demand d: d × 0.5 × 10 / 86400, in single precision.
constexpr float DemandChangeNormalized(float previousDemand) {
    return previousDemand * 0.5f * 10.0f * kDemandGrowthFactor;
}

// The demand after `steps` times demand += DemandChangeNormalized(demand), bit for bit what
// that loop gives, at a fraction of its cost (see demand_growth.cpp). No steps for steps ≤ 0.
float GrowDemandByNormalizedSteps(float demand, std::int64_t steps);

// The same, but a demand that is not negative stops growing once it is above `stopAbove`:
// growth never lowers such a demand, so the loop would end above it as well.
// `steps` is left with the steps not taken (0 once the result is final). The value returned
// is one the loop passes through.
float GrowDemandByNormalizedStepsUntilAbove(float demand, std::int64_t& steps, float stopAbove);

}  // namespace bm
