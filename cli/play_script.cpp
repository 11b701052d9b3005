/*
 * Plays a text script against a running city, one command per line, in place of a player. Run
 * reads and counts the lines, RunLine picks the handler, and the handler looks up its widget, plot
 * or service, acts on it and lets game time pass through runSeconds_. Problems in the script are
 * thrown and end the run with the line number, while a control that is found but not usable only
 * leaves a note on the error stream. Key and pointer commands work through an InputState shared
 * with the city, which the script supplies itself if the city has none.
 */
#include "cli/play_script.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "cityview/traffic/vehicle_manager.h"
#include "engine/game_error.h"
#include "economy/building_behavior.h"
#include "economy/building_prefab_properties.h"
#include "ui/building_item.h"
#include "ui/building_list.h"
#include "ui/building_list_pages.h"
#include "ui/building_list_view_behavior.h"
#include "ui/city_interface.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "platform/input.h"
#include "platform/night_mode.h"
#include "ui/tutorial_manager.h"
#include "ui/user_interface_manager.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/ui_driver.h"
#include "ui/welcome_screen_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace bm::cli {

namespace {

class PlayScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Being noreturn lets functions that must return a reference, such as Resolve, end in a call to
// it.
[[noreturn]] void Fail(const std::string& problem) {
    throw PlayScriptError(problem);
}

// The carriage return is stripped as well, because getline leaves it on lines that end in CR LF.
// The result points into the given text, so that text must outlive it; blank text gives an empty
// view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A slider's end as the script's error names it: "100", "0.5".
std::string FormatSliderBound(float value) {
    // %g writes six significant digits at most, so even a float with sign and exponent, such as
    // -1.17549e-38, fits the buffer easily.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// "WINDOW/WIDGET" (the widget may itself be a path of names).
struct WidgetTarget {
    std::string window;
    std::string widget;
};

// Splits at the first slash only: "shop/list/buy" gives window "shop" and widget "list/buy". A
// text with no slash, nothing before the first one or nothing at all after it is refused.
WidgetTarget SplitTarget(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == text.size()) {
        Fail("expected WINDOW/WIDGET, not " + QuoteForMessage(text));
    }
    return {std::string(text.substr(0, slash)), std::string(text.substr(slash + 1))};
}

// The widget at a path of names below the window, each found depth first below the previous.
ui::Widget* FindIn(const Node& window, std::string_view path) {
    const Node* node = &window;
    std::size_t start = 0;
    // For "list/buy" the first round looks up characters 0 to 4 and the second 5 to 8; start then
    // becomes 9, past the size of 8, and the loop ends. There is no way back: if "buy" is not
    // below the node found for "list", the result is null even when another "list" has one.
    while (node != nullptr && start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        node = node->FindDescendant(path.substr(start, end - start));
        start = end + 1;
    }
    return node == nullptr ? nullptr : ui::WidgetOf(*node);
}

bool IsDialog(const Node& window) {
    return window.GetBehavior<ui::TwoChoiceDialogBehavior>() != nullptr;
}

// The widget a target names: topmost windows first, open ones before the rest.
ui::Widget& Resolve(const ui::UiDriver& driver, const WidgetTarget& target) {
    const bool anyWindow = target.window == "*";
    const bool dialog = target.window == "dialog";
    // "*" and "dialog" are reserved words, so a window that is really named "dialog" is not
    // matched by that name.
    const auto matches = [&](const Node& window) {
        if (anyWindow) return true;
        if (dialog) return IsDialog(window);
        return window.Name() == target.window;
    };
    bool windowSeen = false;
    // A named window is looked for among the open ones first and then among all of them, so a
    // widget in a closed window can still be returned. The handlers therefore have to deal with
    // widgets that are not usable.
    for (const std::vector<Node*>& windows : {driver.OpenWindows(), driver.Windows()}) {
        // The topmost window is last in the list, hence the reverse walk. If it matches but lacks
        // the widget, the search goes on to the windows beneath it.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            if (!matches(**it)) continue;
            windowSeen = true;
            if (ui::Widget* widget = FindIn(**it, target.widget)) return *widget;
        }
        // Only open windows count for "*" and "dialog".
        if (anyWindow || dialog) break;
    }
    if (anyWindow) Fail("no open window has a widget " + target.widget);
    if (dialog)
        Fail(windowSeen ? "the two-choice dialog has no widget " + target.widget : "no two-choice dialog is open");
    if (!windowSeen) Fail("no window " + target.window);
    Fail("no widget " + target.widget + " in window " + target.window);
}

