// Writes the airplanes' engine loop as a WAV file: tools/engine_synth OUTPUT_FILE
//   g++ -std=c++20 -O2 tools/engine_synth.cpp -o /tmp/engine_synth
//   /tmp/engine_synth assets/Audio/Environment/AirplaneEngine.wav
// Two seconds that loop without a seam: a turbine whine and its harmonics on whole cycles of
// the loop, over a low rumble of filtered noise that fades across the loop's end into its start.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "noise.h"
#include "wav_file.h"

namespace {

constexpr int kRate = 22050;
constexpr int kSeconds = 2;
constexpr int kSamples = kRate * kSeconds;
constexpr double kPi = 3.14159265358979;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: engine_synth OUTPUT.wav\n");
        return 2;
    }
    // Extra noise past the end, cross-faded into the start, so the loop point does not click.
    const int fade = kRate / 4;
    const std::vector<double> noise = noise::Rumble(kSamples + fade, 0x2545F491u, 0.06, 6.0);
    std::vector<std::int16_t> pcm(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double rumble = noise[static_cast<std::size_t>(i)];
        if (i < fade) {
            const double w = static_cast<double>(i) / fade;
            rumble = rumble * w + noise[static_cast<std::size_t>(kSamples + i)] * (1.0 - w);
        }
        // Whole numbers of cycles in two seconds: 110 Hz, its harmonics and a 1.5 Hz beat.
        const double tone = 0.30 * std::sin(2 * kPi * 110.0 * t) + 0.15 * std::sin(2 * kPi * 220.5 * t) +
                            0.06 * std::sin(2 * kPi * 441.0 * t) + 0.05 * std::sin(2 * kPi * 1763.5 * t);
        const double beat = 0.85 + 0.15 * std::sin(2 * kPi * 1.5 * t);
        const double value = std::tanh((0.55 * rumble + tone) * beat) * 0.7;
        pcm[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value * 32767.0));
    }
    const bool ok = wav::WriteMono16(argv[1], pcm, kRate);
    if (!ok) std::perror(argv[1]);
    std::printf("wrote %s (%d samples)\n", argv[1], kSamples);
    return ok ? 0 : 1;
}
