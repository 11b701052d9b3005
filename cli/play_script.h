#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace bm {
class CityScene;
struct InputState;
}

namespace bm::cli {

// Exit code of a play script that stopped on a line it could not carry out.
inline constexpr int kPlayScriptFailed = 4;

// A play script drives the city's interface as a player would, one command a line:
//
//   menu NAME                 taps the main-menu item with that element name (OpenBuildingList)
//   select ID                 taps the tile of that catalogue entry in the open construction
//                             panel, first turning to the page that holds it
//   tap PLOT_ID               taps the plot, or the building standing on it (refused while a
//                             window is open: the tap lands on the window)
//   click WINDOW/WIDGET       taps a widget by its window's object name and its own name (or a
//                             path of names); WINDOW "*" is the topmost open window that has
//                             such a widget, "dialog" the topmost open two-choice dialog
//   type WINDOW/WIDGET TEXT   types TEXT into an input field and ends the edit
//   point WINDOW/WIDGET X Y   taps a button at a place given as fractions of its size, x from
//                             its left edge and y from its top edge (0 to 1): the world map
//   slide WINDOW/WIDGET VALUE moves a slider to VALUE as a drag would (a value outside the
//                             slider's range, or a widget that is no slider, stops the script)
//   choose WINDOW/WIDGET INDEX  picks option INDEX (from 0) of a drop-down list
//   color WINDOW/WIDGET #RRGGBBAA  picks that colour in a colour picker ("#RRGGBB" is opaque)
//   key NAME SECONDS          holds a key (W A S D T H Z Escape Enter F11, 0 to 9) for that long
//   hold SECONDS              holds the pointer (the first mouse button) down for that long
//   night on|off              the operating system's night mode as the city sees it from now
//                             on (at start BRIGHTMILL_COLOR_SCHEME, else off)
//   appearance                prints the look as one JSON object: the chosen theme, darkMode,
//                             both accents and the ten style slots as "#RRGGBBAA"
//   wait SECONDS              runs that much game time, in frames
//   dump                      prints the open windows with their widgets as JSON (indented;
//                             the dumps of a script follow each other on stdout), whether
//                             the welcome pages run and the tutorial's step (null when none)
//
// Blank lines and lines starting with "#" are skipped. Every other command then runs one frame,
// so what it opened comes up before the next line. A tap on a widget that cannot be used now is
// noted on `err` and the script goes on; an unknown command or a widget, window, plot or entry
// that is not there stops it.
class PlayScript {
public:
    // Seconds of game time one command's frame takes.
    static constexpr double kFrameSeconds = 0.125;
    // The longest wait one line may ask for.
    static constexpr double kMaximumWait = 86'400.0;

    // runSeconds runs that much game time on the city (frames of the caller's length).
    PlayScript(CityScene& city, std::function<void(double)> runSeconds, std::ostream& out, std::ostream& err);
    ~PlayScript();
    PlayScript(const PlayScript&) = delete;
    PlayScript& operator=(const PlayScript&) = delete;

    // Runs every line; 0, or kPlayScriptFailed after writing "line N: ..." to err.
    int Run(std::istream& script);
    // One line (without its line feed); throws PlayScriptError when it cannot be carried out.
    void RunLine(const std::string& line);

private:
    void Menu(const std::string& name);
    void Select(const std::string& entryId);
    void Tap(const std::string& plotId);
    void Click(const std::string& target);
    void Type(const std::string& arguments);
    void Point(const std::string& arguments);
    void Slide(const std::string& arguments);
    void Wait(const std::string& seconds);
    void Choose(const std::string& arguments);
    void PickColor(const std::string& arguments);
    void HoldKey(const std::string& arguments);
    void HoldPointer(const std::string& seconds);
    void HoldFor(double seconds);
    void Night(const std::string& state);
    void Appearance();
    // The input the city reads: its own, else one of the script's, registered at first use.
    InputState& Input();
    void Dump();
    // One line of JSON: the cars, their statuses and each junction's queue, inside list and red group.
    void Traffic();

    CityScene& city_;
    std::function<void(double)> runSeconds_;
    std::ostream& out_;
    std::ostream& err_;
    int lineNumber_ = 0;
    std::unique_ptr<InputState> input_;
};

}  // namespace bm::cli
