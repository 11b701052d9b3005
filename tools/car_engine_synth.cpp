// Writes the cars' three engine loops as WAV files: tools/car_engine_synth OUTPUT_FOLDER
//   g++ -std=c++20 -O2 tools/car_engine_synth.cpp -o /tmp/car_engine_synth
//   /tmp/car_engine_synth assets/Audio/Environment
// CarEngineIdle, CarEngineCruise and CarEngineFast: one second each that loops without a seam,
// a small petrol engine's firing note (whole cycles per loop) with its harmonics over a low
// rumble of filtered noise, faded across the loop's end into its start. The faster the car,
// the higher the note and the less the engine knocks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "noise.h"
#include "wav_file.h"

namespace {

constexpr int kRate = 22050;
constexpr int kSamples = kRate;  // one second
constexpr double kPi = 3.14159265358979;

struct Engine {
    const char* name;
    double firing;   // Hz, a whole number: the loop holds whole cycles
    double knock;    // how much each firing stands out (0 smooth .. 1 sharp)
    double rumble;   // noise level
    double level;    // overall loudness
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: car_engine_synth OUTPUT_FOLDER\n");
        return 2;
    }
    const Engine engines[] = {{"CarEngineIdle", 28.0, 0.8, 0.35, 0.45},
                              {"CarEngineCruise", 52.0, 0.5, 0.45, 0.55},
                              {"CarEngineFast", 86.0, 0.3, 0.55, 0.6}};
    std::uint32_t seed = 0x9E3779B9u;
    for (const Engine& engine : engines) {
        const int fade = kRate / 5;
        const std::vector<double> noise = noise::Rumble(kSamples + fade, seed += 0x61C88647u, 0.08, 5.0);
        std::vector<double> values(kSamples);
        for (int i = 0; i < kSamples; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double rumble = noise[static_cast<std::size_t>(i)];
            if (i < fade) {
                const double w = static_cast<double>(i) / fade;
                rumble = rumble * w + noise[static_cast<std::size_t>(kSamples + i)] * (1.0 - w);
            }
            const double phase = 2 * kPi * engine.firing * t;
            // A pulse per firing: a raised cosine sharpened by the knock.
            const double pulse = std::pow(0.5 + 0.5 * std::cos(phase), 1.0 + 6.0 * engine.knock);
            const double tone = 0.35 * std::sin(phase) + 0.18 * std::sin(2 * phase + 0.7) +
                                0.08 * std::sin(3 * phase + 1.9) + 0.45 * (pulse - 0.3);
            values[static_cast<std::size_t>(i)] = std::tanh(tone + engine.rumble * rumble);
        }
        // No offset (a loop that sits off zero thumps when it starts), then the engine's loudness.
        double mean = 0.0;
        for (const double value : values) mean += value / kSamples;
        double peak = 1e-9;
        for (const double value : values) peak = std::max(peak, std::abs(value - mean));
        std::vector<std::int16_t> pcm(kSamples);
        for (std::size_t i = 0; i < values.size(); ++i) {
            pcm[i] = static_cast<std::int16_t>(std::lround((values[i] - mean) / peak * engine.level * 32767.0));
        }
        const std::string path = std::string(argv[1]) + "/" + engine.name + ".wav";
        if (!wav::WriteMono16(path.c_str(), pcm, kRate)) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
