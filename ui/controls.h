#pragma once

#include "ui/widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bm {
class Node;
}

namespace bm::ui {

// A widget the player can use. `interactable` false greys it out and ignores the player.
class Selectable : public Widget {
public:
    bool interactable = true;
    // Interactable, enabled and shown: the player (or the test driver) can use it now.
    bool Usable() const;

protected:
    explicit Selectable(WidgetKind kind) : Widget(kind) {}
};

struct ButtonColors {
    Color normalColor = Color::White();
    Color highlightedColor = Color::Gray(0.96f);
    Color pressedColor = Color::Gray(0.78f);
    Color disabledColor = Color::Gray(0.78f, 0.5f);
};

class Button final : public Selectable {
public:
    static constexpr std::string_view kTypeName = "Button";
    Button() : Selectable(WidgetKind::Button) {}

    void AddListener(std::function<void()> action) { onClick_.push_back(std::move(action)); }
    void RemoveAllListeners() { onClick_.clear(); }
    std::size_t ListenerCount() const { return onClick_.size(); }
    // Runs the bound actions in order when the button is usable; false when it is not.
    bool Click();
    // The colour the presenter fills the button with.
    Color CurrentColor() const { return interactable ? colors.normalColor : colors.disabledColor; }
    // The caption: the first text among the button's direct children, or null.
    Text* Caption() const;

    ButtonColors colors;
    // Where the last press ended, as fractions of the button from its lower-left corner (y up);
    // the pointer sets it before Click (a map reads the place from it). The middle by default.
    Vec2 pressPoint{0.5f, 0.5f};

private:
    std::vector<std::function<void()>> onClick_;
};

class Toggle final : public Selectable {
public:
    static constexpr std::string_view kTypeName = "Toggle";
    Toggle() : Selectable(WidgetKind::Toggle) {}

    bool IsOn() const { return isOn_; }
    // Sets the state; listeners hear of a change unless `notify` is false.
    void SetIsOn(bool on, bool notify = true);
    // The player's tap: flips the state when usable.
    bool Click();
    void AddListener(std::function<void(bool)> action) { onValueChanged_.push_back(std::move(action)); }
    void RemoveAllListeners() { onValueChanged_.clear(); }

private:
    bool isOn_ = false;
    std::vector<std::function<void(bool)>> onValueChanged_;
};

class Slider final : public Selectable {
public:
    static constexpr std::string_view kTypeName = "Slider";
    Slider() : Selectable(WidgetKind::Slider) {}

    float Value() const { return value_; }
    // Clamps to [minValue, maxValue] (rounds with wholeNumbers); listeners hear of a change.
    void SetValue(float value, bool notify = true);
    void AddListener(std::function<void(float)> action) { onValueChanged_.push_back(std::move(action)); }
    void RemoveAllListeners() { onValueChanged_.clear(); }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;

private:
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> onValueChanged_;
};

class InputField final : public Selectable {
public:
    static constexpr std::string_view kTypeName = "InputField";
    InputField() : Selectable(WidgetKind::InputField) {}

    const std::string& GetText() const { return text_; }
    // Sets the text without telling anyone (the game filling the field).
    void SetText(std::string text) { text_ = std::move(text); }
    // The player typed: the text is replaced and value listeners hear of it. Ignored when the
    // field is not usable; characterLimit (when above 0) cuts the text in code points.
    bool Type(std::string text);
    // The player finished editing (enter or focus lost): end-edit listeners hear of it.
    void EndEdit();
    void AddValueChangedListener(std::function<void(const std::string&)> action) {
        onValueChanged_.push_back(std::move(action));
    }
    void AddEndEditListener(std::function<void(const std::string&)> action) { onEndEdit_.push_back(std::move(action)); }
    // The player pressed Enter in the field (after EndEdit): the window's confirm action.
    void Submit();
    void AddSubmitListener(std::function<void()> action) { onSubmit_.push_back(std::move(action)); }
    // Asks the presenter to put the keyboard into this field as soon as it shows.
    void ActivateInputField() { focusRequested_ = true; }
    // The request, once: true the first time it is asked after ActivateInputField.
    bool TakeFocusRequest() { return std::exchange(focusRequested_, false); }

    std::string placeholder;
    std::int32_t characterLimit = 0;
    // The last entry was refused; the presenter draws the field in the warning style.
    bool invalid = false;

private:
    std::string text_;
    std::vector<std::function<void(const std::string&)>> onValueChanged_;
    std::vector<std::function<void(const std::string&)>> onEndEdit_;
    std::vector<std::function<void()>> onSubmit_;
    bool focusRequested_ = false;
};

class Dropdown final : public Selectable {
public:
    static constexpr std::string_view kTypeName = "Dropdown";
    Dropdown() : Selectable(WidgetKind::Dropdown) {}

    std::int32_t Value() const { return value_; }
    // Selects an option by index (clamped into the list); listeners hear of a change.
    void SetValue(std::int32_t index, bool notify = true);
    void AddListener(std::function<void(std::int32_t)> action) { onValueChanged_.push_back(std::move(action)); }
    void RemoveAllListeners() { onValueChanged_.clear(); }

    std::vector<std::string> options;

private:
    std::int32_t value_ = 0;
    std::vector<std::function<void(std::int32_t)>> onValueChanged_;
};

// A scrolling viewport over one content element. Its rectangle is the viewport; the content
// node (usually its child named "Content") holds the rows and carries the content height.
class ScrollView final : public Widget {
public:
    static constexpr std::string_view kTypeName = "ScrollView";
    ScrollView() : Widget(WidgetKind::ScrollView) {}

    Node* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    // The scroll bar: 1 is scrolled to the top, 0 to the bottom.
    float verticalNormalizedPosition = 1.0f;
    // The horizontal bar: 0 is scrolled to the left end, 1 to the right end.
    float horizontalNormalizedPosition = 0.0f;

    float ContentHeight() const;
};

class ColorPicker final : public Selectable {
public:
    static constexpr std::string_view kTypeName = "ColorPicker";
    ColorPicker() : Selectable(WidgetKind::ColorPicker) {}

    Color GetColor() const { return color_; }
    void SetColor(Color color, bool notify = true);
    void AddListener(std::function<void(Color)> action) { onColorChanged_.push_back(std::move(action)); }

private:
    Color color_ = Color::White();
    std::vector<std::function<void(Color)>> onColorChanged_;
};

}  // namespace bm::ui