// "NAME VALUE": the two words of a command that needs both.
std::pair<std::string, std::string> TargetAndValue(const char* command, const std::string& arguments) {
    std::istringstream words(arguments);
    std::string target;
    std::string value;
    std::string extra;
    // The words are split at white space, so neither of them can contain a blank. A third word is
    // read only to notice that there is one too many.
    words >> target >> value >> extra;
    if (target.empty() || value.empty() || !extra.empty()) {
        Fail(std::string(command) + " needs two arguments, not " + QuoteForMessage(arguments));
    }
    return {target, value};
}

// Seconds from 0 (above 0 when `positive`) to a day.
double ParseSeconds(const char* command, const std::string& text, bool positive) {
    double value = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars also accepts "inf" and "nan", and NaN would slip through the comparisons that
    // follow, so finiteness is tested on its own. Comparing end with last refuses trailing text
    // such as "1.5s".
    if (error != std::errc() || end != last || !std::isfinite(value) || value < 0.0 || (positive && value == 0.0) ||
        value > PlayScript::kMaximumWait) {
        Fail(std::string(command) + " needs a number of seconds " + (positive ? "above 0" : "from 0") +
             " to 86400, not " + QuoteForMessage(text));
    }
    return value;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because std::tolower is undefined for negative char values other
        // than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

std::string InputKeyName(InputKey key) {
    // The names stand in the order of InputKey and are picked by its value, so a change to the
    // enum has to be made here too. Values past the table are taken as digits: Digit0 plus 7 gives
    // "7".
    constexpr std::string_view kNames[] = {"W", "A", "S", "D", "T", "H", "Escape", "Enter", "F11", "Z"};
    const auto index = static_cast<std::size_t>(key);
    if (index < std::size(kNames)) return std::string(kNames[index]);
    // The number row.
    return std::to_string(index - static_cast<std::size_t>(InputKey::Digit0));
}

}  // namespace

// The streams are held by reference, and the destructor still uses the city's services, so all of
// them must outlive this object.
PlayScript::PlayScript(CityScene& city, std::function<void(double)> runSeconds, std::ostream& out, std::ostream& err)
    : city_(city), runSeconds_(std::move(runSeconds)), out_(out), err_(err) {}

PlayScript::~PlayScript() {
    // The services hold a bare pointer to this state, which would dangle once input_ is destroyed.
    // Nothing is unregistered when the city had its own InputState, since input_ is then empty.
    if (input_) city_.GetServices().Unregister<InputState>(input_.get());
}

// Stops at the first line that throws; what earlier lines did to the city stays done. The count
// restarts with each call.
int PlayScript::Run(std::istream& script) {
    std::string line;
    lineNumber_ = 0;
    while (std::getline(script, line)) {
        // Counted before the line is run, blank lines and remarks included, so the number in a
        // message matches the one in an editor.
        ++lineNumber_;
        try {
            RunLine(line);
        } catch (const std::exception& error) {
            // Script lines are outside text: shown cut and escaped, never raw.
            err_ << "line " << lineNumber_ << ": " << EscapeForMessage(error.what(), 200) << "\n";
            return kPlayScriptFailed;
        }
    }
    return 0;
}

