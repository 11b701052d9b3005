/*
 * Edits text widgets in place and lists or compares child nodes; the two string edits pass the
 * field's current text through the free function of the same name and store the result.
 */
#include "ui/component_utils.h"

#include "ui/text_placeholders.h"

namespace bm::ui {

void ComponentUtils::FillPlaceholder(Text& field, std::string_view newText, int varNb) {
    field.SetText(ui::FillPlaceholder(field.GetText(), newText, varNb));
}

void ComponentUtils::MakePageBreak(Text& field) {
    field.SetText(ui::MakePageBreak(field.GetText()));
}

void ComponentUtils::MakeTextTransparent(Text& field) {
    // Works on the current alpha, so repeated calls add up: 1.0 becomes 0.5, then 0.25.
    field.color.a *= 0.5f;
}

std::vector<Node*> ComponentUtils::GetAllChildren(const Node& parent) {
    std::vector<Node*> children;
    children.reserve(parent.ChildCount());
    for (const auto& child : parent.Children()) {
        if (!child->IsDestroyed()) children.push_back(child.get());
    }
    return children;
}

bool ComponentUtils::EqualAlt(const std::vector<Node*>& list1, const std::vector<Node*>& list2) {
    if (list1.size() != list2.size()) return false;
    for (std::size_t i = 0; i < list1.size(); ++i) {
        // Compares names, not pointers, so different nodes can match; entries must not be null.
        if (list1[i]->Name() != list2[i]->Name()) return false;
    }
    return true;
}

}  // namespace bm::ui
