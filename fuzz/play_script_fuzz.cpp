// Play scripts, run against a launched city (a fresh data folder). The city is launched once
// and launched anew every 2,000 scripts, so one script's windows rarely decide the next one's
// path. Nearly all of an execution is game frames (the traffic's physics steps at 60 Hz, the
// scene's updates), so game time per script is capped at one second, eight frames: enough for
// a command's frame and a window's slide, while "wait 86400" stays cheap. Time the city lives
// on adds up over the scripts it runs.
#include "cli/play_script.h"
#include "cli/simulate_command.h"
#include "engine/log.h"
#include "fuzz_common.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {

constexpr double kGameSecondsPerScript = 1.0;
constexpr int kScriptsPerLaunch = 2000;

struct City {
    bm::Log log;
    std::filesystem::path folder;
    std::unique_ptr<bm::cli::SimulateRun> run;
    int scripts = 0;

    City() {
        folder = std::filesystem::path(std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp") /
                 ("brightmill-fuzz-play-" + std::to_string(getpid()));
    }
    ~City() {
        run.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    City(const City&) = delete;
    City& operator=(const City&) = delete;

    bm::cli::SimulateRun& Get() {
        if (!run || ++scripts % kScriptsPerLaunch == 0) {
            run.reset();
            std::filesystem::remove_all(folder);
            run = std::make_unique<bm::cli::SimulateRun>(folder.string(), 1'700'000'000, "en-US", log);
            if (!run->Launch()) std::abort();
        }
        return *run;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static City city;  // launching costs far more than a script
    bm::cli::SimulateRun& run = city.Get();
    double budget = kGameSecondsPerScript;
    std::istringstream script{std::string(fuzz::Text(data, size))};
    std::ostringstream out;
    std::ostringstream err;
    bm::cli::PlayScript play(
        run.City(),
        [&](double seconds) {
            const double step = std::min(seconds, budget);
            budget -= step;
            run.RunSeconds(step);
        },
        out, err);
    fuzz::Door([&] { (void)play.Run(script); });
    return 0;
}
