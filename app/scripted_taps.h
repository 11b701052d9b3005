#pragma once

#include <string>
#include <vector>

#include "engine/math_types.h"

#include <optional>

namespace bm {
struct InputState;
}

namespace bm::app {

class CityView;

// The centre of an interface element named "WINDOW/WIDGET" as the test driver names it, in
// pixels with the origin bottom-left; none when it is not on screen.
std::optional<Vec2> WidgetScreenPoint(const std::string& path, const CityView& city, Vec2 screenSize,
                                      float pixelsPerUnit);
// Its rectangle in pixels from the top-left corner (the visible part); none when not on screen.
std::optional<Rect> WidgetScreenRect(const std::string& path, const CityView& city, float pixelsPerUnit);

// The taps of --click-plot and --tap, for smoke tests and pictures: half a second after the city
// shows the plot's building is tapped, then every second the next interface element (named
// "WINDOW/WIDGET" as the test driver names them) or plot ("plot:Plot (9)"). Each is a press in one frame and a release
// in the next, at the element's centre, through the same input as the player's mouse.
class ScriptedTaps {
public:
    ScriptedTaps(std::string plot, std::vector<std::string> widgets)
        : plot_(std::move(plot)), widgets_(std::move(widgets)) {}

    // Before the frame's input is routed. pixelsPerUnit: the interface's scale.
    void Frame(double secondsSinceCity, const CityView& city, InputState& input, float pixelsPerUnit);
    bool Done() const { return plot_.empty() && next_ >= widgets_.size() && !holding_; }

private:
    bool PressWidget(const std::string& path, const CityView& city, InputState& input, float pixelsPerUnit);

    std::string plot_;
    std::vector<std::string> widgets_;
    std::size_t next_ = 0;
    bool holding_ = false;
};

}  // namespace bm::app
