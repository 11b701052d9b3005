#pragma once

#include "cli/cli.h"
#include "engine/clock.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace bm {
class CityScene;
class GameSession;
class Log;
}  // namespace bm

namespace bm::cli {

// Exit codes of "brightmill simulate".
inline constexpr int kSimulateCleanLoad = 0;
inline constexpr int kSimulateFailure = 1;  // the save could not be opened or written
inline constexpr int kSimulateBadArguments = 2;
inline constexpr int kSimulateCriticalError = 3;  // the load failed: the critical-error window opened
// A play script that stopped on a line exits with kPlayScriptFailed (4, cli/play_script.h).

// "brightmill simulate [--data-dir DIR] [--now UNIX_SECONDS] [--seconds S] [--script FILE]
// [--device portrait|landscape|WxH]": a headless launch of the data folder's save at that clock
// time on a screen of that shape, the play script (when given), S seconds of game time, a
// focus loss (save).
// The values are kept as typed so that bad ones give exit code 2 with a message.
struct SimulateOptions {
    CommonOptions common;
    std::string now;            // "" for the system clock's current time
    std::string seconds = "1";  // game time to run after the load
    std::string scriptFile;     // play script run after the load (cli/play_script.h); "" for none
    bool wait = false;          // --wait: wait while another Brightmill has the save, instead of refusing
    std::string device = "portrait";  // the headless screen: portrait, landscape or WIDTHxHEIGHT
    std::string seed = "1";           // the scene's random source, so a scripted spin repeats
    std::string link;                 // --link: a brightmill:// invitation link opened after the load
};

// The headless device's screen in pixels.
struct HeadlessScreen {
    std::int32_t width = 1080;
    std::int32_t height = 1920;
};

struct SimulateArguments {
    std::int64_t nowUnixSeconds = 0;
    double seconds = 1.0;
    HeadlessScreen screen;
    std::uint64_t seed = 1;
};

// The checked values, or none with the problem described.
std::optional<SimulateArguments> ParseSimulateArguments(const SimulateOptions& options, std::string& problem);

// One headless launch of a data folder through the game's own session (cityview/game_session.h),
// on a manual clock, without the cloud copy and with a fixed seed: the loading scene's store
// start and held activation, then the city scene whose persistence owner runs the whole load at
// its start. Time stands still except for the frames it is told to run.
class SimulateRun {
public:
    // An eighth of a second: sums of frames are exact, so game time ends where it should.
    static constexpr double kFrameSeconds = 0.125;

    // dataDir: the --data-dir override ("" for the player's own folders).
    // seed: the game's random source (a replay's default is 1, so runs repeat).
    SimulateRun(const std::string& dataDir, std::int64_t nowUnixSeconds, std::string culture, Log& log,
                HeadlessScreen screen = {}, std::uint64_t seed = 1);
    ~SimulateRun();
    SimulateRun(const SimulateRun&) = delete;
    SimulateRun& operator=(const SimulateRun&) = delete;

    // Starts the save store and the city. False when the load failed (critical error).
    bool Launch();
    // Runs frames of kFrameSeconds (the last one shorter) for this much game time.
    void RunSeconds(double seconds);
    // The focus loss that ends a session: the save. Throws when the store cannot write.
    void LoseFocus();

    CityScene& City();
    GameSession& Session() { return *session_; }
    ManualClock& GameClock() { return clock_; }
    // The critical-error window's text (message, line break, stack trace), "" after a clean load.
    std::string CriticalErrorText() const;

private:
    ManualClock clock_;
    std::unique_ptr<GameSession> session_;
};

int RunSimulate(const SimulateOptions& options);
int RunSimulate(const SimulateOptions& options, std::ostream& err);

}  // namespace bm::cli
