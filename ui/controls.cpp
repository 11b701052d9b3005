/*
 * Holds the state changes of the interactive widgets and tells their listeners. Click, Type and
 * Submit stand for the player and do nothing on an unusable widget, while the setters work
 * regardless of that. Setters store the new value before notifying, so a listener that reads the
 * widget sees the new state.
 */
#include "ui/controls.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "ui/layout.h"
#include "ui/line_graph.h"
#include "ui/utf8_cut.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace bm::ui {

namespace {

// Listeners may rebind or destroy their own widget, so a copy runs. A failing listener is
// logged and the others still run, as a failing update would be.
template <class Listeners, class... Args>
void Notify(const Widget& owner, const Listeners& listeners, const Args&... args) {
    if (listeners.empty()) return;
    const Listeners copy = listeners;
    for (const auto& listener : copy) {
        if (!listener) continue;
        try {
            listener(args...);
        } catch (const std::exception& error) {
            owner.GetScene().GetLog().Error("Exception in a listener of " + owner.GetNode().Name(), error);
        }
    }
}

}  // namespace

bool Selectable::Usable() const {
    return interactable && enabled && GetNode().IsActiveInHierarchy();
}

// True means the press was accepted, even when no listener is bound or one of them threw.
bool Button::Click() {
    if (!Usable()) return false;
    Notify(*this, onClick_);
    return true;
}

Text* Button::Caption() const {
    for (const auto& child : GetNode().Children()) {
        if (child->IsDestroyed()) continue;
        if (auto* text = child->GetBehavior<Text>()) return text;
    }
    return nullptr;
}

void Toggle::SetIsOn(bool on, bool notify) {
    // An unchanged value stops here, so a listener that sets the same state again does not start
    // another round.
    if (on == isOn_) return;
    isOn_ = on;
    if (notify) Notify(*this, onValueChanged_, isOn_);
}

bool Toggle::Click() {
    if (!Usable()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Slider::SetValue(float value, bool notify) {
    // std::clamp needs its bounds in order, so they are sorted first: with minValue 10 and
    // maxValue 0, a value of 12 becomes 10.
    float clamped = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) clamped = std::round(clamped);
    if (clamped == value_) return;
    value_ = clamped;
    if (notify) Notify(*this, onValueChanged_, value_);
}

bool InputField::Type(std::string text) {
    if (!Usable()) return false;
    if (characterLimit > 0) text = CutToCodePoints(text, static_cast<std::size_t>(characterLimit));
    text_ = std::move(text);
    // Unlike the setters, this notifies even when the text is the same as before.
    Notify(*this, onValueChanged_, text_);
    return true;
}

void InputField::EndEdit() {
    Notify(*this, onEndEdit_, text_);
}

void InputField::Submit() {
    if (Usable()) Notify(*this, onSubmit_);
}

void Dropdown::SetValue(std::int32_t index, bool notify) {
    const auto last = static_cast<std::int32_t>(options.size()) - 1;
    // An empty list gives last = -1, which std::clamp cannot take as an upper bound, so the index
    // falls back to 0. With three options, index 7 becomes 2.
    const std::int32_t clamped = last < 0 ? 0 : std::clamp(index, 0, last);
    if (clamped == value_) return;
    value_ = clamped;
    if (notify) Notify(*this, onValueChanged_, value_);
}

float ScrollView::ContentHeight() const {
    return content == nullptr ? 0.0f : Height(*content);
}

void ColorPicker::SetColor(Color color, bool notify) {
    if (color == color_) return;
    color_ = color;
    if (notify) Notify(*this, onColorChanged_, color_);
}

void LineGraph::Hover(std::optional<float> x) {
    // Two empty optionals compare equal, so leaving the graph is reported once.
    if (x == hovered_) return;
    hovered_ = x;
    Notify(*this, onHover_, hovered_);
}

}  // namespace bm::ui