void PlayScript::RunLine(const std::string& text) {
    const std::string_view line = Trim(text);
    // Only a "#" at the start makes a remark; later in a line it belongs to the arguments, as in a
    // colour code.
    if (line.empty() || line.front() == '#') return;
    const auto space = line.find_first_of(" \t");
    const std::string_view command = line.substr(0, space);
    // Blanks around the arguments are dropped but those inside are kept: "tap   plot1 " gives
    // "plot1", and a text to type keeps the gaps between its words.
    const std::string arguments(space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space + 1)));
    const auto needsArgument = [&] {
        if (arguments.empty()) Fail(std::string(command) + " needs an argument");
    };
    // Returns without the closing frame below, so exactly the requested time passes.
    if (command == "wait") {
        needsArgument();
        Wait(arguments);
        return;
    }
    // The three reports return before the closing frame too: printing the state does not move the
    // game on.
    if (command == "dump") {
        Dump();
        return;
    }
    if (command == "traffic") {
        Traffic();
        return;
    }
    if (command == "appearance") {
        Appearance();
        return;
    }
    // These run their own frames.
    if (command == "key") {
        needsArgument();
        HoldKey(arguments);
        return;
    }
    if (command == "hold") {
        needsArgument();
        HoldPointer(arguments);
        return;
    }
    // The commands from here on act at once and share the single frame at the end.
    if (command == "menu") {
        needsArgument();
        Menu(arguments);
    } else if (command == "select") {
        needsArgument();
        Select(arguments);
    } else if (command == "tap") {
        needsArgument();
        Tap(arguments);
    } else if (command == "click") {
        needsArgument();
        Click(arguments);
    } else if (command == "type") {
        needsArgument();
        Type(arguments);
    } else if (command == "point") {
        needsArgument();
        Point(arguments);
    } else if (command == "slide") {
        needsArgument();
        Slide(arguments);
    } else if (command == "choose") {
        needsArgument();
        Choose(arguments);
    } else if (command == "color") {
        needsArgument();
        PickColor(arguments);
    } else if (command == "night") {
        needsArgument();
        Night(arguments);
    } else {
        Fail("unknown command " + QuoteForMessage(command));
    }
    // Gives the city a frame to react before the next line. It also runs after a command whose
    // control was not usable, because those handlers return normally; after Fail it is skipped.
    runSeconds_(kFrameSeconds);
}

void PlayScript::Menu(const std::string& name) {
    const ui::CityInterface& interface = city_.Hub().Interface();
    ui::Menu* menu = interface.GetMenu();
    // A missing menu, item or button each leaves a null pointer, so one test covers all three.
    Node* item = menu == nullptr ? nullptr : menu->GetNode().FindChild(name);
    auto* button = item == nullptr ? nullptr : item->GetBehavior<ui::Button>();
    if (button == nullptr) Fail("no main-menu item " + name);
    if (!button->Click()) err_ << "line " << lineNumber_ << ": the main-menu item " << name << " is not usable\n";
}

void PlayScript::Select(const std::string& entryId) {
    ui::CityInterface& interface = city_.Hub().Interface();
    ui::BuildingListViewBehavior& panel = interface.FindBuildingListView();
    // The script has to open the panel itself beforehand; this command does not do it.
    if (!panel.isOpen) Fail("the construction panel is not open");
    const BuildingPrefabProperties* entry = city_.Hub().Catalogue().Find(entryId);
    if (entry == nullptr) Fail("no catalogue entry " + entryId);
    ui::BuildingList* list = panel.CurrentList();
    // If the list on show already has the entry, no page is changed and its tile is clicked
    // straight away.
    if (list == nullptr || list->FindItem(entryId) == nullptr) {
        // As the player would: back to the overview, then the page that holds the entry.
        ui::BuidingScrollContentManager* pages = panel.Pages();
        // With no current list there is nothing to go back from, and the shown page is used as it
        // is.
        if (list != nullptr) {
            if (Node* back = list->GetNode().FindDescendant("buttonBack")) {
                if (auto* button = back->GetBehavior<ui::Button>()) button->Click();
            }
        }
        // Asked for only after the back click, since that click changes which page is shown.
        Node* overview = pages == nullptr ? nullptr : pages->ShownPageNode();
        Node* pageButton =
            overview == nullptr
                ? nullptr
                : overview->FindDescendant("buttonContent" + std::to_string(ui::ConstructionPageOf(*entry)));
        // The page number of the entry is part of the button's name, so page 3 is reached through
        // "buttonContent3". If the button is missing nothing happens here, and the lookup further
        // down reports the missing tile.
        if (auto* button = pageButton == nullptr ? nullptr : pageButton->GetBehavior<ui::Button>()) button->Click();
        // The page click changes the current list, so the pointer from before must not be used any
        // longer.
        list = panel.CurrentList();
    }
    ui::BuildingItem* item = list == nullptr ? nullptr : list->FindItem(entryId);
    if (item == nullptr) Fail("the construction panel has no tile for " + entryId);
    auto* tile = item->GetNode().GetBehavior<ui::Button>();
    if (tile == nullptr || !tile->Click())
        err_ << "line " << lineNumber_ << ": the tile " << entryId << " is not usable\n";
}

