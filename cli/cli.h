#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bm::cli {

// The exit codes every subcommand shares (listed with the special ones in --help and README).
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;   // the work failed
inline constexpr int kExitBadUsage = 2;  // the command line was wrong

// Options every command understands.
struct CommonOptions {
    std::string dataDir;  // --data-dir: every store lives here instead of the XDG folders
    std::string culture;  // --culture: BCP 47 tag forcing culture and language
    std::string assets;   // --assets: the game's asset folder (settled early, see asset_folder.h)
};

// What the desktop program needs when no subcommand is given.
struct PlayOptions {
    CommonOptions common;
    std::string screenshotFile;   // --screenshot FILE
    double screenshotAfter = 3.0; // --after SECONDS
    int benchFrames = 0;          // --bench-frames N: time N frames, print JSON, exit
    std::string clickPlot;        // --click-plot NAME: tap that plot once the city shows
    int benchWindows = 0;         // --bench-windows N: open N building windows for the benchmark
    bool benchPan = false;        // --bench-pan: the camera pans in a circle while frames are timed
    int benchCars = 0;            // --bench-cars N: N cars spread over the streets before frames are timed
    bool printWindows = false;    // --print-windows: list the open windows when the program ends
    std::vector<std::string> taps;  // --tap WINDOW/WIDGET...: press these one after another
    std::string eventsFile;       // --events FILE: synthetic SDL events for tests of the program
    std::string windowSize;       // --window WxH: this window size, neither read nor stored
    std::string startState;       // --start-state unfocused|minimised: as a window manager leaves it
    double measureSeconds = 0.0;  // --measure-idle S: print the process's CPU time over S seconds
    std::string link;             // LINK: a brightmill:// invitation link the desktop hands over
    // The whole command line after the program name: a second start hands it to the game
    // already running on the data folder.
    std::vector<std::string> arguments;
};

// Parses the command line. When a subcommand (or --help / --version) is given it runs and
// its exit code is returned; otherwise play is filled and nothing is returned.
std::optional<int> Run(int argc, char** argv, PlayOptions& play);

}  // namespace bm::cli
