/*
 * Draws interface widgets into an ImGui draw list, in the colours and measures of a theme. Begin
 * takes the context, Paint runs for each widget with parents ahead of their children, and End
 * takes the last clip off the list. Paint sets the clip and chooses a method by the widget's kind;
 * rectangles stay in interface units until Points converts them. Panels, buttons and
 * plain-coloured images leave entries in ancestors_, from which deeper widgets learn which corners
 * to round, whether their button is usable and how far it has sunk.
 */
#include "app/widget_painter.h"

#include "app/gui_layer.h"
#include "app/picture_cache.h"
#include "app/text_layout.h"
#include "cityview/interface_walk.h"
#include "engine/node.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/interface_effects.h"
#include "ui/line_graph.h"
#include "ui/user_interface_manager.h"
#include "ui/window_parts.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace bm::app {
namespace {

// Single bits, so one int can tell which corners of a rectangle are round and be passed to ImGui
// as it is.
constexpr int kTopLeft = ImDrawFlags_RoundCornersTopLeft;
constexpr int kTopRight = ImDrawFlags_RoundCornersTopRight;
constexpr int kBottomLeft = ImDrawFlags_RoundCornersBottomLeft;
constexpr int kBottomRight = ImDrawFlags_RoundCornersBottomRight;
constexpr int kAllCorners = kTopLeft | kTopRight | kBottomLeft | kBottomRight;
// Edges closer than this (interface units) meet.
constexpr float kMeet = 0.75f;

// The factor scales opacity only, and the product is held to 0..1: an opacity of 0.8 with a factor
// of 0.5 is packed as 0.4, or 102 of 255.
ImU32 ToImColor(ui::Color color, float alphaFactor = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(color.r, color.g, color.b, std::clamp(color.a * alphaFactor, 0.0f, 1.0f)));
}

// Moves each channel the given share of its way to white and keeps the opacity: 0.2 with an amount
// of 0.5 becomes 0.6.
ui::Color Lighter(ui::Color color, float amount) {
    return {color.r + (1.0f - color.r) * amount, color.g + (1.0f - color.g) * amount,
            color.b + (1.0f - color.b) * amount, color.a};
}

// The factor is what remains, not what is taken away: 0.8 with a factor of 0.9 becomes 0.72, and a
// factor of 1 changes nothing.
ui::Color Darker(ui::Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// The weights add up to 1, so white gives 1 and black 0. Green counts most, as it does for the
// eye.
float Luminance(ui::Color color) {
    return 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
}

// Gives 0 for left, 1 for centre and 2 for right; PaintText tests for these numbers. Left is the
// default case.
int HorizontalOf(ui::TextAlignment alignment) {
    switch (alignment) {
        case ui::TextAlignment::TopCenter:
        case ui::TextAlignment::MiddleCenter:
        case ui::TextAlignment::BottomCenter:
        case ui::TextAlignment::BaselineCenter:
            return 1;
        case ui::TextAlignment::TopRight:
        case ui::TextAlignment::MiddleRight:
        case ui::TextAlignment::BottomRight:
        case ui::TextAlignment::BaselineRight:
            return 2;
        default:
            return 0;
    }
}

// Gives 0 for top, 1 for middle and 2 for bottom. The baseline alignments have no case of their
// own and are placed like the bottom ones.
int VerticalOf(ui::TextAlignment alignment) {
    switch (alignment) {
        case ui::TextAlignment::TopLeft:
        case ui::TextAlignment::TopCenter:
        case ui::TextAlignment::TopRight:
            return 0;
        case ui::TextAlignment::MiddleLeft:
        case ui::TextAlignment::MiddleCenter:
        case ui::TextAlignment::MiddleRight:
            return 1;
        default:
            return 2;
    }
}

// The GL name is widened to the size of a pointer before the cast to ImGui's handle type.
ImTextureID TextureHandle(const Texture& texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture.Id()));
}

}  // namespace

// Starts with no clip pushed and no ancestors. The clip flag is cleared without popping anything,
// so an earlier Begin must have had its End, or the old list keeps a clip rectangle.
void WidgetPainter::Begin(const PaintContext& context) {
    context_ = context;
    ancestors_.clear();
    clipPushed_ = false;
    clip_ = {-1.0f, -1.0f, -1.0f, -1.0f};
}

void WidgetPainter::End() {
    if (clipPushed_) context_.list->PopClipRect();
    clipPushed_ = false;
}

// At most one clip of the painter's own is on the list at a time: the old one is popped before the
// new one is pushed. Widgets in a row with the same clip share it, which spares ImGui a change of
// draw command. The last argument, false, makes the rectangle replace the one below it on the
// stack rather than intersect with it.
void WidgetPainter::SetClip(Rect clip) {
    if (clipPushed_ && clip == clip_) return;
    if (clipPushed_) context_.list->PopClipRect();
    context_.list->PushClipRect(ImVec2(Points(clip.x), Points(clip.y)),
                                ImVec2(Points(clip.x + clip.width), Points(clip.y + clip.height)), false);
    clip_ = clip;
    clipPushed_ = true;
}

