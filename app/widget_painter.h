#pragma once

#include "app/interface_theme.h"
#include "engine/math_types.h"
#include "ui/widget_visit.h"

#include <array>
#include <string_view>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace bm::app {

class GuiLayer;
class PictureCache;
class TextLayoutCache;

// What a painting pass draws with: where (the draw list, points per interface unit, pixels per
// point) and which elements the pointer is on.
struct PaintContext {
    ImDrawList* list = nullptr;
    float pointsPerUnit = 1.0f;
    float pixelsPerPoint = 1.0f;
    const InterfaceTheme* theme = nullptr;
    const GuiLayer* gui = nullptr;
    TextLayoutCache* texts = nullptr;
    PictureCache* pictures = nullptr;
    const Node* hovered = nullptr;
    const Node* pressed = nullptr;
    const Node* focused = nullptr;  // the input field being edited, the open drop-down
};

// Draws widgets in the order the walk hands them over, each at its model rectangle: panels
// with rounded corners (where they meet their parent's corners they follow its rounding, on its
// edges they stay square), windows with a soft shadow, buttons as raised shapes that light up
// under the pointer and sink when pressed, texts in the font's nearest sharp size.
class WidgetPainter {
public:
    void Begin(const PaintContext& context);
    void Paint(const ui::WidgetFrame& frame);
    void PaintWidget(const ui::WidgetFrame& frame);
    void End();

    // A text drawn at a rectangle (interface units), for the presenter's own labels.
    void PaintLabel(std::string_view text, Rect rect, float fontSize, bool bold, ui::Color color, float alignX);
    // Interface units to points.
    float Points(float units) const { return units * context_.pointsPerUnit; }

private:
    struct Ancestor {
        const Node* node;
        int depth;
        Rect rect;
        int corners;  // ImDrawFlags of the rounded corners
        bool button;
        bool usable;
        float sink;  // how far a pressed button's face went down
    };

    void SetClip(Rect clip);
    const Ancestor* Parent(const ui::WidgetFrame& frame) const;
    int CornersFor(Rect rect, const Ancestor* parent) const;
    void FillRect(Rect rect, ui::Color color, float rounding, int corners) const;
    void Shadow(Rect rect, float rounding) const;

    void PaintPanel(const ui::WidgetFrame& frame);
    void PaintButton(const ui::WidgetFrame& frame);
    void PaintText(const ui::WidgetFrame& frame);
    // Recolours the vertices added since firstVertex by their place in the block (points).
    void ShadeCorners(int firstVertex, float left, float top, float width, float height,
                      const std::array<ui::Color, 4>& corners, float alpha);
    void PaintImage(const ui::WidgetFrame& frame);
    void PaintToggle(const ui::WidgetFrame& frame);
    void PaintSlider(const ui::WidgetFrame& frame);
    void PaintField(const ui::WidgetFrame& frame, std::string_view text, bool placeholder, bool invalid, bool chevron);
    void PaintScrollBar(const ui::WidgetFrame& frame);
    void PaintColorPicker(const ui::WidgetFrame& frame);
    void Push(const ui::WidgetFrame& frame, int corners, bool button, bool usable);

    PaintContext context_;
    std::vector<Ancestor> ancestors_;
    Rect clip_;
    bool clipPushed_ = false;
};

}  // namespace bm::app