void PlayScript::Tap(const std::string& plotId) {
    CityViewManager& hub = city_.Hub();
    PlotBehavior* plot = hub.GetPlotById(plotId);
    if (plot == nullptr) Fail("no plot " + plotId);
    // An open window would catch a player's tap, so the plot gets nothing and the script carries
    // on after the note.
    if (hub.Interface().Windows().WindowOpened()) {
        err_ << "line " << lineNumber_ << ": the tap on " << plotId << " lands on an open window\n";
        return;
    }
    // A plot that has a building passes the tap to the building; only an empty plot is selected
    // itself.
    if (plot->buildingBehavior != nullptr) {
        plot->buildingBehavior->OnSelected();
    } else {
        plot->OnSelected();
    }
}

void PlayScript::Click(const std::string& target) {
    const ui::UiDriver driver(city_.Hub().Interface().Canvas());
    ui::Widget& widget = Resolve(driver, SplitTarget(target));
    bool used = false;
    // The casts are unchecked and rely on Kind() naming the widget's real class, so each case may
    // cast to its own type only.
    switch (widget.Kind()) {
        case ui::WidgetKind::Button:
            used = static_cast<ui::Button&>(widget).Click();
            break;
        case ui::WidgetKind::Toggle:
            used = static_cast<ui::Toggle&>(widget).Click();
            break;
        default:
            Fail("cannot click the " + std::string(ui::WidgetKindName(widget.Kind())) + " " + target);
    }
    if (!used) err_ << "line " << lineNumber_ << ": " << target << " is not usable\n";
}

void PlayScript::Type(const std::string& arguments) {
    // Only the first space separates, so "type shop/name Old Mill" types "Old Mill". With no space
    // at all the text is empty, and the empty text is what gets typed.
    const auto space = arguments.find(' ');
    const std::string target = arguments.substr(0, space);
    const std::string text = space == std::string::npos ? std::string() : arguments.substr(space + 1);
    const ui::UiDriver driver(city_.Hub().Interface().Canvas());
    ui::Widget& widget = Resolve(driver, SplitTarget(target));
    if (widget.Kind() != ui::WidgetKind::InputField) {
        Fail("cannot type into the " + std::string(ui::WidgetKindName(widget.Kind())) + " " + target);
    }
    auto& input = static_cast<ui::InputField&>(widget);
    if (!input.Type(text)) {
        err_ << "line " << lineNumber_ << ": " << target << " is not usable\n";
        return;
    }
    // Reached only when the field took the text; a refused field is left without ending an edit.
    input.EndEdit();
}