// Gives the nearest ancestor that left an entry, which need not be the direct parent: widgets that
// push nothing are passed over. Callers that need the direct parent compare nodes as well. The
// pointer leads into ancestors_, so it is used before Push adds to it.
const WidgetPainter::Ancestor* WidgetPainter::Parent(const ui::WidgetFrame& frame) const {
    return ancestors_.empty() || ancestors_.back().depth >= frame.depth ? nullptr : &ancestors_.back();
}

// Chooses the round corners so that a child follows its parent's outline. A corner lying on a
// parent's corner is round only if that one is, a corner on just an edge is square, and one that
// touches nothing is round. A header at {0, 0, 400, 60} in a round window at {0, 0, 400, 300} gets
// round top corners, while its lower ones meet the side edges and stay square.
int WidgetPainter::CornersFor(Rect rect, const Ancestor* parent) const {
    if (parent == nullptr) return kAllCorners;
    const Rect p = parent->rect;
    const auto near = [](float a, float b) { return std::abs(a - b) < kMeet; };
    struct Corner {
        float x, y;
        int flag;
    };
    const Corner corners[] = {{rect.x, rect.y, kTopLeft},
                              {rect.x + rect.width, rect.y, kTopRight},
                              {rect.x, rect.y + rect.height, kBottomLeft},
                              {rect.x + rect.width, rect.y + rect.height, kBottomRight}};
    int rounded = 0;
    for (const Corner& corner : corners) {
        const bool left = near(corner.x, p.x);
        const bool right = near(corner.x, p.x + p.width);
        const bool top = near(corner.y, p.y);
        const bool bottom = near(corner.y, p.y + p.height);
        if ((left || right) && (top || bottom)) {
            // The parent's corner is looked up by where the two meet, not by which corner of the
            // child it is; the flag set afterwards is the child's own.
            const int parentCorner = (top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight));
            if ((parent->corners & parentCorner) != 0) rounded |= corner.flag;
        } else if (!(left || right || top || bottom)) {
            rounded |= corner.flag;
        }
    }
    return rounded;
}

// Nearly invisible colours add no vertices. The radius is held to half the shorter side, so a
// rounding larger than that gives a pill shape.
void WidgetPainter::FillRect(Rect rect, ui::Color color, float rounding, int corners) const {
    if (color.a <= 0.003f) return;
    // For no round corners the explicit flag is passed below, since ImGui reads flags of 0 as all
    // corners round whenever there is a radius.
    const float radius = corners == 0 ? 0.0f : Points(std::min({rounding, rect.width * 0.5f, rect.height * 0.5f}));
    context_.list->AddRectFilled(ImVec2(Points(rect.x), Points(rect.y)),
                                 ImVec2(Points(rect.x + rect.width), Points(rect.y + rect.height)), ToImColor(color),
                                 radius, corners == 0 ? ImDrawFlags_RoundCornersNone : corners);
}

void WidgetPainter::Shadow(Rect rect, float rounding) const {
    // A filled copy under the panel, moved down, and bands around it that fade out: bands
    // instead of stacked fills keep the pixels to fill (the cost on a software renderer) low.
    const InterfaceTheme& theme = *context_.theme;
    constexpr int kBands = 5;
    const Rect under{rect.x, rect.y + theme.shadowDrop, rect.width, rect.height};
    FillRect(under, {0.05f, 0.08f, 0.16f, theme.shadowAlpha * 0.5f}, rounding, kAllCorners);
    const float band = theme.shadowSpread / kBands;
    for (int i = 0; i < kBands; ++i) {
        // Each outline is as thick as the step between them and centred on the middle of its band,
        // so the bands meet without overlapping. With a spread of 20 a band is 4 wide and they sit
        // at 2, 6, 10, 14 and 18. Their opacity falls from 0.9 to 0.1 of the fill's.
        const float grow = band * (static_cast<float>(i) + 0.5f);
        const float alpha = theme.shadowAlpha * 0.5f * (1.0f - (static_cast<float>(i) + 0.5f) / kBands);
        const ImVec2 min(Points(under.x - grow), Points(under.y - grow));
        const ImVec2 max(Points(under.x + under.width + grow), Points(under.y + under.height + grow));
        context_.list->AddRect(min, max, ToImColor({0.05f, 0.08f, 0.16f, alpha}), Points(rounding + grow), 0,
                               Points(band));
    }
}

