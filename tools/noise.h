// Noise for the sound tools: white noise from a fixed seed, low-passed twice, so a rumble comes
// out the same on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace noise {

// count samples; smoothing is each low pass's step (smaller is darker), gain the final scale.
inline std::vector<double> Rumble(int count, std::uint32_t seed, double smoothing, double gain) {
    std::vector<double> out(static_cast<std::size_t>(count));
    std::uint32_t state = seed;
    double a = 0.0;
    double b = 0.0;
    for (double& sample : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
        a += smoothing * (white - a);
        b += smoothing * (a - b);
        sample = b * gain;
    }
    return out;
}

}  // namespace noise
