#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"
#include "localization/translate.h"
#include "ui/color.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bm::ui {

enum class WidgetKind : std::uint8_t {
    Panel,
    Text,
    Image,
    Button,
    Toggle,
    Slider,
    InputField,
    Dropdown,
    ScrollView,
    ColorPicker,
};

std::string_view WidgetKindName(WidgetKind kind);

// Which of the interface manager's style slots gives a widget its colour (a panel's, a text's
// or an image's colour, a button's normal colour). The manager writes the slot's colour into
// the widget every frame, so a theme or accent change shows at once; None keeps the widget's
// own colour.
enum class StyleSlot : std::uint8_t {
    None,
    WindowBackground,
    ButtonBackground,
    ButtonForeground,
    TextEdit,
    AccentColor,
    AccentColorForeground,
    Header,
    TextBody,
    ButtonText,
    AccentColorText,
};

// One element of the interface. Every interface element is a scene node carrying exactly one
// widget behaviour; the node gives it its name, its place among its siblings (later siblings
// draw above earlier ones), its visibility (the node's active flag) and its placement:
//
//   node.Ui().position  offset of the pivot from the anchor reference point
//   node.Ui().size      size beyond the span between the two anchors
//
// Anchors and pivot are fractions of the parent's and the element's own rectangle, y up.
// With the defaults (both anchors and the pivot at the lower-left corner) position is simply
// the lower-left corner relative to the parent's lower-left corner and size is the size.
// ui/layout.h resolves rectangles and edits them.
class Widget : public Behavior {
public:
    WidgetKind Kind() const { return kind_; }

    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{0.0f, 0.0f};
    Vec2 pivot{0.0f, 0.0f};
    // A disabled widget is not drawn and does not react, but its children still are and do.
    bool enabled = true;
    StyleSlot style = StyleSlot::None;

protected:
    explicit Widget(WidgetKind kind) : kind_(kind) {}

private:
    WidgetKind kind_;
};

// A rectangle of colour behind other elements (window backgrounds, the dark pane).
class Panel final : public Widget {
public:
    static constexpr std::string_view kTypeName = "Panel";
    Panel() : Widget(WidgetKind::Panel) {}
    explicit Panel(Color background) : Widget(WidgetKind::Panel), color(background) {}

    Color color = Color::Clear();
    // Taps on the panel do not reach the city below.
    bool blocksInput = true;
};

enum class TextAlignment : std::uint8_t {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
    BaselineLeft,
    BaselineCenter,
    BaselineRight,
};

std::string_view TextAlignmentName(TextAlignment alignment);

// A label. A Translate behaviour on the same node fills it from the translation table.
class Text final : public Widget, public TranslatableText {
public:
    static constexpr std::string_view kTypeName = "Text";
    Text() : Widget(WidgetKind::Text) {}
    explicit Text(std::string initial) : Widget(WidgetKind::Text), text_(std::move(initial)) {}

    void SetTranslatedText(const std::string& text) override { SetText(text); }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    // Grows whenever the text changes, so a presenter can keep shaped glyphs until then.
    std::uint32_t Revision() const { return revision_; }
    // Asks the presenter to build the glyphs again although the text did not change.
    void Invalidate() { ++revision_; }

    Color color = Color::Black();
    // Set: the text blends its four corners' colours (top left, top right, bottom left, bottom
    // right) across its lines instead of showing `color`.
    bool gradient = false;
    std::array<Color, 4> corners{};
    float fontSize = 28.0f;
    bool bold = false;
    bool wrap = true;
    bool rightToLeft = false;
    TextAlignment alignment = TextAlignment::TopLeft;

private:
    std::string text_;
    std::uint32_t revision_ = 0;
};

// A picture by asset path ("" shows a plain rectangle in `color`).
class Image final : public Widget {
public:
    static constexpr std::string_view kTypeName = "Image";
    Image() : Widget(WidgetKind::Image) {}
    explicit Image(std::string picturePath) : Widget(WidgetKind::Image), picture(std::move(picturePath)) {}

    std::string picture;
    Color color = Color::White();
    bool preserveAspect = true;
    // Drawn flipped left to right (sideways arrows under a right-to-left language).
    bool mirrored = false;
};

}  // namespace bm::ui