// Records a widget for those below it in the tree. The last value is the sink, 0 until PaintButton
// sets it for a pressed button.
void WidgetPainter::Push(const ui::WidgetFrame& frame, int corners, bool button, bool usable) {
    ancestors_.push_back({&frame.node, frame.depth, frame.rect, corners, button, usable, 0.0f});
}

// Entries as deep as this widget or deeper belong to branches already finished, so they go first,
// even when the widget itself is then skipped. What remains on top is an ancestor of this widget,
// provided widgets arrive in tree order.
void WidgetPainter::Paint(const ui::WidgetFrame& frame) {
    while (!ancestors_.empty() && ancestors_.back().depth >= frame.depth) ancestors_.pop_back();
    // With nothing visible there is no drawing and no entry in ancestors_.
    if (frame.clip.width <= 0.0f || frame.clip.height <= 0.0f) return;
    // A fading panel (ui::CanvasGroup) scales the opacity of everything drawn for it.
    const float groupAlpha = ui::GroupAlpha(frame.node);
    if (groupAlpha <= 0.0f) return;
    // Kept as an index, not a pointer, because the vertex buffer may move as it grows.
    const int firstVertex = context_.list->VtxBuffer.Size;
    PaintWidget(frame);
    // The fade is applied to the finished vertices, so the paint methods need not know about it
    // and every colour they used is scaled alike. Only the alpha byte changes: 255 at a group
    // opacity of 0.5 gives 127.5, which the added half rounds to 128.
    if (groupAlpha < 1.0f) {
        for (int i = firstVertex; i < context_.list->VtxBuffer.Size; ++i) {
            ImU32& colour = context_.list->VtxBuffer[i].col;
            const auto alpha = static_cast<float>((colour >> IM_COL32_A_SHIFT) & 0xFF) * groupAlpha;
            colour = (colour & ~IM_COL32_A_MASK) | (static_cast<ImU32>(alpha + 0.5f) << IM_COL32_A_SHIFT);
        }
    }
}

// The clip is set before any method draws, so the paint methods rely on it and set none
// themselves.
void WidgetPainter::PaintWidget(const ui::WidgetFrame& frame) {
    SetClip(frame.clip);
    switch (frame.widget.Kind()) {
        case ui::WidgetKind::Panel:
            PaintPanel(frame);
            break;
        case ui::WidgetKind::Button:
            PaintButton(frame);
            break;
        case ui::WidgetKind::Text:
            PaintText(frame);
            break;
        case ui::WidgetKind::Image:
            PaintImage(frame);
            break;
        case ui::WidgetKind::Toggle:
            PaintToggle(frame);
            break;
        case ui::WidgetKind::Slider:
            PaintSlider(frame);
            break;
        case ui::WidgetKind::InputField: {
            const auto& field = static_cast<const ui::InputField&>(frame.widget);
            const bool empty = field.GetText().empty();
            // An empty field passes its placeholder as the text, and the flag tells PaintField to
            // use the paler colour.
            PaintField(frame, empty ? field.placeholder : field.GetText(), empty, field.invalid, false);
            break;
        }
        case ui::WidgetKind::Dropdown: {
            const auto& dropdown = static_cast<const ui::Dropdown&>(frame.widget);
            // A negative value is raised to 0 and so shows the first option; an index past the
            // last option, or an empty list, shows a blank header.
            const auto index = static_cast<std::size_t>(std::max(dropdown.Value(), 0));
            // The text can be a temporary that lives only until the call returns, so PaintField
            // must not keep the view it is given.
            PaintField(frame, index < dropdown.options.size() ? dropdown.options[index] : "", false, false, true);
            break;
        }
        case ui::WidgetKind::ScrollView:
            PaintScrollBar(frame);
            break;
        case ui::WidgetKind::ColorPicker:
            PaintColorPicker(frame);
            break;
        case ui::WidgetKind::LineGraph:
            PaintLineGraph(frame);
            break;
    }
}

// An invisible panel draws nothing and leaves no entry, so its children fit their corners to the
// next ancestor up.
void WidgetPainter::PaintPanel(const ui::WidgetFrame& frame) {
    const auto& panel = static_cast<const ui::Panel&>(frame.widget);
    if (panel.color.a <= 0.003f) return;
    const InterfaceTheme& theme = *context_.theme;
    // A dark pane is a plain square fill. It leaves no entry, so widgets on it do not take it for
    // the panel they sit in.
    if (frame.node.HasTag(ui::kDarkPaneTag)) {
        FillRect(frame.rect, panel.color, 0.0f, 0);
        return;
    }
    const Ancestor* parent = Parent(frame);
    // A window is round at all corners whatever it lies in, and its shadow must be drawn first to
    // end up beneath it.
    if (frame.node.HasTag(ui::kWindowTag)) {
        Shadow(frame.rect, theme.windowRounding);
        FillRect(frame.rect, panel.color, theme.windowRounding, kAllCorners);
        Push(frame, kAllCorners, false, false);
        return;
    }
    const int corners = CornersFor(frame.rect, parent);
    FillRect(frame.rect, panel.color, theme.panelRounding, corners);
    Push(frame, corners, false, false);
}