void PlayScript::Point(const std::string& arguments) {
    std::istringstream words(arguments);
    std::string target;
    std::string xText;
    std::string yText;
    std::string extra;
    words >> target >> xText >> yText >> extra;
    // Accepts 0 and 1 themselves. A word missing from the line arrives here as empty text and is
    // refused, so too few arguments need no test of their own.
    const auto fraction = [](const std::string& text, float& value) {
        const char* first = text.data();
        const char* last = first + text.size();
        const auto [end, error] = std::from_chars(first, last, value);
        return !text.empty() && error == std::errc() && end == last && std::isfinite(value) && value >= 0.0f &&
               value <= 1.0f;
    };
    float x = 0.0f;
    float y = 0.0f;
    if (!extra.empty() || !fraction(xText, x) || !fraction(yText, y)) {
        Fail("point needs WINDOW/WIDGET and two fractions from 0 to 1, not \"" + arguments + "\"");
    }
    const ui::UiDriver driver(city_.Hub().Interface().Canvas());
    ui::Widget& widget = Resolve(driver, SplitTarget(target));
    if (widget.Kind() != ui::WidgetKind::Button) {
        Fail("cannot point at the " + std::string(ui::WidgetKindName(widget.Kind())) + " " + target);
    }
    auto& button = static_cast<ui::Button&>(widget);
    // Fractions as the player sees the widget: x from its left edge, y from its top edge.
    button.pressPoint = {x, 1.0f - y};
    if (!button.Click()) err_ << "line " << lineNumber_ << ": " << target << " is not usable\n";
}

void PlayScript::Slide(const std::string& arguments) {
    const auto space = arguments.find(' ');
    if (space == std::string::npos) Fail("slide needs a widget and a value");
    const std::string target = arguments.substr(0, space);
    const std::string text(Trim(arguments.substr(space + 1)));
    const ui::UiDriver driver(city_.Hub().Interface().Canvas());
    ui::Widget& widget = Resolve(driver, SplitTarget(target));
    if (widget.Kind() != ui::WidgetKind::Slider) {
        Fail("cannot slide the " + std::string(ui::WidgetKindName(widget.Kind())) + " " + target);
    }
    auto& slider = static_cast<ui::Slider&>(widget);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both ends of the slider's range are allowed. This comes before the test for usability, so a
    // value out of range ends the script even when the slider could not be moved.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < slider.minValue ||
        value > slider.maxValue) {
        Fail("the slider " + target + " goes from " + FormatSliderBound(slider.minValue) + " to " +
             FormatSliderBound(slider.maxValue) + ", not \"" + text + "\"");
    }
    // SetValue is called directly rather than through a click, so whether a player could use the
    // slider has to be asked here. The dropdown and the colour picker below do the same.
    if (!slider.Usable()) {
        err_ << "line " << lineNumber_ << ": " << target << " is not usable\n";
        return;
    }
    slider.SetValue(value);
}

void PlayScript::Wait(const std::string& seconds) {
    // Zero is allowed here, unlike for the commands that hold something down.
    runSeconds_(ParseSeconds("wait", seconds, false));
}

void PlayScript::Choose(const std::string& arguments) {
    const auto [target, text] = TargetAndValue("choose", arguments);
    const ui::UiDriver driver(city_.Hub().Interface().Canvas());
    ui::Widget& widget = Resolve(driver, SplitTarget(target));
    if (widget.Kind() != ui::WidgetKind::Dropdown) {
        Fail("cannot choose in the " + std::string(ui::WidgetKindName(widget.Kind())) + " " + target);
    }
    auto& dropdown = static_cast<ui::Dropdown&>(widget);
    // Options count from 0, so a list of three takes 0, 1 and 2. The number must fill the whole
    // word: "1.5" or "2x" is refused.
    std::int32_t index = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc() || end != text.data() + text.size() || index < 0 ||
        static_cast<std::size_t>(index) >= dropdown.options.size()) {
        // The size is cast before 1 is taken off, because the unsigned subtraction would wrap to a
        // huge number for an empty list.
        Fail("the list " + target + " has options 0 to " + std::to_string(static_cast<int>(dropdown.options.size()) - 1) +
             ", not " + QuoteForMessage(text));
    }
    if (!dropdown.Usable()) {
        err_ << "line " << lineNumber_ << ": " << target << " is not usable\n";
        return;
    }
    dropdown.SetValue(index);
}

