#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace bm {
class Node;
}

namespace bm::ui {

class Widget;

// Drives the interface headlessly, as the player would: find a widget by window and name,
// click it, type into it, read it, and dump every window as JSON (`simulate --script` and
// tests). Windows are the nodes tagged as windows below the root it is given; a widget is
// named by its node name or by a path of names joined with "/" ("buttonYes/Text"), each
// found depth first below the previous one.
class UiDriver {
public:
    explicit UiDriver(Node& root) : root_(root) {}

    std::vector<Node*> Windows() const;
    // The windows the player sees now (see IsOpenWindow), in drawing order.
    std::vector<Node*> OpenWindows() const;
    // The first window with this object name that is not destroyed, or null.
    Node* FindWindow(std::string_view windowName) const;
    Widget* Find(std::string_view windowName, std::string_view widgetPath) const;
    // Fails with "UiDriver: ..." naming what is missing.
    Widget& Get(std::string_view windowName, std::string_view widgetPath) const;

    // A button's click or a toggle's flip; false when the widget is hidden, disabled or not
    // interactable. Fails for other kinds of widget.
    bool Click(std::string_view windowName, std::string_view widgetPath) const;
    // Types into an input field (then ends the edit unless told not to); false when unusable.
    bool Type(std::string_view windowName, std::string_view widgetPath, const std::string& text,
              bool endEdit = true) const;
    // A slider's value or a drop-down's option index; false when unusable.
    bool SetValue(std::string_view windowName, std::string_view widgetPath, float value) const;
    // A text's text, a button's caption, an input field's text or a drop-down's chosen option.
    std::string ReadText(std::string_view windowName, std::string_view widgetPath) const;

    nlohmann::ordered_json DumpJson() const;
    std::string Dump(int indent = 2) const { return DumpJson().dump(indent); }
    // The same for the open windows only.
    nlohmann::ordered_json DumpOpenWindowsJson() const;

private:
    Node& root_;
};

nlohmann::ordered_json DumpWidgetTree(const Node& node);

// Whether a window node is open for the player: not destroyed nor hidden, and not closing (a
// window or dialog sliding out, a message strip at rest, a construction panel put away).
bool IsOpenWindow(const Node& window);

}  // namespace bm::ui