// Draws from the bottom up: the lip, the face, then a rim or a sheen. The entry it leaves lets the
// caption and icon follow the button's state. An unusable button reacts to neither pointer nor
// press.
void WidgetPainter::PaintButton(const ui::WidgetFrame& frame) {
    const auto& button = static_cast<const ui::Button&>(frame.widget);
    const InterfaceTheme& theme = *context_.theme;
    const bool usable = button.Usable();
    Rect rect = frame.rect;
    ui::Color face = button.CurrentColor();
    const bool pressed = usable && context_.pressed == &frame.node;
    const bool hovered = usable && context_.hovered == &frame.node;
    // A button without a visible face still leaves its entry, so that its caption is dimmed when
    // the button is unusable.
    if (face.a <= 0.003f) {
        Push(frame, kAllCorners, true, usable);
        return;
    }
    const float rounding = std::min(theme.buttonRounding, rect.height * 0.5f);
    // Only usable buttons at least 40 units high stand on a lip, a darker copy of the face shifted
    // down so that its lower edge shows.
    const bool raised = rect.height >= 40.0f && usable;
    if (raised && !pressed) {
        Rect lip = rect;
        lip.y += theme.buttonLip;
        FillRect(lip, Darker(face, theme.buttonLipDarkening), rounding, kAllCorners);
    }
    if (pressed) {
        face = Darker(face, theme.pressDarkening);
        // The pressed face covers 0.6 of the way down to where the lip was: with a lip of 5 it
        // sinks by 3. Lower buttons only darken.
        if (raised) rect.y += theme.buttonLip * 0.6f;
    } else if (hovered) {
        face = Lighter(face, theme.hoverLightening);
    }
    FillRect(rect, face, rounding, kAllCorners);
    // Judged on the final face colour, after hovering or pressing has changed it, so a pale button
    // can gain or lose its rim with its state.
    if (Luminance(face) > 0.9f) {
        // A white tile on a white window: a fine rim keeps it apart.
        const float radius = Points(std::min({rounding, rect.width * 0.5f, rect.height * 0.5f}));
        context_.list->AddRect(ImVec2(Points(rect.x), Points(rect.y)),
                               ImVec2(Points(rect.x + rect.width), Points(rect.y + rect.height)),
                               ToImColor({0.55f, 0.60f, 0.70f, 0.35f}), radius, 0, std::max(1.0f, Points(2.0f)));
    } else {
        // A soft sheen on the upper half.
        Rect sheen = rect;
        sheen.height *= 0.5f;
        FillRect(sheen, {1.0f, 1.0f, 1.0f, 0.10f}, rounding, kTopLeft | kTopRight);
    }
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    Push(frame, kAllCorners, true, usable);
    // Must follow Push, as it changes the entry just added. PaintText and PaintImage add this
    // distance to their own position.
    ancestors_.back().sink = rect.y - frame.rect.y;
}

