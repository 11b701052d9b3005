#pragma once

#include "app/city_painter.h"
#include "cityview/scene_data.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {
class CityScene;
class CityViewCameraBehavior;
struct InputState;
class Node;
}  // namespace bm

namespace bm::app {

// The program's side of the running city: which layout's ground to draw, the plot colours of
// the markings, the interface canvas, and the taps and window lists of the smoke tests.
class CityView {
public:
    CityView(CityScene& city, CityViewCameraBehavior& camera);

    CityScene& City() const { return city_; }
    CityViewCameraBehavior& Camera() const { return camera_; }
    // The layout whose streets and grass are drawn (the one the hub activated).
    const SceneData& Layout() const { return layout_; }

    // The marking colour of a plot node, none for other nodes.
    static std::optional<ModelColor> PlotColor(const Node& node, const CityPalette& palette);
    // The interface's canvas: the top of the tree holding the window container; null while the
    // city has no window manager.
    Node* Canvas() const;
    // The window container, null while the city has no window manager.
    const Node* WindowContainer() const;

    // Presses the mouse over the plot's building (or the plot when it is empty), bringing it into
    // view first. False when there is no such plot.
    bool TapPlot(std::string_view plotId, InputState& input) const;
    // Where the plot's building (or the plot) is on screen, in pixels with the origin
    // bottom-left, bringing it into view first; none when there is no such plot.
    std::optional<Vec2> PlotScreenPoint(std::string_view plotId, Vec2 screenSize) const;
    // Object names of the windows in the window container (the dark pane left out).
    std::vector<std::string> OpenWindowNames() const;
    // Opens the windows of up to `count` buildings side by side (the frame benchmark), each
    // under its own name so that none counts as a duplicate.
    void OpenBenchmarkWindows(int count) const;
    // Spreads cars over the streets until `count` drive there (the frame benchmark with
    // traffic); returns how many cars are on the street then, 0 while the city has no traffic.
    int FillStreets(int count) const;

private:
    CityScene& city_;
    CityViewCameraBehavior& camera_;
    SceneData layout_;
};

}  // namespace bm::app
