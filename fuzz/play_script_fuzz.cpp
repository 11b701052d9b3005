// Play scripts, run against a launched city. What this target explores is the script language
// and its commands against a live city: the reader, taps, menus, clicks, typing, choosing, keys,
// windows opening and closing, bad arguments. The simulation of game time is not its subject
// (the unit tests, the golden play scripts and the other targets cover it), so every
// execution pays as little of it as the commands need:
//
// - One frame of game time per script (an eighth of a second, what the first command's frame
//   takes). Later commands of the script run without frames; what they opened starts and
//   slides in the next script's frame, since the city lives on between scripts.
// - No street traffic: right after each launch the cars are switched off (the traffic's own
//   switch, VehicleManager::SetCarsActive), so no frame steps the physics of cars. A frame
//   then costs about 0.13 ms under the sanitizers instead of 0.29 ms.
// - A dump in one script out of kDumpingScripts (chosen by the script's hash, so a script
//   always does the same), and only its first: a dump serializes every open window (1 to
//   10 ms under the sanitizers) and was in most scripts of the corpus. The other dump lines
//   run as comments. The dumps that run still meet every state of the windows the fuzzer
//   reaches.
// - Scripts are at most 1 kB (-max_len in scripts/fuzz.sh): a few dozen commands, enough for
//   any sequence worth finding, while a 4 kB script of a few hundred lines cost milliseconds.
// - No leak check after each new input (-detect_leaks=0 in scripts/fuzz.sh): the city keeps
//   what a script opened, so nearly every input looked like a leak and was run a second time
//   under LeakSanitizer, which tripled the time of a new input. A process still checks for
//   leaks when it ends.
//
// The city is launched anew every kScriptsPerLaunch scripts, so one script's windows do not
// decide every later path; the launches take turns over a fresh data folder (the welcome pages
// and founding) and the saves of the golden play tests (a founded city, a chief executive, an
// airport, a poor city, one with rewards, one welcomed back), so the commands meet every kind
// of city. A launch costs about 0.1 s (a few hundred scripts' worth) and the data folder lives
// in /dev/shm.
#include "cityview/city_scene.h"
#include "cityview/traffic/vehicle_manager.h"
#include "cli/play_script.h"
#include "cli/save_command.h"
#include "cli/simulate_command.h"
#include "engine/log.h"
#include "fuzz_common.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr double kGameSecondsPerScript = bm::cli::SimulateRun::kFrameSeconds;
constexpr int kScriptsPerLaunch = 2000;
constexpr std::uint32_t kDumpingScripts = 64;

// The saves the launches take turns over ("" is a fresh data folder), from tests/play.
constexpr std::array<const char*, 7> kSaves = {"",
                                               "city.save.json",
                                               "ceo_city.save.json",
                                               "airport.save.json",
                                               "poor.save.json",
                                               "rewards.save.json",
                                               "welcome_back.save.json"};

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// FNV-1a: which scripts may dump, fixed for each script.
std::uint32_t Hash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// The script with the "dump" lines it may not run turned into comments: one script in
// kDumpingScripts runs its first dump, every other dump line is skipped.
std::string WithFewDumps(std::string_view text) {
    std::string script;
    script.reserve(text.size() + 8);
    bool dumped = Hash(text) % kDumpingScripts != 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        const std::string_view trimmed = Trim(line);
        if (trimmed.substr(0, trimmed.find_first_of(" \t")) == "dump") {
            if (dumped) script += '#';
            dumped = true;
        }
        script += line;
        if (end < text.size()) script += '\n';
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return script;
}

struct City {
    bm::Log log;
    std::filesystem::path folder;
    std::unique_ptr<bm::cli::SimulateRun> run;
    int scripts = 0;
    std::size_t launches = 0;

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

    void Launch() {
        run.reset();
        std::filesystem::remove_all(folder);
        const std::string save = kSaves[launches++ % kSaves.size()];
        if (!save.empty()) {
            bm::cli::SaveOptions import;
            import.common.dataDir = folder.string();
            import.importFile = std::string(BRIGHTMILL_SOURCE_ASSETS) + "/../tests/play/" + save;
            std::istringstream none;
            std::ostringstream out;
            std::ostringstream err;
            if (bm::cli::RunSaveImport(import, none, out, err) != 0) std::abort();
        }
        run = std::make_unique<bm::cli::SimulateRun>(folder.string(), 1'700'000'000, "en-US", log);
        if (!run->Launch()) std::abort();
        if (auto* cars = run->City().GetServices().Find<bm::VehicleManager>()) cars->SetCarsActive(false);
    }

    bm::cli::SimulateRun& Get() {
        if (!run || ++scripts % kScriptsPerLaunch == 0) Launch();
        return *run;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static City city;  // launching costs far more than a script
    bm::cli::SimulateRun& run = city.Get();
    double budget = kGameSecondsPerScript;
    std::istringstream script{WithFewDumps(fuzz::Text(data, size))};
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