// Takes the line breaks from the cache, which measured them at the full font size, and draws them
// at a common reduced size where needed. Lines are placed as one block by the vertical alignment,
// then each on its own by the horizontal one.
void WidgetPainter::PaintText(const ui::WidgetFrame& frame) {
    const auto& text = static_cast<const ui::Text&>(frame.widget);
    if (text.GetText().empty() || text.fontSize <= 0.0f) return;
    float alpha = 1.0f;
    Rect rect = frame.rect;
    // The node comparison limits this to captions directly under the button; the nearest entry
    // alone could belong to a button further up.
    if (const Ancestor* parent = Parent(frame);
        parent != nullptr && parent->button && parent->node == frame.node.Parent()) {
        if (!parent->usable) alpha = context_.theme->disabledTextAlpha;
        rect.y += parent->sink;  // a caption sinks with its pressed button
    }
    const TextLayoutCache::Layout& layout = context_.texts->Get(text, rect.width, *context_.gui);
    float fit = ShrinkToFit(layout, text, rect.width);
    if (context_.sharedFits != nullptr) {
        // At the size of the other texts of its role in the window.
        if (const auto shared = context_.sharedFits->find(&text); shared != context_.sharedFits->end()) {
            // The smaller value wins, so a shared size can shrink a text further but never enlarge
            // it beyond what fits its own width.
            fit = std::min(fit, shared->second);
        }
    }
    const float size = text.fontSize * fit;
    const float lineHeight = size * kLineSpacing;
    // For two lines at size 20 the line height is 24 and the block 48; centred in a rectangle 100
    // high, the block starts 26 below its top.
    const float total = lineHeight * static_cast<float>(layout.lines.size());
    const int vertical = VerticalOf(text.alignment);
    const float top =
        vertical == 0 ? rect.y : (vertical == 1 ? rect.y + (rect.height - total) * 0.5f : rect.y + rect.height - total);
    const int horizontal = HorizontalOf(text.alignment);
    const float points = Points(size);
    // The font is asked for at its size in device pixels, while the drawing calls below take
    // points.
    ImFont* font = context_.gui->FontFor(text.bold, points * context_.pixelsPerPoint);
    const ImU32 color = ToImColor(text.color, alpha);
    const float snap = context_.pixelsPerPoint;
    const int firstVertex = context_.list->VtxBuffer.Size;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        // A blank line adds no glyphs, but its index still counts, so the lines after it keep
        // their distance.
        if (line.end <= line.begin) continue;
        const char* begin = layout.display.data() + line.begin;
        const char* end = layout.display.data() + line.end;
        // Measured again at the size drawn, because the cached width belongs to the unshrunk text.
        const float width = font->CalcTextSizeA(points, FLT_MAX, 0.0f, begin, end).x;
        float x = Points(rect.x);
        if (horizontal == 1) x += (Points(rect.width) - width) * 0.5f;
        if (horizontal == 2) x += Points(rect.width) - width;
        // Half of the extra line spacing goes above the glyphs: 2 units for size 20 in a line of
        // 24.
        const float y = Points(top + static_cast<float>(i) * lineHeight + (lineHeight - size) * 0.5f);
        // The position is rounded to whole device pixels to keep the glyphs sharp: at 2 pixels per
        // point, 10.3 becomes 20.6, then 21, and is drawn at 10.5.
        context_.list->AddText(font, points, ImVec2(std::round(x * snap) / snap, std::round(y * snap) / snap), color,
                               begin, end);
    }
    // Runs after all lines are in the buffer, so a single gradient spans the whole block instead
    // of starting anew on each line.
    if (text.gradient) ShadeCorners(firstVertex, Points(rect.x), Points(top), Points(rect.width), Points(total),
                                    text.corners, alpha);
}

// Replaces the colour of the vertices from firstVertex on, opacity included, which is why the
// dimming factor is passed in again. The first two corners blend along the top edge and the last
// two along the bottom, then the results blend downwards. It relies on nothing but the text having
// been added since firstVertex.
void WidgetPainter::ShadeCorners(int firstVertex, float left, float top, float width, float height,
                                 const std::array<ui::Color, 4>& corners, float alpha) {
    // Each glyph vertex takes the blend of the corners at its place in the text's block.
    ImDrawList& list = *context_.list;
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
        ImDrawVert& vertex = list.VtxBuffer[i];
        // Glyph edges can reach past the block, so the place is clamped; a block without width or
        // height takes 0 instead of dividing by it.
        const float u = width > 0.0f ? std::clamp((vertex.pos.x - left) / width, 0.0f, 1.0f) : 0.0f;
        const float v = height > 0.0f ? std::clamp((vertex.pos.y - top) / height, 0.0f, 1.0f) : 0.0f;
        const ui::Color upper = ui::Mix(corners[0], corners[1], u);
        const ui::Color lower = ui::Mix(corners[2], corners[3], u);
        const ui::Color blend = ui::Mix(upper, lower, v);
        vertex.col = ToImColor(blend, alpha);
    }
}

// Draws a single text without the layout cache, so it neither wraps nor shrinks. alignX is the
// share of the free width left of the text: 0 puts it at the left edge, 0.5 in the middle, 1 at
// the right. Vertically it is always centred.
void WidgetPainter::PaintLabel(std::string_view text, Rect rect, float fontSize, bool bold, ui::Color color,
                               float alignX) {
    const float points = Points(fontSize);
    ImFont* font = context_.gui->FontFor(bold, points * context_.pixelsPerPoint);
    const std::string display = StripBidiMarks(text);
    const ImVec2 size = font->CalcTextSizeA(points, FLT_MAX, 0.0f, display.c_str());
    const float x = Points(rect.x) + (Points(rect.width) - size.x) * alignX;
    const float y = Points(rect.y) + (Points(rect.height) - size.y) * 0.5f;
    context_.list->AddText(font, points, ImVec2(std::round(x), std::round(y)), ToImColor(color), display.c_str());
}

