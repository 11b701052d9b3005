/*
 * Reads a script into steps_ and, as the city's clock passes each step's time, pushes the matching
 * SDL events or prints a line of state. Load appends steps in file order, Frame walks them once
 * through next_, and Run acts on the verb. Targets are looked up when a step runs, so a window
 * opened by an earlier step can be named. A press leaves its position in pressAt_ and pointer_ for
 * the moves and the release that follow.
 */
#include "app/synthetic_events.h"

#include "app/city_view.h"
#include "app/scripted_taps.h"
#include "cityview/city_camera_behavior.h"
#include "engine/node.h"
#include "ui/main_menu.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace bm::app {
namespace {

void PushMotion(Vec2 at, std::uint32_t windowId) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    // SDL's motion events carry whole coordinates; the cast cuts 100.7 to 100.
    event.motion.x = static_cast<Sint32>(at.x);
    event.motion.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&event);
}

void PushButton(bool down, Vec2 at, std::uint32_t windowId) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // SDL counts clicks only for real button input, so a pushed event has to say itself that it is
    // a single click.
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&event);
}

void PushKey(const std::string& name, std::uint32_t windowId) {
    // An unknown name gives SDL_SCANCODE_UNKNOWN, and the two events are pushed with that code.
    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    for (bool down : {true, false}) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = windowId;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&event);
    }
}

}  // namespace

bool SyntheticEvents::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        // Counts blank and comment lines too, so the number in a message is the line's place in
        // the file.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Step step;
        if (!(words >> step.at >> step.verb)) {
            error = path + ":" + std::to_string(number) + ": expected SECONDS VERB";
            return false;
        }
        if (step.verb == "move") {
            words >> step.move.x >> step.move.y;
        } else {
            // Takes the rest of the line, not one word, because names such as "plot:Plot (9)"
            // contain blanks.
            std::getline(words >> std::ws, step.argument);
        }
        const bool known = step.verb == "click" || step.verb == "press" || step.verb == "move" ||
                           step.verb == "release" || step.verb == "key" || step.verb == "print" ||
                           step.verb == "wheel";
        if (!known || words.bad()) {
            error = path + ":" + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        steps_.push_back(step);
    }
    return true;
}

void SyntheticEvents::Frame(double secondsSinceCity, const CityView& city, Vec2 pixelSize, float pixelScale,
                            float pixelsPerUnit, std::uint32_t windowId) {
    // Stops at the first step that is not due, so the script has to be in order of time: a step at
    // 1.0 written after one at 5.0 waits for 5.0. After a long frame several steps run in one
    // call.
    while (next_ < steps_.size() && steps_[next_].at <= secondsSinceCity) {
        Run(steps_[next_++], city, pixelSize, pixelScale, pixelsPerUnit, windowId, secondsSinceCity);
    }
}

void SyntheticEvents::Run(const Step& step, const CityView& city, Vec2 pixelSize, float pixelScale,
                          float pixelsPerUnit, std::uint32_t windowId, double now) {
    // Both lookups give pixels from the bottom-left, while SDL wants points from the top-left. At
    // scale 2 in a window 1600 pixels high, (400, 1200) becomes (200, 200). Without a result the
    // step is reported and dropped.
    const auto target = [&]() -> std::optional<Vec2> {
        constexpr std::string_view kPlot = "plot:";
        std::optional<Vec2> pixels = step.argument.rfind(kPlot, 0) == 0
                                         ? city.PlotScreenPoint(step.argument.substr(kPlot.size()), pixelSize)
                                         : WidgetScreenPoint(step.argument, city, pixelSize, pixelsPerUnit);
        if (!pixels) {
            std::fprintf(stderr, "brightmill: --events: %s is not on screen\n", step.argument.c_str());
            return std::nullopt;
        }
        // Window coordinates: points from the top-left corner.
        return Vec2{pixels->x / pixelScale, (pixelSize.y - pixels->y) / pixelScale};
    };
    if (step.verb == "click" || step.verb == "press") {
        const std::optional<Vec2> at = target();
        if (!at) return;
        // Both are set, so a release without a move comes up where the button went down.
        pressAt_ = pointer_ = *at;
        // The motion goes first, so the pointer is already over the target when the button event
        // is handled.
        PushMotion(*at, windowId);
        PushButton(true, *at, windowId);
        if (step.verb == "click") PushButton(false, *at, windowId);
    } else if (step.verb == "move") {
        // Measured from the press and not added up: after a press at (100, 100), moves of 10 0 and
        // then 20 0 end at (120, 100).
        pointer_ = pressAt_ + step.move;
        PushMotion(pointer_, windowId);
    } else if (step.verb == "release") {
        PushButton(false, pointer_, windowId);
    } else if (step.verb == "key") {
        PushKey(step.argument, windowId);
    } else if (step.verb == "wheel") {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = windowId;
        event.wheel.y = std::atoi(step.argument.c_str());
        // The event starts zeroed, so code that reads the precise value would see no turn if only
        // y were set.
        event.wheel.preciseY = static_cast<float>(event.wheel.y);
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&event);
    } else if (step.verb == "print") {
        std::string names;
        for (const std::string& name : city.OpenWindowNames()) names += (names.empty() ? "" : ", ") + name;
        const ui::Menu* menu = nullptr;
        // Without a canvas or a menu the pointer stays null, which is printed as closed.
        if (Node* canvas = city.Canvas()) menu = canvas->GetBehaviorInDescendants<ui::Menu>();
        const Vec3 camera = city.Camera().Camera().position;
        const auto format = [](Rect rect) {
            char text[96];
            std::snprintf(text, sizeof text, "%.0f,%.0f,%.0f,%.0f", rect.x, rect.y, rect.width, rect.height);
            return std::string(text);
        };
        std::string rects;
        // The callback is optional, and calling an empty std::function would throw.
        if (counterRect) rects += " counter=" + format(counterRect());
        // Paths are split at blanks, so an element with a blank in its name cannot be asked for
        // here.
        std::istringstream paths(step.argument);
        for (std::string path; paths >> path;) {
            const std::optional<Rect> rect = WidgetScreenRect(path, city, pixelsPerUnit);
            rects += " " + path + "=" + (rect ? format(*rect) : std::string("none"));
        }
        std::printf("events %.1f: windows=[%s] menu=%s camera=%.1f,%.1f%s\n", now, names.c_str(),
                    menu != nullptr && menu->open ? "open" : "closed", camera.x, camera.z, rects.c_str());
        // Sent out at once, so that a test reading through a pipe sees the line while the program
        // is still running.
        std::fflush(stdout);
    }
}

}  // namespace bm::app
