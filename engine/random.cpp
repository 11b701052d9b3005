/*
 * Generates reproducible random numbers from four 64-bit words of state. Seed fills those words by
 * running one seed through SplitMix64, and each draw goes through NextU64, which advances them;
 * the double, float and integer methods then scale or reduce its output.
 */
#include "engine/random.h"

namespace bm {

namespace {
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// bits must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t RotateLeft(std::uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}
}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    std::uint64_t mix = seed;
    for (auto& word : state_) word = SplitMix64(mix);
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

double Random::NextDouble() {
    // The top 53 bits fill a double's precision exactly, so the largest result is 1 - 2^-53.
    return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

float Random::NextFloat() {
    return static_cast<float>(NextU64() >> 40) * 0x1.0p-24f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 24 random bits mapped onto [0, 1] so that both ends can be drawn.
    const float unit = static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1u);
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    return static_cast<std::int32_t>(Range64(minInclusive, maxExclusive));
}

std::int64_t Random::Range64(std::int64_t minInclusive, std::int64_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Unsigned subtraction wraps, so a range wider than the signed maximum still gets its right
    // span.
    const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive) - static_cast<std::uint64_t>(minInclusive);
    // Rejection below the largest multiple of span keeps every value equally likely.
    const std::uint64_t threshold = (0 - span) % span;
    // For a span of 10 the threshold is 6, so draws 0 to 5 are redrawn.
    std::uint64_t draw = NextU64();
    while (draw < threshold) draw = NextU64();
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(minInclusive) + draw % span);
}

}  // namespace bm