// Without a picture name the widget is a coloured box that behaves like a panel, corners and entry
// included. With one it draws the texture tinted by the colour and leaves no entry; a texture that
// is absent or empty draws nothing.
void WidgetPainter::PaintImage(const ui::WidgetFrame& frame) {
    const auto& image = static_cast<const ui::Image&>(frame.widget);
    const Ancestor* parent = Parent(frame);
    if (image.picture.empty()) {
        const int corners = CornersFor(frame.rect, parent);
        FillRect(frame.rect, image.color, context_.theme->panelRounding, corners);
        Push(frame, corners, false, false);
        return;
    }
    const Texture* texture = context_.pictures->Get(image.picture);
    if (texture == nullptr || texture->Empty()) return;
    Rect rect = frame.rect;
    if (parent != nullptr && parent->button && parent->node == frame.node.Parent()) rect.y += parent->sink;
    // Fits the picture inside the box and centres it. A 200 by 100 picture has ratio 2; in a 100
    // by 100 box, ratio 1, it is the wider one, so it becomes 100 by 50 and moves down by 25. The
    // height checks guard both divisions.
    if (image.preserveAspect && texture->Height() > 0 && rect.height > 0.0f) {
        const float picture = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        const float box = rect.width / rect.height;
        if (picture > box) {
            const float height = rect.width / picture;
            rect.y += (rect.height - height) * 0.5f;
            rect.height = height;
        } else {
            const float width = rect.height * picture;
            rect.x += (rect.width - width) * 0.5f;
            rect.width = width;
        }
    }
    float alpha = 1.0f;
    if (parent != nullptr && parent->button && !parent->usable) alpha = context_.theme->disabledTextAlpha;
    // Mirroring swaps the left and right texture coordinates, so the picture flips while its
    // rectangle stays in place.
    context_.list->AddImage(TextureHandle(*texture), ImVec2(Points(rect.x), Points(rect.y)),
                            ImVec2(Points(rect.x + rect.width), Points(rect.y + rect.height)),
                            ImVec2(image.mirrored ? 1.0f : 0.0f, 0.0f), ImVec2(image.mirrored ? 0.0f : 1.0f, 1.0f),
                            ToImColor(image.color, alpha));
}

// The shape follows from the proportions: at least 1.4 times as wide as high gives a switch,
// anything narrower a square tick box.
void WidgetPainter::PaintToggle(const ui::WidgetFrame& frame) {
    const auto& toggle = static_cast<const ui::Toggle&>(frame.widget);
    const InterfaceTheme& theme = *context_.theme;
    const Rect rect = frame.rect;
    const float alpha = toggle.Usable() ? 1.0f : theme.disabledTextAlpha;
    ImDrawList& list = *context_.list;
    if (rect.width >= 1.4f * rect.height) {
        // A switch: the track fills the rectangle, the knob sits at the side that is on.
        const ui::Color track = toggle.IsOn() ? theme.toggleOn : theme.toggleOff;
        FillRect(rect, toggle.Usable() && context_.hovered == &frame.node ? Lighter(track, 0.1f) : track,
                 rect.height * 0.5f, kAllCorners);
        // The knob keeps 4 units from the track's edge. In a 60 by 30 switch its radius is 11 and
        // its centre sits 15 from the left when off, 45 when on.
        const float radius = rect.height * 0.5f - 4.0f;
        const float x = toggle.IsOn() ? rect.x + rect.width - rect.height * 0.5f : rect.x + rect.height * 0.5f;
        const ImVec2 centre(Points(x), Points(rect.y + rect.height * 0.5f));
        list.AddCircleFilled(ImVec2(centre.x, centre.y + Points(2.0f)), Points(radius),
                             ToImColor({0, 0, 0, 0.15f}, alpha));
        list.AddCircleFilled(centre, Points(radius), ToImColor(theme.knob, alpha));
    } else {
        // The box is the largest square that fits, centred in the rectangle; border and tick are
        // measured from its side, so they scale with it.
        const float side = std::min(rect.width, rect.height);
        const Rect box{rect.x + (rect.width - side) * 0.5f, rect.y + (rect.height - side) * 0.5f, side, side};
        FillRect(box, toggle.IsOn() ? theme.toggleOn : theme.fieldFill, side * 0.22f, kAllCorners);
        if (!toggle.IsOn()) {
            list.AddRect(ImVec2(Points(box.x), Points(box.y)), ImVec2(Points(box.x + side), Points(box.y + side)),
                         ToImColor(theme.fieldBorderColor, alpha), Points(side * 0.22f), 0, Points(theme.fieldBorder));
        } else {
            // The tick runs from the left, down to its low point and up to the right, in shares of
            // the box's side.
            const ImVec2 points[] = {ImVec2(Points(box.x + side * 0.25f), Points(box.y + side * 0.52f)),
                                     ImVec2(Points(box.x + side * 0.43f), Points(box.y + side * 0.70f)),
                                     ImVec2(Points(box.x + side * 0.76f), Points(box.y + side * 0.32f))};
            list.AddPolyline(points, 3, ToImColor(theme.knob, alpha), 0, Points(side * 0.11f));
        }
    }
    if (toggle.Usable() && context_.hovered == &frame.node) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
}

