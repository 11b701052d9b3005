// Writes the clicker's tap sound, a short bright "tick" with a coin-like ring, as a 16-bit mono
// WAV file: tools/tap_sound OUTPUT_FILE
//   g++ -std=c++20 -O2 tools/tap_sound.cpp -o /tmp/tap_sound && /tmp/tap_sound assets/Audio/Effects/Tap.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "wav_file.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    const double seconds = 0.16;
    const auto count = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A fast click, then two bell partials that ring out.
        const double click = std::exp(-t * 900.0) * std::sin(2.0 * kPi * 3200.0 * t);
        const double ring = std::exp(-t * 28.0) * (0.6 * std::sin(2.0 * kPi * 1568.0 * t) +
                                                   0.3 * std::sin(2.0 * kPi * 2349.0 * t + 0.5));
        const double attack = std::min(1.0, t * kRate / 24.0);
        const double value = 0.55 * attack * (0.5 * click + ring);
        samples[i] = static_cast<std::int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, value)) * 32767.0));
    }
    if (!wav::WriteMono16(argv[1], samples, kRate)) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
