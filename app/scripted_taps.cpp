/*
 * Plays two kinds of scripted tap by writing the mouse state into the frame's InputState, at most
 * one action a call. A widget press sets holding_, and the next call is spent on its release
 * before another tap is considered. The free functions turn a widget path into a rectangle and its
 * centre in pixels; PressWidget aims with them, and so do the synthetic events.
 */
#include "app/scripted_taps.h"

#include "app/city_view.h"
#include "cityview/interface_walk.h"
#include "engine/node.h"
#include "platform/input.h"
#include "ui/ui_driver.h"

#include <cstdio>
#include <string_view>

namespace bm::app {
namespace {

constexpr double kPlotTapAt = 0.5;
constexpr double kFirstWidgetTapAt = 1.0;
constexpr double kWidgetTapEvery = 1.0;
constexpr std::string_view kPlotPrefix = "plot:";

}  // namespace

void ScriptedTaps::Frame(double secondsSinceCity, const CityView& city, InputState& input, float pixelsPerUnit) {
    if (holding_) {
        input.mouseHeld[0] = false;
        input.mouseWentUp[0] = true;
        holding_ = false;
        return;
    }
    if (!plot_.empty() && secondsSinceCity >= kPlotTapAt) {
        if (!city.TapPlot(plot_, input))
            std::fprintf(stderr, "brightmill: --click-plot: no plot named %s\n", plot_.c_str());
        // Cleared whether or not the plot was found, so a wrong name is reported once and Done can
        // still become true.
        plot_.clear();
        return;
    }
    // Due times follow from the index, not from the tap before: widget 2 is due at 1.0 + 1.0 * 2 =
    // 3 seconds. Overdue entries catch up one a call.
    if (next_ >= widgets_.size() ||
        secondsSinceCity < kFirstWidgetTapAt + kWidgetTapEvery * static_cast<double>(next_)) {
        return;
    }
    // Moves on before the attempt, so an element that is not on screen is skipped, not retried.
    const std::string path = widgets_[next_++];
    if (path.rfind(kPlotPrefix, 0) == 0) {
        if (!city.TapPlot(path.substr(kPlotPrefix.size()), input)) {
            std::fprintf(stderr, "brightmill: --tap: no plot named %s\n", path.c_str());
        }
        return;
    }
    if (!PressWidget(path, city, input, pixelsPerUnit)) {
        std::fprintf(stderr, "brightmill: --tap: %s is not on screen\n", path.c_str());
    }
}

std::optional<Rect> WidgetScreenRect(const std::string& path, const CityView& city, float pixelsPerUnit) {
    Node* canvas = city.Canvas();
    const auto slash = path.find('/');
    if (canvas == nullptr || slash == std::string::npos) return std::nullopt;
    const ui::UiDriver driver(*canvas);
    const ui::Widget* widget = driver.Find(path.substr(0, slash), path.substr(slash + 1));
    if (widget == nullptr) return std::nullopt;
    std::optional<Rect> found;
    InterfaceWalk walk;
    walk.Visit(*canvas, [&](const ui::WidgetFrame& frame) {
        if (&frame.widget != widget) return;
        const Rect rect = frame.rect;
        found = Rect{rect.x * pixelsPerUnit, rect.y * pixelsPerUnit, rect.width * pixelsPerUnit,
                     rect.height * pixelsPerUnit};
    });
    return found;
}

std::optional<Vec2> WidgetScreenPoint(const std::string& path, const CityView& city, Vec2 screenSize,
                                      float pixelsPerUnit) {
    const std::optional<Rect> rect = WidgetScreenRect(path, city, pixelsPerUnit);
    if (!rect) return std::nullopt;
    // Flips y: on a 1080 pixel screen a rectangle at y 100, 40 high, has its centre at 1080 - 120
    // = 960.
    return Vec2{rect->x + rect->width * 0.5f, screenSize.y - (rect->y + rect->height * 0.5f)};
}

bool ScriptedTaps::PressWidget(const std::string& path, const CityView& city, InputState& input, float pixelsPerUnit) {
    const std::optional<Vec2> at = WidgetScreenPoint(path, city, input.screenSize, pixelsPerUnit);
    if (!at) return false;
    input.mousePosition = *at;
    input.mouseWentDown[0] = true;
    input.mouseHeld[0] = true;
    holding_ = true;
    return true;
}

}  // namespace bm::app
