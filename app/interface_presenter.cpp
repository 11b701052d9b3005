/*
 * Paints the widget tree and the money counter into Dear ImGui's background draw list, and lays at
 * most one live ImGui editor over the widget being edited. BeginFrame stores the frame's scales,
 * feeds the mouse or a single finger to pointer_ and may open an editor; Draw then paints and runs
 * that editor, so BeginFrame has to come first. The two meet in editing_, an address that is
 * matched against the nodes of the walk. Layout is in interface units from the top-left corner; a
 * factor k turns units into ImGui points, and pixelsPerPoint_ turns points into pixels.
 */
#include "app/interface_presenter.h"

#include "app/game_window.h"
#include "app/gui_layer.h"
#include "app/picture_cache.h"
#include "economy/money_manager.h"
#include "engine/node.h"
#include "platform/input.h"
#include "ui/controls.h"
#include "ui/interface_effects.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/line_graph.h"
#include "ui/text_fit.h"
#include "ui/user_interface_manager.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace bm::app {
namespace {

ImVec4 ToImVec4(ui::Color color) {
    return ImVec4(color.r, color.g, color.b, color.a);
}

// Without decoration or background the host window is invisible, so the painted widget shows
// through. NoSavedSettings keeps these windows out of ImGui's settings file.
constexpr ImGuiWindowFlags kEditorFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoNav;

}  // namespace

// Borders, tracks and placeholders are blended from the look's text and edit colours, so they
// follow it without slots of their own. Entries not assigned here, such as the coin, the tooltip
// and the income colours, keep their values.
void InterfacePresenter::TakeLook(const ui::UserInterfaceManager& look) {
    const ui::Color body = look.textBodyGradient.topLeft;
    const ui::Color edit = look.textEdit;
    theme_.focus = look.accentColorMaterial;
    theme_.text = body;
    theme_.fieldFill = edit;
    theme_.fieldBorderColor = ui::Mix(edit, body, 0.25f);
    theme_.placeholder = ui::Mix(body, edit, 0.45f);
    theme_.toggleOn = look.accentColorMaterial;
    theme_.toggleOff = ui::Mix(edit, body, 0.3f);
    theme_.sliderTrack = ui::Mix(edit, body, 0.15f);
    theme_.scrollBar = body.WithAlpha(0.40f);
    theme_.counterFill = look.windowBackground.WithAlpha(0.94f);
    // Money green, darker on the white look and lighter on the dark one.
    theme_.counterText = ui::Mix(ui::Colors::ColorPositive(), look.headerGradient.topLeft, 0.3f);
    theme_.popupFill = look.windowBackground;
    theme_.popupText = body;
    theme_.selection = look.accentColorMaterial;
}

// Writes into ImGui's global style, which persists, so other ImGui windows get these colours too.
// Draw repeats it every frame, which is how a changed look reaches the editors. The three frame
// states share one colour, so a field does not change under the mouse.
void InterfacePresenter::StyleEditors() {
    ImVec4* c = ImGui::GetStyle().Colors;
    c[ImGuiCol_PopupBg] = ToImVec4(theme_.popupFill.WithAlpha(0.98f));
    c[ImGuiCol_WindowBg] = ToImVec4(theme_.popupFill);
    c[ImGuiCol_Text] = ToImVec4(theme_.popupText);
    c[ImGuiCol_Border] = ToImVec4(theme_.fieldBorderColor);
    c[ImGuiCol_FrameBg] = ToImVec4(theme_.fieldFill);
    c[ImGuiCol_FrameBgHovered] = ToImVec4(theme_.fieldFill);
    c[ImGuiCol_FrameBgActive] = ToImVec4(theme_.fieldFill);
    c[ImGuiCol_Header] = ToImVec4(theme_.selection.WithAlpha(0.35f));
    c[ImGuiCol_HeaderHovered] = ToImVec4(theme_.selection.WithAlpha(0.55f));
    c[ImGuiCol_HeaderActive] = ToImVec4(theme_.selection.WithAlpha(0.80f));
    c[ImGuiCol_TextSelectedBg] = ToImVec4(theme_.selection.WithAlpha(0.35f));
    c[ImGuiCol_NavHighlight] = ToImVec4(theme_.selection);
}