void WidgetPainter::PaintSlider(const ui::WidgetFrame& frame) {
    const auto& slider = static_cast<const ui::Slider&>(frame.widget);
    const InterfaceTheme& theme = *context_.theme;
    const Rect rect = frame.rect;
    const float range = slider.maxValue - slider.minValue;
    // Equal limits would divide by zero, so the knob then rests at the left. With limits 10 and
    // 50, a value of 20 gives 0.25; values outside the limits stop at the ends.
    const float fraction = range != 0.0f ? std::clamp((slider.Value() - slider.minValue) / range, 0.0f, 1.0f) : 0.0f;
    const float trackHeight = std::min(rect.height * 0.32f, 16.0f);
    const Rect track{rect.x, rect.y + (rect.height - trackHeight) * 0.5f, rect.width, trackHeight};
    FillRect(track, theme.sliderTrack, trackHeight * 0.5f, kAllCorners);
    // The filled part ends under the centre of the knob, which is drawn later and hides the joint.
    FillRect({track.x, track.y, track.width * fraction, track.height}, slider.Usable() ? theme.focus : theme.toggleOff,
             trackHeight * 0.5f, kAllCorners);
    const float radius = std::min(rect.height * 0.45f, 24.0f);
    // The centre travels the full width of the rectangle, so at either end half of the knob lies
    // beyond it.
    const ImVec2 knob(Points(rect.x + rect.width * fraction), Points(rect.y + rect.height * 0.5f));
    context_.list->AddCircleFilled(ImVec2(knob.x, knob.y + Points(2.0f)), Points(radius), ToImColor({0, 0, 0, 0.18f}));
    context_.list->AddCircleFilled(knob, Points(radius), ToImColor(theme.knob));
    context_.list->AddCircle(knob, Points(radius), ToImColor(theme.fieldBorderColor), 0, Points(1.5f));
}

// The common look of text fields and dropdown headers; chevron marks the dropdown. Invalid input
// outranks focus in the choice of border colour, and outranks the placeholder in that of the text.
void WidgetPainter::PaintField(const ui::WidgetFrame& frame, std::string_view text, bool placeholder, bool invalid,
                               bool chevron) {
    const InterfaceTheme& theme = *context_.theme;
    const Rect rect = frame.rect;
    const bool focused = context_.focused == &frame.node;
    const float rounding = std::min(14.0f, rect.height * 0.5f);
    // Refused input: the field in the negative colour, its text and placeholder white.
    FillRect(rect, invalid ? ui::Colors::ColorNegative() : theme.fieldFill, rounding, kAllCorners);
    const ui::Color border = invalid ? theme.invalid : (focused ? theme.focus : theme.fieldBorderColor);
    context_.list->AddRect(ImVec2(Points(rect.x), Points(rect.y)),
                           ImVec2(Points(rect.x + rect.width), Points(rect.y + rect.height)), ToImColor(border),
                           Points(rounding), 0,
                           Points(focused || invalid ? theme.fieldBorder * 1.4f : theme.fieldBorder));
    // The text grows with the field within limits: a height of 60 gives size 27, while anything
    // from about 76 up stays at 34.
    const float fontSize = std::clamp(rect.height * 0.45f, 12.0f, 34.0f);
    const float inset = rect.height * 0.3f;
    // A text field being edited shows its text in the editor; an open list keeps the chosen
    // option in its header.
    if ((!focused || chevron) && !text.empty()) {
        PaintLabel(
            text,
            {rect.x + inset, rect.y, rect.width - 2.0f * inset - (chevron ? rect.height * 0.6f : 0.0f), rect.height},
            fontSize, false, invalid ? ui::Color::White() : (placeholder ? theme.placeholder : theme.text), 0.0f);
    }
    if (chevron) {
        // The small triangle points down, its measures taken from the field's height so that it
        // keeps its proportions.
        const float cx = rect.x + rect.width - rect.height * 0.45f;
        const float cy = rect.y + rect.height * 0.5f;
        const float s = rect.height * 0.14f;
        context_.list->AddTriangleFilled(ImVec2(Points(cx - s), Points(cy - s * 0.5f)),
                                         ImVec2(Points(cx + s), Points(cy - s * 0.5f)),
                                         ImVec2(Points(cx), Points(cy + s * 0.7f)), ToImColor(theme.placeholder));
    }
    if (context_.hovered == &frame.node)
        ImGui::SetMouseCursor(chevron ? ImGuiMouseCursor_Hand : ImGuiMouseCursor_TextInput);
}

