#include "ui/name_edit.h"

#include "engine/node.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/utf8_cut.h"
#include "ui/widget.h"

namespace bm::ui {

namespace {
void Show(Widget* widget, bool shown) {
    if (widget != nullptr) widget->GetNode().SetActive(shown);
}
}  // namespace

void BindNameEditHeader(const Node& window, NameEditWidgets& widgets, std::function<void()> onClose,
                        std::function<void()> onEdit, std::function<void()> onConfirm) {
    if (widgets.textName == nullptr) widgets.textName = FindWidget<Text>(window, "textName");
    if (widgets.buttonEditName == nullptr) widgets.buttonEditName = FindWidget<Button>(window, "buttonEditName");
    if (widgets.changeName == nullptr) widgets.changeName = FindWidget<InputField>(window, "changeName");
    if (widgets.buttonConfirmNameEdit == nullptr) {
        widgets.buttonConfirmNameEdit = FindWidget<Button>(window, "buttonConfirmNameEdit");
    }
    if (Button* close = FindWidget<Button>(window, "buttonClose")) close->AddListener(std::move(onClose));
    if (widgets.buttonEditName != nullptr) widgets.buttonEditName->AddListener(std::move(onEdit));
    if (widgets.changeName != nullptr) {
        PrepareNameInput(*widgets.changeName);
        // Enter in the name confirms it like the button.
        widgets.changeName->AddSubmitListener(onConfirm);
    }
    if (widgets.buttonConfirmNameEdit != nullptr) widgets.buttonConfirmNameEdit->AddListener(std::move(onConfirm));
}

void PrepareNameInput(InputField& changeName) {
    changeName.characterLimit = static_cast<std::int32_t>(kMaxBuildingNameLength);
    changeName.AddValueChangedListener([&changeName](const std::string&) { changeName.invalid = false; });
}

void BeginNameEdit(const NameEditWidgets& widgets, const std::string& currentName) {
    Show(widgets.textName, false);
    Show(widgets.buttonEditName, false);
    Show(widgets.changeName, true);
    Show(widgets.buttonConfirmNameEdit, true);
    if (widgets.changeName != nullptr) {
        widgets.changeName->SetText(currentName);
        widgets.changeName->invalid = false;
        // The player types at once.
        widgets.changeName->ActivateInputField();
    }
}

std::optional<std::string> ConfirmNameEdit(const NameEditWidgets& widgets) {
    InputField* input = widgets.changeName;
    if (input == nullptr) return std::nullopt;
    if (input->GetText().find(kSavedListSeparator) != std::string::npos) {
        input->invalid = true;
        return std::nullopt;
    }
    std::string name = CutToCodePoints(input->GetText(), kMaxBuildingNameLength);
    input->SetText(name);
    input->invalid = false;
    Show(widgets.textName, true);
    Show(widgets.buttonEditName, true);
    Show(input, false);
    Show(widgets.buttonConfirmNameEdit, false);
    if (widgets.textName != nullptr) widgets.textName->SetText(name);
    return name;
}

}  // namespace bm::ui
