#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bm {
class Node;
}

namespace bm::ui {

class Button;
class InputField;
class Text;

// Building names are stored inside the saved building list, whose records are joined by this
// word: a name carrying it would split its record in two on the next load.
inline constexpr std::string_view kSavedListSeparator = "breakJson";
inline constexpr std::size_t kMaxBuildingNameLength = 64;

// The renaming elements of a window (any may be missing from its template).
struct NameEditWidgets {
    Text* textName = nullptr;
    Button* buttonEditName = nullptr;
    InputField* changeName = nullptr;
    Button* buttonConfirmNameEdit = nullptr;
};

// Limits the input to the longest name and clears its refusal mark as the player types.
void PrepareNameInput(InputField& changeName);
// The header of a building window: finds the renaming elements not set yet ("textName",
// "buttonEditName", "changeName", "buttonConfirmNameEdit") and "buttonClose" in the window,
// wires the three buttons and prepares the input (enter in it confirms like its button).
void BindNameEditHeader(const Node& window, NameEditWidgets& widgets, std::function<void()> onClose,
                        std::function<void()> onEdit, std::function<void()> onConfirm);
// Hides the name and its button, shows the input (holding currentName) and its button; the
// input takes the keyboard at once.
void BeginNameEdit(const NameEditWidgets& widgets, const std::string& currentName);
// The typed name, cut to kMaxBuildingNameLength code points, with the name shown again and the
// input hidden; none (the input marked invalid and left open) when the name would break the
// saved list. Empty names are the player's choice.
std::optional<std::string> ConfirmNameEdit(const NameEditWidgets& widgets);

}  // namespace bm::ui