// Draws only the thumb, with no track behind it. Its length shows the visible share of the content
// and its place the share scrolled.
void WidgetPainter::PaintScrollBar(const ui::WidgetFrame& frame) {
    const auto& scroll = static_cast<const ui::ScrollView&>(frame.widget);
    const float content = scroll.ContentHeight();
    const Rect view = frame.rect;
    // Content must exceed the view by more than one unit, which also keeps the divisor for the
    // offset above 1.
    if (!scroll.vertical || !(content > view.height + 1.0f)) return;
    const InterfaceTheme& theme = *context_.theme;
    // A view of 400 over content of 1600 gives a thumb of 100 and a travel of 300; scrolled by 600
    // of the possible 1200, the thumb starts 150 down. The minimum of 40 keeps it visible beside
    // very long content.
    const float thumb = std::max(view.height * view.height / content, 40.0f);
    const float travel = view.height - thumb;
    const float offset = ScrollOffset(scroll, view.height) / (content - view.height);
    const Rect bar{view.x + view.width - theme.scrollBarWidth - 4.0f, view.y + travel * offset, theme.scrollBarWidth,
                   thumb};
    // Drawn before the rows: the bar is a hint beside them, not a cover over them.
    FillRect(bar, theme.scrollBar, theme.scrollBarWidth * 0.5f, kAllCorners);
}

void WidgetPainter::PaintColorPicker(const ui::WidgetFrame& frame) {
    const auto& picker = static_cast<const ui::ColorPicker&>(frame.widget);
    const Rect rect = frame.rect;
    const float rounding = std::min(14.0f, rect.height * 0.5f);
    // The swatch is always drawn opaque, whatever the opacity of the chosen colour.
    FillRect(rect, picker.GetColor().WithAlpha(1.0f), rounding, kAllCorners);
    context_.list->AddRect(ImVec2(Points(rect.x), Points(rect.y)),
                           ImVec2(Points(rect.x + rect.width), Points(rect.y + rect.height)),
                           ToImColor(context_.theme->fieldBorderColor), Points(rounding), 0, Points(3.0f));
    if (context_.hovered == &frame.node) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
}

// The grid first, then the area under the line, the line and the marker of the point read.
void WidgetPainter::PaintLineGraph(const ui::WidgetFrame& frame) {
    const auto& graph = static_cast<const ui::LineGraph&>(frame.widget);
    const Rect rect = frame.rect;
    ImDrawList& list = *context_.list;
    // Graph positions are shares of the rectangle with 0 at the bottom, whereas the screen counts
    // downwards, hence the 1 - y: a value of 0.25 lies three quarters of the way down.
    const auto at = [&](Vec2 fraction) {
        return ImVec2(Points(rect.x + rect.width * fraction.x), Points(rect.y + rect.height * (1.0f - fraction.y)));
    };
    const ImU32 grid = ToImColor(graph.gridColor);
    for (const float y : graph.valueLines) list.AddLine(at({0.0f, y}), at({1.0f, y}), grid, Points(2.0f));
    for (const float x : graph.timeLines) list.AddLine(at({x, 0.0f}), at({x, 1.0f}), grid, Points(2.0f));
    if (!graph.points.empty()) {
        const ImU32 fill = ToImColor(graph.fillColor);
        // One quad per segment down to the axis: convex whatever the line does. Without
        // anti-aliasing, or their soft edges would draw a seam between neighbours.
        const ImDrawListFlags flags = list.Flags;
        // The flags belong to the whole list, so they are saved before and restored after the
        // quads; otherwise later widgets would lose their smooth edges.
        list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
        for (std::size_t i = 1; i < graph.points.size(); ++i) {
            const Vec2 a = graph.points[i - 1];
            const Vec2 b = graph.points[i];
            list.AddQuadFilled(at(a), at(b), at({b.x, 0.0f}), at({a.x, 0.0f}), fill);
        }
        list.Flags = flags;
        // The member buffer is reused, so its storage can serve one graph after another without a
        // new allocation each time.
        std::vector<ImVec2>& line = linePoints_;
        line.clear();
        for (const Vec2 point : graph.points) line.push_back(at(point));
        const ImU32 stroke = ToImColor(graph.lineColor);
        // One point makes no segment, neither in the fill loop nor as a line, so it is shown as a
        // dot.
        if (line.size() == 1) {
            list.AddCircleFilled(line.front(), Points(6.0f), stroke);
        } else {
            list.AddPolyline(line.data(), static_cast<int>(line.size()), stroke, 0, Points(4.0f));
        }
    }
    // Drawn last, so the white disc covers the line at the point read and the ring around it stays
    // whole.
    if (graph.marker) {
        const ImVec2 centre = at(*graph.marker);
        list.AddLine(at({graph.marker->x, 0.0f}), at({graph.marker->x, 1.0f}), ToImColor(graph.lineColor, 0.45f),
                     Points(2.0f));
        list.AddCircleFilled(centre, Points(10.0f), ToImColor(ui::Color::White()));
        list.AddCircle(centre, Points(10.0f), ToImColor(graph.lineColor), 0, Points(4.0f));
    }
}

}  // namespace bm::app
