#pragma once

#include "app/interface_theme.h"
#include "app/text_layout.h"
#include "app/widget_painter.h"
#include "cityview/interface_pointer.h"
#include "cityview/interface_walk.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace bm::ui {
class UserInterfaceManager;
}

namespace bm {
class MoneyCounter;
class Node;
struct InputState;
}  // namespace bm

namespace bm::app {

class GuiLayer;
class PictureCache;
struct WindowSize;

// Shows the interface model over the city and hands the player's input back to it: the money
// counter, then every widget below the canvas in drawing order at its model rectangle. Presses
// and drags go to the widgets before the scene's frame (InterfacePointer); typing, option lists
// and colour choices run in Dear ImGui editors over the widget that was clicked.
class InterfacePresenter {
public:
    InterfacePresenter(const GuiLayer& gui, PictureCache& pictures) : gui_(gui), pictures_(pictures) {}

    // Before the scene's frame: sizes the canvas to the window (pixelsPerUnit from
    // InterfacePixelsPerUnit), routes the pointer (the mouse, or a single finger) and marks the
    // input as taken when it is over the interface.
    void BeginFrame(Node* canvas, const WindowSize& size, float pixelsPerUnit, InputState& input);
    // The window container: a window wholly under an opaque one is neither drawn nor hit.
    void SetWindowStack(const Node* container) {
        walk_.SetStack(container);
        pointer_.SetStack(container);
    }
    // After the scene's frame: draws the money counter and the interface, and runs the open editor.
    void Draw(Node* canvas, const MoneyCounter* counter);

    std::size_t WidgetsDrawn() const { return widgetsDrawn_; }
    // A hash of everything the interface would draw (rectangles, texts, colours, states, the
    // pointer's highlight and the counter): equal signatures draw the same picture.
    std::uint64_t Signature(Node* canvas, const MoneyCounter* counter);
    // An editor is open: it blinks and takes typing, so every frame is drawn.
    bool Editing() const { return editing_ != nullptr; }
    // The money counter's pill as last drawn, in pixels from the top-left corner (empty before).
    Rect CounterRect() const { return counterRect_; }
    const InterfaceTheme& Theme() const { return theme_; }
    // Every frame, before drawing: the fields, toggles, scroll bars, the money counter and Dear
    // ImGui's editors (text editor, option lists, colour chooser) take the look's style slots.
    // Copies colours only.
    void TakeLook(const ui::UserInterfaceManager& look);

private:
    void DrawMoneyCounter(const MoneyCounter& counter);
    void OpenEditor(Node& node);
    void RunEditor(ui::Widget& widget, Rect rect);
    void RunTextEditor(ui::InputField& field, Rect rect);
    void RunOptionList(ui::Dropdown& dropdown, Rect rect);
    void RunColorChooser(ui::ColorPicker& picker, Rect rect);
    void UseInterfaceFont(float units);
    void StyleEditors();

    const GuiLayer& gui_;
    PictureCache& pictures_;
    InterfaceTheme theme_;
    TextLayoutCache texts_;
    InterfacePointer pointer_;
    InterfaceWalk walk_;
    WidgetPainter painter_;
    float pixelsPerUnit_ = 1.0f;
    float pixelsPerPoint_ = 1.0f;
    bool mouseWasHeld_ = false;
    std::size_t widgetsDrawn_ = 0;
    Rect counterRect_;

    // The widget whose editor is open; compared only, it may be gone.
    const Node* editing_ = nullptr;
    bool editorJustOpened_ = false;
    std::string editBuffer_;
};

}  // namespace bm::app