void PlayScript::PickColor(const std::string& arguments) {
    const auto [target, text] = TargetAndValue("color", arguments);
    // The colour is parsed before the widget is looked up, so a bad code is the problem reported
    // when both are wrong.
    const std::optional<ui::Color> color = ui::ParseColorCode(text);
    if (!color) Fail("color needs #RRGGBBAA or #RRGGBB, not " + QuoteForMessage(text));
    const ui::UiDriver driver(city_.Hub().Interface().Canvas());
    ui::Widget& widget = Resolve(driver, SplitTarget(target));
    if (widget.Kind() != ui::WidgetKind::ColorPicker) {
        Fail("cannot pick a colour in the " + std::string(ui::WidgetKindName(widget.Kind())) + " " + target);
    }
    auto& picker = static_cast<ui::ColorPicker&>(widget);
    if (!picker.Usable()) {
        err_ << "line " << lineNumber_ << ": " << target << " is not usable\n";
        return;
    }
    picker.SetColor(*color);
}

// "key w 2" runs two seconds with the key down and then one frame with it up. The name is matched
// without regard to case against each key's name, digits included.
void PlayScript::HoldKey(const std::string& arguments) {
    const auto [name, text] = TargetAndValue("key", arguments);
    const double seconds = ParseSeconds("key", text, true);
    std::optional<InputKey> key;
    for (int i = 0; i < static_cast<int>(InputKey::Count); ++i) {
        if (SameName(name, InputKeyName(static_cast<InputKey>(i)))) key = static_cast<InputKey>(i);
    }
    if (!key) Fail("no key " + QuoteForMessage(name) + " (W A S D T H Z Escape Enter F11 0-9)");
    InputState& input = Input();
    const auto index = static_cast<std::size_t>(*key);
    // Held stays true for the whole time, while went-down marks the press itself and is meant for
    // one frame.
    input.keyHeld[index] = true;
    input.keyWentDown[index] = true;
    HoldFor(seconds);
    input.keyHeld[index] = false;
    // This frame lets the city see that the key is up before the next command; without it, two
    // presses in a row would run together.
    runSeconds_(kFrameSeconds);
}

// Works like HoldKey for the first mouse button, but a release has a flag of its own, which also
// has to be shown for one frame.
void PlayScript::HoldPointer(const std::string& text) {
    const double seconds = ParseSeconds("hold", text, true);
    InputState& input = Input();
    input.mouseHeld[0] = true;
    input.mouseWentDown[0] = true;
    HoldFor(seconds);
    input.mouseHeld[0] = false;
    input.mouseWentUp[0] = true;
    runSeconds_(kFrameSeconds);
    // Ends the frame that carried the release, so that the next command does not start with it
    // still marked as new.
    input.EndFrame();
}

void PlayScript::HoldFor(double seconds) {
    // The press is news in the first frame only.
    const double first = std::min(seconds, kFrameSeconds);
    runSeconds_(first);
    Input().EndFrame();
    if (seconds > first) runSeconds_(seconds - first);
}

void PlayScript::Night(const std::string& state) {
    if (state != "on" && state != "off") Fail("night needs on or off, not " + QuoteForMessage(state));
    // Only a FixedNightMode can be switched. The cast gives null for another kind of night mode
    // and also when none is registered, so both end in the same failure.
    auto* night = dynamic_cast<FixedNightMode*>(city_.GetServices().Find<NightMode>());
    if (night == nullptr) Fail("the city asks the desktop for its night mode");
    night->Set(state == "on");
}