// pixelsPerUnit is a divisor and must not be zero. Without a canvas only ImGui's claim on the
// mouse counts, and pointer_ and mouseWasHeld_ stay as they were.
void InterfacePresenter::BeginFrame(Node* canvas, const WindowSize& size, float pixelsPerUnit, InputState& input) {
    pixelsPerUnit_ = pixelsPerUnit;
    pixelsPerPoint_ = size.PixelScale();
    const bool imguiTakesMouse = ImGui::GetIO().WantCaptureMouse;
    if (canvas == nullptr) {
        input.pointerOverInterface = imguiTakesMouse;
        return;
    }
    const float pixelHeight = static_cast<float>(size.pixelHeight);
    // The canvas is measured in units: 1920 pixels at 1.5 pixels per unit make it 1280 wide.
    canvas->Ui().size = {static_cast<float>(size.pixelWidth) / pixelsPerUnit, pixelHeight / pixelsPerUnit};
    // InputState counts y from the bottom and the interface from the top. At 1080 pixels of height
    // and 1.5 pixels per unit, y 930 becomes 100.
    const auto toInterface = [&](Vec2 pixels) {
        return Vec2{pixels.x / pixelsPerUnit, (pixelHeight - pixels.y) / pixelsPerUnit};
    };

    InterfacePointerInput pointer;
    // Exactly one finger acts as the pointer. InputMapper keeps a lifted finger in the list for
    // one frame as Ended, and that is where the release is seen.
    if (input.touches.size() == 1) {
        const TouchPoint& touch = input.touches.front();
        pointer.position = toInterface(touch.position);
        pointer.wentDown = touch.phase == TouchPhase::Began;
        pointer.held = touch.phase != TouchPhase::Ended;
        pointer.wentUp = touch.phase == TouchPhase::Ended;
    } else if (input.touches.empty()) {
        pointer.position = toInterface(input.mousePosition);
        pointer.wentDown = input.mouseWentDown[0];
        pointer.held = input.mouseHeld[0];
        // Derived from the held state instead of mouseWentUp, so a button cleared by a loss of
        // focus also counts as released.
        pointer.wentUp = mouseWasHeld_ && !input.mouseHeld[0];
        pointer.wheel = input.scrollDelta;
    } else {
        // With several fingers down the pointer is parked far off the canvas, so that no widget
        // reacts to the gesture.
        pointer.position = {-1e6f, -1e6f};
    }
    // Recorded on touch frames and under an ImGui window too, so the next mouse frame compares
    // with the frame just before it.
    mouseWasHeld_ = input.mouseHeld[0];
    if (imguiTakesMouse) {
        // An editor or option list of the presenter has the pointer.
        pointer.wentDown = pointer.held = pointer.wentUp = false;
        pointer.wheel = 0.0f;
    }
    bool over = pointer_.Update(*canvas, pointer);
    // Every finger is tested, not just a lone one, so a gesture with one finger on the interface
    // marks the input as taken.
    for (const TouchPoint& touch : input.touches) over = over || pointer_.OverInterface(toInterface(touch.position));
    input.pointerOverInterface = over || imguiTakesMouse;
    // Opened before the scene's frame, so the Draw that follows already runs the editor.
    if (Node* opened = pointer_.Opened()) OpenEditor(*opened);
}

