/*
 * Finds, operates and reads widgets by window name and slash-separated path, and writes the widget
 * trees out as JSON. Lookups begin at the nodes tagged as windows under the root and go down by
 * name. The actions and ReadText fetch their widget through Get, which throws a GameError if the
 * window or widget is missing; a control of an unsuitable kind throws as well, while a suitable
 * one that refuses the input gives false. Both dumps share one routine and differ only in which
 * windows they pass to it.
 */
#include "ui/ui_driver.h"

#include "engine/game_error.h"
#include "engine/node.h"
#include "ui/building_list_view_behavior.h"
#include "ui/building_window_behavior.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/line_graph.h"
#include "ui/player_message.h"
#include "ui/slide.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/upgrade_window_behavior.h"
#include "ui/welcome_screen_manager.h"
#include "ui/widget.h"
#include "ui/window_parts.h"

#include <cmath>

namespace bm::ui {

namespace {

// Dumps are compared as text (golden play tests): three decimals keep them stable.
double Rounded(float value) {
    // Rounding is done in double because that is what gets printed: 0.1f widened to double is
    // about 0.1000000015, times 1000 and rounded is 100, and divided again it prints as 0.1.
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

// The braced list becomes a JSON array in the order red, green, blue, alpha.
nlohmann::ordered_json ColorJson(Color color) {
    return {Rounded(color.r), Rounded(color.g), Rounded(color.b), Rounded(color.a)};
}

std::string Describe(std::string_view windowName, std::string_view widgetPath) {
    return std::string(widgetPath) + " in window " + std::string(windowName);
}

// Writes into the object that already holds the node's name and rectangle. Each cast relies on
// Kind() naming the widget's real class, so a new kind needs its own case here or its state is
// left out of the dumps. Keys keep the order in which they are set, so moving a line changes the
// dumped text.
void AddWidgetState(nlohmann::ordered_json& out, const Widget& widget) {
    switch (widget.Kind()) {
        case WidgetKind::Panel:
            out["color"] = ColorJson(static_cast<const Panel&>(widget).color);
            break;
        case WidgetKind::Text: {
            const auto& text = static_cast<const Text&>(widget);
            out["text"] = text.GetText();
            out["color"] = ColorJson(text.color);
            out["alignment"] = TextAlignmentName(text.alignment);
            out["rightToLeft"] = text.rightToLeft;
            // The key exists only for texts that have a tooltip; readers of the dump must not
            // expect it on the others.
            if (!text.tooltip.empty()) out["tooltip"] = text.tooltip;
            break;
        }
        case WidgetKind::Image:
            out["picture"] = static_cast<const Image&>(widget).picture;
            break;
        case WidgetKind::Button: {
            const auto& button = static_cast<const Button&>(widget);
            out["interactable"] = button.interactable;
            // A button without a caption gives an empty string, so the key is present for every
            // button.
            out["caption"] = button.Caption() == nullptr ? std::string() : button.Caption()->GetText();
            out["color"] = ColorJson(button.colors.normalColor);
            break;
        }
        case WidgetKind::Toggle: {
            const auto& toggle = static_cast<const Toggle&>(widget);
            out["interactable"] = toggle.interactable;
            out["isOn"] = toggle.IsOn();
            break;
        }
        case WidgetKind::Slider: {
            const auto& slider = static_cast<const Slider&>(widget);
            out["interactable"] = slider.interactable;
            out["value"] = Rounded(slider.Value());
            out["min"] = Rounded(slider.minValue);
            out["max"] = Rounded(slider.maxValue);
            break;
        }
        case WidgetKind::InputField: {
            const auto& input = static_cast<const InputField&>(widget);
            out["interactable"] = input.interactable;
            out["text"] = input.GetText();
            out["invalid"] = input.invalid;
            break;
        }
        case WidgetKind::Dropdown: {
            const auto& dropdown = static_cast<const Dropdown&>(widget);
            out["interactable"] = dropdown.interactable;
            // The value is the index of the chosen entry in the options that follow, not its text.
            out["value"] = dropdown.Value();
            out["options"] = dropdown.options;
            break;
        }
        case WidgetKind::ScrollView: {
            const auto& scroll = static_cast<const ScrollView&>(widget);
            out["contentHeight"] = Rounded(scroll.ContentHeight());
            out["verticalPosition"] = Rounded(scroll.verticalNormalizedPosition);
            break;
        }
        case WidgetKind::ColorPicker: {
            const auto& picker = static_cast<const ColorPicker&>(widget);
            out["interactable"] = picker.interactable;
            out["color"] = ColorJson(picker.GetColor());
            break;
        }
        case WidgetKind::LineGraph: {
            const auto& graph = static_cast<const LineGraph&>(widget);
            // Created as an array explicitly, so a graph without points is dumped as [] and not as
            // null.
            nlohmann::ordered_json points = nlohmann::ordered_json::array();
            for (const Vec2 point : graph.points) points.push_back({Rounded(point.x), Rounded(point.y)});
            out["points"] = std::move(points);
            if (graph.marker) out["marker"] = {Rounded(graph.marker->x), Rounded(graph.marker->y)};
            break;
        }
    }
}

}  // namespace

// Writes the node first and then its children by recursion, in their order in the tree. Hidden
// nodes are included and differ only in their "shown" value.
nlohmann::ordered_json DumpWidgetTree(const Node& node) {
    nlohmann::ordered_json out;
    out["name"] = node.Name();
    const Widget* widget = WidgetOf(node);
    out["type"] = widget == nullptr ? std::string("Node") : std::string(WidgetKindName(widget->Kind()));
    // Tells whether the node is switched on, not whether it is within the screen. A disabled
    // widget hides only itself here: its children are judged by their own widget and the active
    // state of the hierarchy.
    out["shown"] = node.IsActiveInHierarchy() && (widget == nullptr || widget->enabled);
    const Rect rect = LocalRect(node);
    out["rect"] = {Rounded(rect.x), Rounded(rect.y), Rounded(rect.width), Rounded(rect.height)};
    if (widget != nullptr) AddWidgetState(out, *widget);
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const auto& child : node.Children()) {
        // A destroyed node can still be in its parent's list, so it is skipped together with
        // everything below it.
        if (!child->IsDestroyed()) children.push_back(DumpWidgetTree(*child));
    }
    // Nodes without remaining children get no "children" key at all.
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

// The first behavior found decides, since each kind of window keeps its own sign of being closed.
// A window that is sliding out is still in the tree and active, but no longer counts as open.
bool IsOpenWindow(const Node& window) {
    if (window.IsDestroyed() || !window.IsActiveInHierarchy()) return false;
    if (const auto* base = window.GetBehavior<BuildingWindowBehavior>()) return !base->IsClosing();
    if (const auto* upgrade = window.GetBehavior<UpgradeWindowBehavior>()) return !upgrade->IsClosing();
    if (const auto* dialog = window.GetBehavior<TwoChoiceDialogBehavior>()) return !dialog->IsClosing();
    // Judged by where the strip is heading, not by where it is: it counts as open while still
    // sliding in, and stops counting once its target is below the screen.
    if (const auto* message = window.GetBehavior<PlayerMessage>()) return message->targetPos.y >= 0.0f;
    if (const auto* panel = window.GetBehavior<BuildingListViewBehavior>()) return panel->isOpen;
    if (const auto* page = window.GetBehavior<WelcomeScreenPageBehavior>()) return !page->IsClosing();
    // A tagged window with none of these behaviors, such as a tutorial instruction, is open for as
    // long as it is active.
    return true;
}

std::vector<Node*> UiDriver::Windows() const {
    return root_.FindDescendantsWithTag(kWindowTag);
}

std::vector<Node*> UiDriver::OpenWindows() const {
    std::vector<Node*> open;
    for (Node* window : Windows()) {
        if (IsOpenWindow(*window)) open.push_back(window);
    }
    return open;
}

// Searches all tagged windows, so one that is closing can be found too. If several share a name,
// the first in the list is taken.
Node* UiDriver::FindWindow(std::string_view windowName) const {
    for (Node* window : Windows()) {
        if (window->Name() == windowName) return window;
    }
    return nullptr;
}

// Each part of the path may lie at any depth below the part before it, so "Card/buttonContinue"
// and "buttonContinue" both lead to a tutorial's button. Naming a parent is needed only where a
// name occurs more than once.
Widget* UiDriver::Find(std::string_view windowName, std::string_view widgetPath) const {
    Node* node = FindWindow(windowName);
    std::size_t start = 0;
    while (node != nullptr && start <= widgetPath.size()) {
        // Without a further slash, find gives npos and min turns it into the length. For
        // "Card/buttonContinue", 19 characters long, the first part is 0 to 4 and the second 5 to
        // 19; start then becomes 20 and the loop ends.
        const std::size_t end = std::min(widgetPath.find('/', start), widgetPath.size());
        node = node->FindDescendant(widgetPath.substr(start, end - start));
        start = end + 1;
    }
    // A node that exists but carries no widget gives null, the same as a path that leads nowhere.
    return node == nullptr ? nullptr : WidgetOf(*node);
}

Widget& UiDriver::Get(std::string_view windowName, std::string_view widgetPath) const {
    // The window is checked on its own so that the error tells a missing window from a missing
    // widget.
    if (FindWindow(windowName) == nullptr) throw GameError("UiDriver: no open window " + std::string(windowName));
    Widget* widget = Find(windowName, widgetPath);
    if (widget == nullptr) throw GameError("UiDriver: no widget " + Describe(windowName, widgetPath));
    return *widget;
}

// The result is the control's own answer to the click. Other kinds throw, so a wrong path shows up
// at once instead of looking like a refused click.
bool UiDriver::Click(std::string_view windowName, std::string_view widgetPath) const {
    Widget& widget = Get(windowName, widgetPath);
    if (widget.Kind() == WidgetKind::Button) return static_cast<Button&>(widget).Click();
    if (widget.Kind() == WidgetKind::Toggle) return static_cast<Toggle&>(widget).Click();
    throw GameError("UiDriver: cannot click the " + std::string(WidgetKindName(widget.Kind())) + " " +
                    Describe(windowName, widgetPath));
}

bool UiDriver::Type(std::string_view windowName, std::string_view widgetPath, const std::string& text,
                    bool endEdit) const {
    Widget& widget = Get(windowName, widgetPath);
    if (widget.Kind() != WidgetKind::InputField) {
        throw GameError("UiDriver: cannot type into the " + std::string(WidgetKindName(widget.Kind())) + " " +
                        Describe(windowName, widgetPath));
    }
    auto& input = static_cast<InputField&>(widget);
    // If the field does not take the text, editing is not ended either, so nothing that hangs on
    // the end of an edit is set off.
    if (!input.Type(text)) return false;
    if (endEdit) input.EndEdit();
    return true;
}

bool UiDriver::SetValue(std::string_view windowName, std::string_view widgetPath, float value) const {
    Widget& widget = Get(windowName, widgetPath);
    if (widget.Kind() == WidgetKind::Slider) {
        auto& slider = static_cast<Slider&>(widget);
        // Usable is asked first because the call below reports nothing back; the caller learns
        // only from this false that the value was not set.
        if (!slider.Usable()) return false;
        slider.SetValue(value);
        return true;
    }
    if (widget.Kind() == WidgetKind::Dropdown) {
        auto& dropdown = static_cast<Dropdown&>(widget);
        if (!dropdown.Usable()) return false;
        // For a dropdown the number is an option's index, and its fraction is cut off: 2.9 selects
        // 2.
        dropdown.SetValue(static_cast<std::int32_t>(value));
        return true;
    }
    throw GameError("UiDriver: cannot set a value on the " + std::string(WidgetKindName(widget.Kind())) + " " +
                    Describe(windowName, widgetPath));
}

std::string UiDriver::ReadText(std::string_view windowName, std::string_view widgetPath) const {
    const Widget& widget = Get(windowName, widgetPath);
    switch (widget.Kind()) {
        case WidgetKind::Text:
            return static_cast<const Text&>(widget).GetText();
        case WidgetKind::Button: {
            const Text* caption = static_cast<const Button&>(widget).Caption();
            return caption == nullptr ? std::string() : caption->GetText();
        }
        case WidgetKind::InputField:
            return static_cast<const InputField&>(widget).GetText();
        case WidgetKind::Dropdown: {
            const auto& dropdown = static_cast<const Dropdown&>(widget);
            // A negative value turns into a huge unsigned number, so the one comparison below
            // covers both ends: with three options, -1 and 3 both give an empty string.
            const auto index = static_cast<std::size_t>(dropdown.Value());
            return index < dropdown.options.size() ? dropdown.options[index] : std::string();
        }
        default:
            // Throwing keeps a widget that cannot hold text apart from one whose text is empty.
            throw GameError("UiDriver: the " + std::string(WidgetKindName(widget.Kind())) + " " +
                            Describe(windowName, widgetPath) + " has no text");
    }
}

namespace {
nlohmann::ordered_json DumpWindows(const std::vector<Node*>& list) {
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    for (Node* window : list) {
        nlohmann::ordered_json entry;
        entry["window"] = window->Name();
        entry["shown"] = window->IsActiveInHierarchy();
        const Vec2 position = PivotPosition(*window);
        // Windows below the screen (message strips at rest, closing windows) are off screen.
        entry["onScreen"] = window->IsActiveInHierarchy() && position.y > 0.0f;
        entry["position"] = {Rounded(position.x), Rounded(position.y)};
        if (const auto* base = window->GetBehavior<BuildingWindowBehavior>()) {
            // Only building windows have these two keys. "closing" tells a window on its way out
            // from an open one in the full dump.
            entry["plotId"] = base->plotId;
            entry["closing"] = base->IsClosing();
        }
        entry["widgets"] = DumpWidgetTree(*window);
        windows.push_back(std::move(entry));
    }
    nlohmann::ordered_json out;
    out["windows"] = std::move(windows);
    return out;
}
}  // namespace

// Includes closing and inactive windows among those found by tag, so the entries need their state
// keys to be told apart.
nlohmann::ordered_json UiDriver::DumpJson() const {
    return DumpWindows(Windows());
}

// Keeps only what IsOpenWindow accepts, so a window drops out when its closing begins, not when it
// is gone.
nlohmann::ordered_json UiDriver::DumpOpenWindowsJson() const {
    return DumpWindows(OpenWindows());
}

}  // namespace bm::ui
