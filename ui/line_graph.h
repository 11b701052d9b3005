#pragma once

#include "engine/math_types.h"
#include "ui/widget.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace bm::ui {

// A plot of one line: points and grid lines as fractions of the widget's rectangle (x from the
// left, y from the bottom), drawn by the presenter. The pointer over it is passed on as a place
// along the time axis (Hover), so the window can read the value there and mark it.
class LineGraph final : public Widget {
public:
    static constexpr std::string_view kTypeName = "LineGraph";
    LineGraph() : Widget(WidgetKind::LineGraph) {}

    std::vector<Vec2> points;
    // Horizontal grid lines (value ticks) and vertical ones (time ticks), as fractions.
    std::vector<float> valueLines;
    std::vector<float> timeLines;
    // The point being read, drawn as a dot with a vertical guide.
    std::optional<Vec2> marker;
    Color lineColor = Color::Black();
    Color gridColor{0.0f, 0.0f, 0.0f, 0.12f};
    Color fillColor{0.0f, 0.0f, 0.0f, 0.08f};

    // The pointer is at this fraction of the width (none: it left the graph). Listeners hear
    // only changes.
    void Hover(std::optional<float> x);
    std::optional<float> Hovered() const { return hovered_; }
    void AddHoverListener(std::function<void(std::optional<float>)> listener) {
        onHover_.push_back(std::move(listener));
    }

private:
    std::optional<float> hovered_;
    std::vector<std::function<void(std::optional<float>)>> onHover_;
};

}  // namespace bm::ui
