// Writes the prize wheel's short sounds as 16-bit mono WAV files: tools/reward_sounds ASSET_FOLDER
//   g++ -std=c++20 -O2 tools/reward_sounds.cpp -o /tmp/reward_sounds && /tmp/reward_sounds assets
// One sound per prize kind under Audio/Wheel/: bright coins for cash, two chimes for tickets, a
// falling slide for the price reduction, a rising fanfare for doubled earnings, a soft thud for
// nothing. Each note is a sine with a few overtones under a quick attack and an exponential decay.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wav_file.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

struct Note {
    double start;     // seconds
    double length;    // seconds
    double fromHz;
    double toHz;      // a slide when it differs from fromHz
    double volume;
    double brightness;  // share of the overtones
};

std::vector<float> Render(const std::vector<Note>& notes) {
    double end = 0.0;
    for (const Note& note : notes) end = std::max(end, note.start + note.length);
    std::vector<float> samples(static_cast<std::size_t>((end + 0.05) * kRate), 0.0f);
    for (const Note& note : notes) {
        double phase = 0.0;
        const auto first = static_cast<std::size_t>(note.start * kRate);
        const auto count = static_cast<std::size_t>(note.length * kRate);
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double f = note.fromHz + (note.toHz - note.fromHz) * (t / note.length);
            phase += 2.0 * kPi * f / kRate;
            const double attack = std::min(1.0, t / 0.006);
            const double envelope = attack * std::exp(-4.5 * t / note.length);
            const double wave = std::sin(phase) + note.brightness * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
            samples[first + i] += static_cast<float>(note.volume * envelope * wave);
        }
    }
    return samples;
}

void WriteWav(const std::string& path, const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (const float sample : samples) {
        const double clipped = std::max(-1.0, std::min(1.0, static_cast<double>(sample)));
        pcm.push_back(static_cast<std::int16_t>(std::lround(clipped * 30000.0)));
    }
    if (!wav::WriteMono16(path.c_str(), pcm, kRate)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::printf("%s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSET_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Audio/Wheel/";
    WriteWav(folder + "Cash.wav", Render({{0.00, 0.18, 1568, 1568, 0.35, 0.6},
                                          {0.07, 0.18, 2093, 2093, 0.35, 0.6},
                                          {0.14, 0.40, 2637, 2637, 0.40, 0.6}}));
    WriteWav(folder + "TwoTickets.wav", Render({{0.00, 0.30, 880, 880, 0.40, 0.3}, {0.16, 0.45, 1319, 1319, 0.40, 0.3}}));
    WriteWav(folder + "BuildingPriceReduction.wav", Render({{0.00, 0.45, 1200, 500, 0.40, 0.4},
                                                            {0.30, 0.30, 784, 784, 0.30, 0.2}}));
    WriteWav(folder + "DoubleDailyEarnings.wav", Render({{0.00, 0.16, 523, 523, 0.35, 0.5},
                                                         {0.12, 0.16, 659, 659, 0.35, 0.5},
                                                         {0.24, 0.16, 784, 784, 0.35, 0.5},
                                                         {0.36, 0.60, 1047, 1047, 0.45, 0.5}}));
    WriteWav(folder + "Blank.wav", Render({{0.00, 0.35, 180, 110, 0.55, 0.1}}));
    return 0;
}
