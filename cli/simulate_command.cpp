#include "cli/simulate_command.h"

#include "cli/play_script.h"
#include "cityview/city_scene.h"
#include "cityview/game_session.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "platform/data_folder_lock.h"
#include "platform/paths.h"
#include "platform/http_client.h"
#include "saving/save_load_manager.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string_view>

namespace bm::cli {

namespace {

// Beyond this a run is surely a typo (it would take hours of frames).
constexpr double kMaximumSeconds = 30.0 * 86'400.0;
// The loading scene gives up waiting for the store after this many frames.
constexpr int kMaximumLoadingFrames = 600;
// A replay draws the same chances every time.
// The screens of --device portrait and landscape: the reference phone held either way.
constexpr HeadlessScreen kPortraitScreen{1080, 1920};
constexpr HeadlessScreen kLandscapeScreen{1920, 1080};
constexpr std::int32_t kLargestScreenSide = 16384;

// "WIDTHxHEIGHT" in pixels, each side 1 to 16384.
std::optional<HeadlessScreen> ParseScreenSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    HeadlessScreen screen;
    const auto side = [](std::string_view digits, std::int32_t& value) {
        const char* last = digits.data() + digits.size();
        const auto [end, error] = std::from_chars(digits.data(), last, value);
        return !digits.empty() && error == std::errc() && end == last && value > 0 && value <= kLargestScreenSide;
    };
    if (!side(text.substr(0, cross), screen.width) || !side(text.substr(cross + 1), screen.height)) {
        return std::nullopt;
    }
    return screen;
}

// The device's offset from UTC at that moment, from the process's TZ.
std::int32_t UtcOffsetAt(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

// A replay's frame does not end while a request is outstanding (each is bounded by its own
// time-out), so its answer is drained at the start of the next frame on any machine.
void SettleRequests(HttpClient& http) {
    constexpr double kLongestTimeoutSeconds = 10.0;
    if (http.Outstanding() > 0) http.WaitUntilIdle(kLongestTimeoutSeconds + 1.0);
}

}  // namespace

std::optional<SimulateArguments> ParseSimulateArguments(const SimulateOptions& options, std::string& problem) {
    SimulateArguments arguments;
    if (options.now.empty()) {
        const SystemClock system;
        arguments.nowUnixSeconds = system.UnixSeconds();
    } else {
        const char* first = options.now.data();
        const char* last = first + options.now.size();
        const auto [end, error] = std::from_chars(first, last, arguments.nowUnixSeconds);
        if (error != std::errc() || end != last || arguments.nowUnixSeconds <= 0 ||
            !IsMomentInRange(arguments.nowUnixSeconds)) {
            problem = "--now must be a whole number of Unix seconds from 1 to " + std::to_string(kLatestUnixSeconds) +
                      " (the year 9999), not " + QuoteForMessage(options.now);
            return std::nullopt;
        }
    }
    if (options.device == "portrait") {
        arguments.screen = kPortraitScreen;
    } else if (options.device == "landscape") {
        arguments.screen = kLandscapeScreen;
    } else if (const auto screen = ParseScreenSize(options.device)) {
        arguments.screen = *screen;
    } else {
        problem = "--device must be portrait, landscape or WIDTHxHEIGHT in pixels, not \"" + options.device + "\"";
        return std::nullopt;
    }
    const char* first = options.seconds.data();
    const char* last = first + options.seconds.size();
    const auto [end, error] = std::from_chars(first, last, arguments.seconds);
    if (options.seconds.empty() || error != std::errc() || end != last || !std::isfinite(arguments.seconds) ||
        arguments.seconds < 0.0 || arguments.seconds > kMaximumSeconds) {
        problem = "--seconds must be a number of seconds from 0 to 2592000, not " + QuoteForMessage(options.seconds);
        return std::nullopt;
    }
    const char* seedFirst = options.seed.data();
    const char* seedLast = seedFirst + options.seed.size();
    const auto [seedEnd, seedError] = std::from_chars(seedFirst, seedLast, arguments.seed);
    if (options.seed.empty() || seedError != std::errc() || seedEnd != seedLast) {
        problem = "--seed must be a whole number from 0 to 18446744073709551615, not \"" + options.seed + "\"";
        return std::nullopt;
    }
    return arguments;
}

SimulateRun::SimulateRun(const std::string& dataDir, std::int64_t nowUnixSeconds, std::string culture, Log& log,
                         HeadlessScreen screen, std::uint64_t seed)
    : clock_(static_cast<double>(nowUnixSeconds), UtcOffsetAt(nowUnixSeconds)) {
    GameSessionOptions options;
    options.dataDir = dataDir;
    options.culture = std::move(culture);
    // No cloud copy: a replay must never push simulated progress to the player's other devices.
    options.cloudSync = false;
    options.log = &log;
    options.seed = seed;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    session_ = std::make_unique<GameSession>(clock_, std::move(options));
}

SimulateRun::~SimulateRun() = default;

bool SimulateRun::Launch() {
    // The loading scene (the store reports, the city is held at 0.9 and released), then the
    // city's start: the hub and plots, the persistence owner's load, what the load placed.
    const bool clean = session_->LaunchHeadless(kFrameSeconds, kMaximumLoadingFrames);
    SettleRequests(session_->Http());
    return clean;
}

void SimulateRun::RunSeconds(double seconds) {
    CityScene& scene = City();
    while (seconds > 1e-9) {
        const double frame = seconds < kFrameSeconds ? seconds : kFrameSeconds;
        scene.Frame(frame);
        SettleRequests(session_->Http());
        seconds -= frame;
    }
}

void SimulateRun::LoseFocus() { City().Persistence().Save(); }

CityScene& SimulateRun::City() {
    if (!session_->HasCity()) throw GameError("The city has not been launched");
    return session_->City();
}

std::string SimulateRun::CriticalErrorText() const {
    if (!session_->HasCity()) return {};
    return session_->City().Persistence().LoadFailure().value_or("");
}

int RunSimulate(const SimulateOptions& options) { return RunSimulate(options, std::cerr); }

int RunSimulate(const SimulateOptions& options, std::ostream& err) {
    std::string problem;
    const std::optional<SimulateArguments> arguments = ParseSimulateArguments(options, problem);
    if (!arguments) {
        err << "brightmill simulate: " << problem << "\n";
        return kSimulateBadArguments;
    }
    std::ifstream script;
    if (!options.scriptFile.empty()) {
        script.open(options.scriptFile);
        if (!script) {
            err << "brightmill simulate: cannot read the play script " << options.scriptFile << "\n";
            return kSimulateBadArguments;
        }
    }
    Log log(true, "");
    try {
        // Held for the whole run: the game or another tool on this save must not mix its changes in.
        const auto lock = LockDataFolderForTool(EnsureDirectory(DataDirectory(options.common.dataDir), "saves"),
                                                "brightmill simulate", options.wait);
        SimulateRun run(options.common.dataDir, arguments->nowUnixSeconds, options.common.culture, log,
                        arguments->screen, arguments->seed);
        const bool clean = run.Launch();
        // The link arrives once the load is done, as the desktop delivers one given at start.
        if (!options.link.empty() && clean) {
            run.Session().OpenLink(options.link);
            SettleRequests(run.Session().Http());
        }
        // A play script (--script) runs here, against the city as the load left it. One that
        // stops on a line ends the run without saving.
        if (script.is_open()) {
            PlayScript play(run.City(), [&run](double seconds) { run.RunSeconds(seconds); }, std::cout, err);
            if (const int code = play.Run(script); code != 0) return code;
        }
        run.RunSeconds(arguments->seconds);
        run.LoseFocus();
        if (!clean) {
            err << "Critical error: " << run.CriticalErrorText() << "\n";
            return kSimulateCriticalError;
        }
        return kSimulateCleanLoad;
    } catch (const std::exception& error) {
        err << "brightmill simulate: " << PlainMessage(error) << "\n";
        return kSimulateFailure;
    }
}

}  // namespace bm::cli
