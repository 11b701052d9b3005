/*
 * Closes the frontmost window by pressing its own button, so the handler on that button does the
 * work. The container's children are searched from last to first, because later siblings draw on
 * top, and the first eligible one decides the result.
 */
#include "ui/window_keyboard.h"

#include "engine/node.h"
#include "ui/building_window_behavior.h"
#include "ui/controls.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

namespace bm::ui {

namespace {

bool Closing(const Node& window) {
    // A node with neither behaviour counts as not closing.
    if (const auto* building = window.GetBehavior<BuildingWindowBehavior>()) return building->IsClosing();
    if (const auto* dialog = window.GetBehavior<TwoChoiceDialogBehavior>()) return dialog->IsClosing();
    return false;
}

// Null covers a missing, hidden or unusable button alike, so callers need a single check.
Button* UsableButton(Node& window, std::string_view name) {
    Node* node = window.FindDescendant(name);
    if (node == nullptr || !node->IsActiveInHierarchy()) return nullptr;
    auto* button = node->GetBehavior<Button>();
    return button != nullptr && button->Usable() ? button : nullptr;
}

}  // namespace

bool CloseTopmostWindow(WindowManager& windows) {
    const auto& children = windows.Container().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node& window = **it;
        if (window.IsDestroyed() || !window.IsActiveInHierarchy() || window.HasTag(kDarkPaneTag)) continue;
        // A window already on its way out is passed over, so a second press reaches the one
        // beneath it.
        if (Closing(window)) continue;
        if (const auto* dialog = window.GetBehavior<TwoChoiceDialogBehavior>()) {
            // Returning here, instead of continuing, keeps the windows under the dialog from
            // closing.
            if (dialog->cannotCancel) return false;
            Button* no = UsableButton(window, "buttonNo");
            return no != nullptr && no->Click();
        }
        Button* close = UsableButton(window, "buttonClose");
        return close != nullptr && close->Click();
    }
    return false;
}

}  // namespace bm::ui