void PlayScript::Appearance() {
    const auto* look = ui::UserInterfaceManager::FindUserInterfaceManager(city_);
    if (look == nullptr) Fail("the city has no interface manager");
    // Picked by the numeric value of the selected theme, so the order must follow that enum.
    constexpr const char* kThemes[] = {"WhiteMode", "DarkMode", "AutomaticMode"};
    nlohmann::ordered_json shown;
    shown["selectedTheme"] = kThemes[static_cast<int>(look->SelectedTheme())];
    shown["darkMode"] = look->darkMode;
    shown["accentColorWhite"] = ui::ColorCode(look->accentColorWhite);
    shown["accentColorDark"] = ui::ColorCode(look->accentColorDark);
    shown["windowBackground"] = ui::ColorCode(look->windowBackground);
    shown["buttonBackground"] = ui::ColorCode(look->buttonBackground);
    shown["buttonForeground"] = ui::ColorCode(look->buttonForeground);
    shown["textEdit"] = ui::ColorCode(look->textEdit);
    shown["accentColorMaterial"] = ui::ColorCode(look->accentColorMaterial);
    shown["accentColorForegroundMaterial"] = ui::ColorCode(look->accentColorForegroundMaterial);
    // Of each gradient only the top left colour is reported.
    shown["headerGradient"] = ui::ColorCode(look->headerGradient.topLeft);
    shown["textBodyGradient"] = ui::ColorCode(look->textBodyGradient.topLeft);
    shown["buttonTextGradient"] = ui::ColorCode(look->buttonTextGradient.topLeft);
    shown["accentColorTextGradient"] = ui::ColorCode(look->accentColorTextGradient.topLeft);
    // Written as a single line with the keys in the order they were added. Flushing lets a program
    // reading the output see the report while the script is still running.
    out_ << nlohmann::ordered_json{{"appearance", shown}}.dump() << "\n";
    out_.flush();
}

// Uses the city's registered state when there is one. Otherwise it makes one, keeps ownership in
// input_ and registers it, so that later calls find the same object and the flags set by one step
// are seen by the next.
InputState& PlayScript::Input() {
    if (auto* own = city_.GetServices().Find<InputState>()) return *own;
    input_ = std::make_unique<InputState>();
    city_.GetServices().Register<InputState>(input_.get());
    return *input_;
}

void PlayScript::Traffic() {
    // Starting from zeros keeps the shape of the report the same when the city has no vehicle
    // manager.
    nlohmann::json traffic = {{"cars", 0}, {"GO", 0}, {"STOP", 0}, {"SLOW_DOWN", 0}, {"intersections", nlohmann::json::array()}};
    if (auto* vehicles = city_.GetServices().Find<VehicleManager>()) {
        traffic["cars"] = vehicles->AllCarsInScene().size();
        for (const TrafficSimulation::VehicleAI* car : vehicles->AllCarsInScene()) {
            // Picked by the numeric value of the car's status, so the order must follow that enum.
            // Each car adds to one counter, so the three add up to "cars".
            constexpr const char* kStatus[] = {"GO", "STOP", "SLOW_DOWN"};
            auto& count = traffic[kStatus[static_cast<int>(car->vehicleStatus)]];
            count = count.get<int>() + 1;
        }
        for (const TrafficSimulation::Intersection& junction : vehicles->Network().intersections) {
            traffic["intersections"].push_back({{"id", junction.id},
                                                {"queue", junction.vehiclesQueue.size()},
                                                {"inside", junction.vehiclesInIntersection.size()},
                                                {"red", junction.currentRedLightsGroup}});
        }
    }
    out_ << nlohmann::json{{"traffic", traffic}}.dump() << "\n";
    out_.flush();
}

void PlayScript::Dump() {
    const ui::UiDriver driver(city_.Hub().Interface().Canvas());
    // Room for the three keys first: growing an ordered object copies its values, here every
    // open window's tree.
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    dump.get_ref<nlohmann::ordered_json::object_t&>().reserve(3);
    // The index gives a reference into the temporary document, so without std::move the whole tree
    // of windows would be copied.
    dump["windows"] = std::move(driver.DumpOpenWindowsJson()["windows"]);
    const auto* welcome = ui::WelcomeScreenManager::FindWelcomeManager(city_);
    dump["welcomeScreenRunning"] = welcome != nullptr && welcome->WelcomeScreenRunning();
    const auto* tutorial = ui::TutorialManager::FindTutorialManager(city_);
    // No tutorial manager and a manager without a current step both give an empty step, which is
    // written as null below.
    const auto step = tutorial == nullptr ? std::nullopt : tutorial->CurrentStep();
    dump["tutorialStep"] = step ? nlohmann::ordered_json(std::string(ui::StepName(*step))) : nlohmann::ordered_json();
    // Unlike the one-line reports, this one is indented by one space per level and spans many
    // lines.
    out_ << dump.dump(1) << "\n";
    out_.flush();
}

}  // namespace bm::cli
