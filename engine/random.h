#pragma once

#include <cstdint>

namespace bm {

// Seedable pseudo-random source (xoshiro256**). Same seed, same sequence on every platform:
// the distributions below are our own, not the standard library's.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eedB17E);

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();
    // Uniform in [0, 1).
    double NextDouble();
    float NextFloat();
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    std::int64_t Range64(std::int64_t minInclusive, std::int64_t maxExclusive);
    bool Chance(double probability) { return NextDouble() < probability; }

private:
    std::uint64_t state_[4];
};

}  // namespace bm