namespace {

// Hashes the raw bytes of the value, with the multiplication making their order count. Use it for
// plain types without padding. A pointer contributes its address and not what it points to, and a
// std::string would contribute its internals, hence MixText.
template <class T>
void MixInto(std::uint64_t& hash, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

void MixText(std::uint64_t& hash, const std::string& text) {
    MixInto(hash, std::hash<std::string>{}(text));
}

}  // namespace

// Visits the widgets through the same walk as Draw, so a changed drawing order changes the result
// as well. When a widget gains a property that affects its picture, mix it in here too, or a
// change to it leaves the signature as it was.
std::uint64_t InterfacePresenter::Signature(Node* canvas, const MoneyCounter* counter) {
    std::uint64_t hash = 1469598103934665603ull;
    if (counter != nullptr) {
        MixText(hash, counter->Text());
        MixText(hash, counter->IncomeText());
    }
    MixInto(hash, pointer_.Hovered());
    MixInto(hash, pointer_.Pressed());
    MixInto(hash, editing_);
    MixInto(hash, pointer_.Tooltip());
    // The position counts only while a tooltip shows; otherwise every movement of the mouse would
    // change the signature.
    if (pointer_.Tooltip() != nullptr) MixInto(hash, pointer_.TooltipPosition());
    if (canvas == nullptr) return hash;
    walk_.Visit(*canvas, [&](const ui::WidgetFrame& frame) {
        const ui::Widget& widget = frame.widget;
        MixInto(hash, &frame.node);
        MixInto(hash, frame.rect);
        MixInto(hash, frame.clip);
        MixInto(hash, ui::GroupAlpha(frame.node));
        switch (widget.Kind()) {
            case ui::WidgetKind::Text: {
                const auto& text = static_cast<const ui::Text&>(widget);
                MixInto(hash, text.Revision());
                MixText(hash, text.GetText());
                MixInto(hash, text.color);
                MixInto(hash, text.fontSize);
                MixInto(hash, text.alignment);
                break;
            }
            case ui::WidgetKind::Panel:
                MixInto(hash, static_cast<const ui::Panel&>(widget).color);
                break;
            case ui::WidgetKind::Image: {
                const auto& image = static_cast<const ui::Image&>(widget);
                MixText(hash, image.picture);
                MixInto(hash, image.color);
                MixInto(hash, image.mirrored);
                break;
            }
            case ui::WidgetKind::Button: {
                const auto& button = static_cast<const ui::Button&>(widget);
                MixInto(hash, button.CurrentColor());
                MixInto(hash, button.Usable());
                break;
            }
            case ui::WidgetKind::Toggle:
                MixInto(hash, static_cast<const ui::Toggle&>(widget).IsOn());
                MixInto(hash, static_cast<const ui::Toggle&>(widget).Usable());
                break;
            case ui::WidgetKind::Slider:
                MixInto(hash, static_cast<const ui::Slider&>(widget).Value());
                break;
            case ui::WidgetKind::InputField: {
                const auto& field = static_cast<const ui::InputField&>(widget);
                MixText(hash, field.GetText());
                MixInto(hash, field.invalid);
                break;
            }
            case ui::WidgetKind::Dropdown:
                MixInto(hash, static_cast<const ui::Dropdown&>(widget).Value());
                break;
            case ui::WidgetKind::LineGraph: {
                const auto& graph = static_cast<const ui::LineGraph&>(widget);
                for (const Vec2 point : graph.points) MixInto(hash, point);
                // The presence of the marker is mixed before its value, so a graph without one
                // differs from a graph with one, and an empty optional is never read.
                MixInto(hash, graph.marker.has_value());
                if (graph.marker) MixInto(hash, *graph.marker);
                MixInto(hash, graph.lineColor);
                break;
            }
            default:
                break;
        }
    });
    return hash;
}

// Replaces whichever editor was open. editorJustOpened_ stays set until the end of the next Draw,
// which lets the editor do its one-time work there. The buffer is filled for input fields only, as
// the other editors do not use it.
void InterfacePresenter::OpenEditor(Node& node) {
    editing_ = &node;
    editorJustOpened_ = true;
    if (const auto* field = node.GetBehavior<ui::InputField>()) editBuffer_ = field->GetText();
}

// Everything goes to one background list in call order: the counter lies lowest, then the widgets,
// then the tooltip. The editor runs last, because the walk first has to find its widget and
// rectangle.
void InterfacePresenter::Draw(Node* canvas, const MoneyCounter* counter) {
    PaintContext context;
    context.list = ImGui::GetBackgroundDrawList();
    // With 3 pixels per unit and 2 pixels per point, one unit is 1.5 points. The lower bound
    // prevents a division by zero.
    context.pointsPerUnit = pixelsPerUnit_ / std::max(pixelsPerPoint_, 1e-3f);
    context.pixelsPerPoint = pixelsPerPoint_;
    context.theme = &theme_;
    context.gui = &gui_;
    context.texts = &texts_;
    context.pictures = &pictures_;
    context.hovered = pointer_.Hovered();
    context.pressed = pointer_.Pressed();
    context.focused = editing_;
    // Runs before painting because a text's final size can depend on other texts.
    if (canvas != nullptr) ShareTextSizes(*canvas);
    context.sharedFits = &sharedFits_;
    painter_.Begin(context);
    StyleEditors();
    if (counter != nullptr) DrawMoneyCounter(*counter);

    widgetsDrawn_ = 0;
    ui::Widget* edited = nullptr;
    Rect editedRect;
    Node* focusRequested = nullptr;
    Rect focusRect;
    if (canvas != nullptr) {
        walk_.Visit(*canvas, [&](const ui::WidgetFrame& frame) {
            painter_.Paint(frame);
            ++widgetsDrawn_;
            // If several fields ask for focus in one frame, the last in drawing order gets it.
            if (frame.widget.Kind() == ui::WidgetKind::InputField &&
                static_cast<ui::InputField&>(frame.widget).TakeFocusRequest()) {
                focusRequested = &frame.node;
                focusRect = ui::detail::Intersect(frame.rect, frame.clip);
            }
            if (&frame.node == editing_) {
                edited = &frame.widget;
                // Cut to the visible part, so the editor of a half-scrolled field does not reach
                // beyond its clip area.
                editedRect = ui::detail::Intersect(frame.rect, frame.clip);
            }
        });
    }
    painter_.End();
    if (const ui::Text* tooltip = pointer_.Tooltip()) DrawTooltip(tooltip->tooltip, pointer_.TooltipPosition());
    texts_.EndFrame();
    // A request from the field already being edited is skipped, as reopening it would reload the
    // buffer and repeat the first-frame steps.
    if (focusRequested != nullptr && focusRequested != editing_) {
        // A field opened for editing takes the keyboard in the frame it shows.
        OpenEditor(*focusRequested);
        edited = focusRequested->GetBehavior<ui::InputField>();
        editedRect = focusRect;
    }
    if (edited != nullptr) {
        RunEditor(*edited, editedRect);
    } else {
        editing_ = nullptr;  // the widget went away or out of sight
    }
    // Lowered only after the editor has run, so an editor sees it set for a single frame.
    editorJustOpened_ = false;
}

// The walk first collects how far each single-line text with a shared role must shrink, and
// ui::ShareFits then needs the whole list at once. Only factors below 1 are kept, so a text
// missing from sharedFits_ is drawn at full size. The map is keyed by widget address and is
// therefore rebuilt in each Draw.
void InterfacePresenter::ShareTextSizes(Node& canvas) {
    fits_.clear();
    sharedFits_.clear();
    walk_.Visit(canvas, [&](const ui::WidgetFrame& frame) {
        if (frame.widget.Kind() != ui::WidgetKind::Text) return;
        const auto& text = static_cast<const ui::Text&>(frame.widget);
        if (text.role == ui::TextRole::Own || text.wrap || text.GetText().empty()) return;
        fits_.push_back({&text, ShrinkToFit(texts_.Get(text, frame.rect.width, gui_), text, frame.rect.width)});
    });
    ui::ShareFits(fits_);
    for (const ui::TextFit& fit : fits_) {
        if (fit.fit < 1.0f) sharedFits_[fit.text] = fit.fit;
    }
}

// Needs painter_.Begin to have run, since Points supplies the scale. An empty text draws nothing
// and leaves counterRect_ as it was.
void InterfacePresenter::DrawMoneyCounter(const MoneyCounter& counter) {
    const std::string& text = counter.Text();
    if (text.empty()) return;
    ImFont* reference = gui_.ReferenceFont(true);
    const std::string display = StripBidiMarks(text);
    const std::string income = StripBidiMarks(counter.IncomeText());
    // Measured at a font size given in units, so the width comes out in units as well.
    const float textWidth = reference->CalcTextSizeA(theme_.counterFontSize, FLT_MAX, 0.0f, display.c_str()).x;
    const float incomeWidth =
        income.empty() ? 0.0f
                       : gui_.ReferenceFont(false)->CalcTextSizeA(theme_.counterIncomeFontSize, FLT_MAX, 0.0f, income.c_str()).x;
    const float labelWidth = std::max(textWidth, incomeWidth);
    const float height = theme_.counterHeight;
    const float coin = height * 0.34f;
    // The wider of the two lines sets the width: a height of 100 gives a coin radius of 34, and a
    // label of 200 then makes the pill 200 + 125 + 68 = 393 wide.
    const float width = labelWidth + height * 1.25f + 2.0f * coin;
    // From points to pixels to units: 960 points at 2 pixels per point and 1.5 pixels per unit
    // give 1280.
    const float canvasWidth = static_cast<float>(ImGui::GetIO().DisplaySize.x) * pixelsPerPoint_ / pixelsPerUnit_;
    const Rect pill{(canvasWidth - width) * 0.5f, theme_.counterTop, width, height};
    const float k = painter_.Points(1.0f);
    counterRect_ = {pill.x * k * pixelsPerPoint_, pill.y * k * pixelsPerPoint_, pill.width * k * pixelsPerPoint_,
                    pill.height * k * pixelsPerPoint_};
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // A soft shadow from four faint layers that reach 12, 9, 6 and 3 units beyond the pill. They
    // overlap, so it is darkest close to the edge.
    for (int layer = 4; layer >= 1; --layer) {
        const float grow = 3.0f * static_cast<float>(layer);
        list.AddRectFilled(ImVec2((pill.x - grow) * k, (pill.y - grow + 5.0f) * k),
                           ImVec2((pill.x + pill.width + grow) * k, (pill.y + pill.height + grow + 5.0f) * k),
                           IM_COL32(20, 30, 60, 10), (height * 0.5f + grow) * k);
    }
    list.AddRectFilled(ImVec2(pill.x * k, pill.y * k), ImVec2((pill.x + pill.width) * k, (pill.y + pill.height) * k),
                       ImGui::ColorConvertFloat4ToU32(ToImVec4(theme_.counterFill)), height * 0.5f * k);
    const ImVec2 centre((pill.x + height * 0.5f + coin * 0.3f) * k, (pill.y + height * 0.5f) * k);
    list.AddCircleFilled(ImVec2(centre.x, centre.y + 2.5f * k), coin * k,
                         ImGui::ColorConvertFloat4ToU32(ToImVec4(theme_.coinEdge)));
    list.AddCircleFilled(centre, coin * k, ImGui::ColorConvertFloat4ToU32(ToImVec4(theme_.coin)));
    list.AddCircle(centre, coin * 0.68f * k, ImGui::ColorConvertFloat4ToU32(ToImVec4(theme_.coinEdge)), 0, 3.0f * k);
    // For a height of 100 the coin ends 94.2 units from the pill's left edge and the label starts
    // at 104.4.
    const float labelX = pill.x + height * 0.5f + coin * 1.6f;
    if (income.empty()) {
        painter_.PaintLabel(display, {labelX, pill.y, labelWidth + coin, height}, theme_.counterFontSize, true,
                            theme_.counterText, 0.5f);
        return;
    }
    // The money a little above the middle, the balance per hour under it.
    const float moneyHeight = height * 0.62f;
    painter_.PaintLabel(display, {labelX, pill.y + height * 0.04f, labelWidth + coin, moneyHeight},
                        theme_.counterFontSize, true, theme_.counterText, 0.5f);
    const bool negative = counter.IncomeNegative();
    // For a height of 100 the money takes 4 to 66 and the income 60 to 92; the boxes overlap
    // slightly, which brings the two lines closer together.
    painter_.PaintLabel(income, {labelX, pill.y + moneyHeight - height * 0.02f, labelWidth + coin, height - moneyHeight - height * 0.06f},
                        theme_.counterIncomeFontSize, false,
                        negative ? theme_.counterIncomeNegative : theme_.counterIncomePositive, 0.5f);
}

// Beside the pointer, below and to the right, kept inside the screen.
void InterfacePresenter::DrawTooltip(const std::string& text, Vec2 pointer) {
    if (text.empty()) return;
    const float fontSize = theme_.tooltipFontSize;
    const float pad = fontSize * 0.6f;
    const float k = painter_.Points(1.0f);
    // The font is chosen by its size in pixels but measured and drawn in points, which keeps it
    // sharp on dense displays.
    ImFont* font = gui_.FontFor(false, fontSize * k * pixelsPerPoint_);
    const std::string display = StripBidiMarks(text);
    const ImVec2 size = font->CalcTextSizeA(fontSize * k, FLT_MAX, 0.0f, display.c_str());
    const float width = size.x / k + 2.0f * pad;
    const float height = size.y / k + 2.0f * pad;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    const float canvasWidth = screen.x / k;
    const float canvasHeight = screen.y / k;
    float x = pointer.x + 28.0f;
    float y = pointer.y + 28.0f;
    // Flips to the other side of the pointer when there is no room: on a canvas of 1280 with the
    // pointer at 1200, a tooltip of 150 would end at 1378, so it starts at 1038. The lower bound
    // of 0 keeps its start on screen.
    if (x + width > canvasWidth) x = std::max(0.0f, pointer.x - 12.0f - width);
    if (y + height > canvasHeight) y = std::max(0.0f, pointer.y - 12.0f - height);
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    list.AddRectFilled(ImVec2(x * k, (y + 4.0f) * k), ImVec2((x + width) * k, (y + height + 4.0f) * k),
                       IM_COL32(20, 30, 60, 40), 10.0f * k);
    list.AddRectFilled(ImVec2(x * k, y * k), ImVec2((x + width) * k, (y + height) * k),
                       ImGui::ColorConvertFloat4ToU32(ToImVec4(theme_.tooltipFill)), 10.0f * k);
    list.AddText(font, fontSize * k, ImVec2(std::round((x + pad) * k), std::round((y + pad) * k)),
                 ImGui::ColorConvertFloat4ToU32(ToImVec4(theme_.tooltipText)), display.c_str());
}

// Call it between Begin and End, as the font scale belongs to the current window, and match it
// with PopFont in that same window. The scale makes up for the loaded size: 24 points from a font
// of size 32 need 0.75.
void InterfacePresenter::UseInterfaceFont(float units) {
    const float points = painter_.Points(units);
    ImFont* font = gui_.FontFor(false, points * pixelsPerPoint_);
    ImGui::PushFont(font);
    ImGui::SetWindowFontScale(points / font->FontSize);
}

// The casts rely on Kind() matching the widget's real type. A kind without an editor clears
// editing_ at once, so Editing() does not stay true for it.
void InterfacePresenter::RunEditor(ui::Widget& widget, Rect rect) {
    switch (widget.Kind()) {
        case ui::WidgetKind::InputField:
            RunTextEditor(static_cast<ui::InputField&>(widget), rect);
            break;
        case ui::WidgetKind::Dropdown:
            RunOptionList(static_cast<ui::Dropdown&>(widget), rect);
            break;
        case ui::WidgetKind::ColorPicker:
            RunColorChooser(static_cast<ui::ColorPicker&>(widget), rect);
            break;
        default:
            editing_ = nullptr;
            break;
    }
}

// Lays a transparent ImGui input exactly over the painted field. Each edit goes to the field at
// once, so leaving the editor without Enter keeps the text but does not submit it.
void InterfacePresenter::RunTextEditor(ui::InputField& field, Rect rect) {
    const float k = painter_.Points(1.0f);
    const float fontUnits = std::clamp(rect.height * 0.45f, 12.0f, 34.0f);
    const float inset = rect.height * 0.3f;
    ImGui::SetNextWindowPos(ImVec2(rect.x * k, rect.y * k));
    ImGui::SetNextWindowSize(ImVec2(rect.width * k, rect.height * k));
    if (editorJustOpened_) ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // The padding makes the input as tall as the field: a height of 60 gives a font of 27 and 16.5
    // above and below it.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(inset * k, (rect.height - fontUnits) * 0.5f * k));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(theme_.text));
    bool finished = false;
    bool entered = false;
    if (ImGui::Begin("##textEditor", nullptr, kEditorFlags)) {
        UseInterfaceFont(fontUnits);
        // Asked for once only; doing so in every frame would keep the player from leaving the
        // field.
        if (editorJustOpened_) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(-1.0f);
        entered = ImGui::InputText("##text", &editBuffer_,
                                   ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
        if (ImGui::IsItemEdited()) {
            field.Type(editBuffer_);
            editBuffer_ = field.GetText();  // the field may cut what was typed
        }
        // The focus request may not have made the input active yet in the first frame, so an
        // inactive input ends the editing only from the second frame on.
        finished = entered || (!editorJustOpened_ && !ImGui::IsItemActive());
        ImGui::PopFont();
    }
    ImGui::End();
    // The counts must match the four colours and three variables pushed above.
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(3);
    if (finished) {
        // Cleared before the field is told, so Editing() is already false when the confirm action
        // runs. The field is not touched again after Submit.
        editing_ = nullptr;
        field.EndEdit();
        // Enter runs the window's confirm action.
        if (entered) field.Submit();
    }
}

// The tiny host window takes no input; it only gives OpenPopup and BeginPopup the same ID scope,
// which they need to find each other. The popup is opened once, so that closing it is not undone
// in the next frame.
void InterfacePresenter::RunOptionList(ui::Dropdown& dropdown, Rect rect) {
    const float k = painter_.Points(1.0f);
    ImGui::SetNextWindowPos(ImVec2(rect.x * k, (rect.y + rect.height) * k));
    ImGui::SetNextWindowSize(ImVec2(1.0f, 1.0f));
    ImGui::Begin("##optionHost", nullptr, kEditorFlags | ImGuiWindowFlags_NoInputs);
    if (editorJustOpened_) ImGui::OpenPopup("##options");
    // The list opens below its field, or above it when the screen has no room for it below.
    const float fontUnits = std::clamp(rect.height * 0.45f, 12.0f, 34.0f);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The height must be known before the popup exists, so it is estimated from the rows: 5
    // options at 27 points with a spacing of 4 and a padding of 8 give 5 * 31 + 16 = 171.
    const float listHeight = static_cast<float>(dropdown.options.size()) *
                                 (painter_.Points(fontUnits) + style.ItemSpacing.y) +
                             2.0f * style.WindowPadding.y;
    const float below = (rect.y + rect.height + 6.0f) * k;
    // Opens upwards only if the list overflows below and fits above; if it fits on neither side it
    // stays below.
    const bool opensUp = below + listHeight > ImGui::GetIO().DisplaySize.y && (rect.y - 6.0f) * k >= listHeight;
    if (opensUp) {
        // The pivot (0, 1) places the popup's bottom-left corner at this point, so the list grows
        // upwards from the field.
        ImGui::SetNextWindowPos(ImVec2(rect.x * k, (rect.y - 6.0f) * k), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
    } else {
        ImGui::SetNextWindowPos(ImVec2(rect.x * k, below));
    }
    // At least as wide as the field, and wider when an option needs it.
    ImGui::SetNextWindowSizeConstraints(ImVec2(rect.width * k, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
    if (ImGui::BeginPopup("##options")) {
        UseInterfaceFont(fontUnits);
        for (std::size_t i = 0; i < dropdown.options.size(); ++i) {
            // The index serves as ID, so two options with the same text stay separate entries.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(dropdown.options[i].c_str(), static_cast<std::int32_t>(i) == dropdown.Value())) {
                dropdown.SetValue(static_cast<std::int32_t>(i));
                ImGui::CloseCurrentPopup();
                editing_ = nullptr;
            }
            ImGui::PopID();
        }
        ImGui::PopFont();
        ImGui::EndPopup();
    } else if (!editorJustOpened_) {
        // No popup after the first frame means that it was dismissed, so the editor closes and the
        // value stays.
        editing_ = nullptr;
    }
    ImGui::End();
}

// Uses the same host window and one-time opening as the option list, but always opens below. The
// popup stays open while colours are tried, and each change reaches the picker at once.
void InterfacePresenter::RunColorChooser(ui::ColorPicker& picker, Rect rect) {
    const float k = painter_.Points(1.0f);
    ImGui::SetNextWindowPos(ImVec2(rect.x * k, (rect.y + rect.height) * k));
    ImGui::SetNextWindowSize(ImVec2(1.0f, 1.0f));
    ImGui::Begin("##colorHost", nullptr, kEditorFlags | ImGuiWindowFlags_NoInputs);
    if (editorJustOpened_) ImGui::OpenPopup("##colors");
    ImGui::SetNextWindowPos(ImVec2(rect.x * k, (rect.y + rect.height + 6.0f) * k));
    if (ImGui::BeginPopup("##colors")) {
        ui::Color color = picker.GetColor();
        float rgb[3] = {color.r, color.g, color.b};
        ImGui::SetNextItemWidth(std::max(rect.width, 360.0f) * k);
        if (ImGui::ColorPicker3("##picker", rgb, ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_NoInputs)) {
            // Only red, green and blue are edited; the alpha read above is handed back unchanged.
            picker.SetColor({rgb[0], rgb[1], rgb[2], color.a});
        }
        ImGui::EndPopup();
    } else if (!editorJustOpened_) {
        editing_ = nullptr;
    }
    ImGui::End();
}

}  // namespace bm::app
