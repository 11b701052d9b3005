#pragma once

#include "engine/game_error.h"
#include "engine/node.h"
#include "ui/widget.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace bm::ui {

// Lookups among an element's direct children and small text edits every window uses. The
// placeholder and line-break texts themselves are ui/text_placeholders.h.
struct ComponentUtils {
    // Rewrites the field's own text: placeholder varNb filled with newText (see FillPlaceholder).
    static void FillPlaceholder(Text& field, std::string_view newText, int varNb);
    static void MakePageBreak(Text& field);
    // Halves the opacity of the text's colour.
    static void MakeTextTransparent(Text& field);

    // The direct children, in order.
    static std::vector<Node*> GetAllChildren(const Node& parent);

    // The first direct child carrying a T, in child order; fails with
    // "Component <T> not found in children of <element>." when none does.
    template <class T>
    static T& GetComponentOnlyInChildren(const Node& element) {
        for (const auto& child : element.Children()) {
            if (child->IsDestroyed()) continue;
            if (T* found = child->GetBehavior<T>()) return *found;
        }
        throw GameError("Component " + std::string(TypeName<T>()) + " not found in children of " + element.Name() +
                        ".");
    }

    // Every T found on the direct children, in order.
    template <class T>
    static std::vector<T*> GetComponentsOnlyInChildren(const Node& element) {
        std::vector<T*> found;
        for (const auto& child : element.Children()) {
            if (child->IsDestroyed()) continue;
            for (T* component : child->GetBehaviors<T>()) found.push_back(component);
        }
        return found;
    }

    // Some direct child carries a T and is not skipped: hidden children are skipped when
    // excludeDisabledChildren is set, and an image counts only while it is shown and enabled.
    template <class T>
    static bool ComponentExistsInChildren(const Node& parent, bool excludeDisabledChildren) {
        for (const auto& child : parent.Children()) {
            if (child->IsDestroyed()) continue;
            if (excludeDisabledChildren && !child->IsActiveInHierarchy()) continue;
            T* component = child->GetBehavior<T>();
            if (component == nullptr) continue;
            if constexpr (std::is_same_v<T, Image>) {
                if (!component->enabled || !child->IsActiveInHierarchy()) continue;
            }
            return true;
        }
        return false;
    }

    // Same length and the same object name at every position.
    static bool EqualAlt(const std::vector<Node*>& list1, const std::vector<Node*>& list2);

    template <class T>
    static std::string_view TypeName() {
        if constexpr (requires { T::kTypeName; }) {
            return T::kTypeName;
        } else {
            return typeid(T).name();
        }
    }
};

}  // namespace bm::ui
