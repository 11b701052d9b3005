#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace bm {

class Scene;

// Nodes whose model moves and turns freely (cars, their wheels) or that stand many times over
// (traffic lights): the renderer draws their whole mesh, every node of one model in a single
// instanced call, instead of the faces it keeps per fixed rotation.
inline constexpr std::string_view kMovingModelTag = "MovingModel";

// 2-D placement of an interface node, in interface units relative to its parent.
struct Transform2D {
    Vec2 position;
    Vec2 size;
    Vec2 scale{1.0f, 1.0f};
    float rotationDegrees = 0.0f;
};

// 3-D placement of a world node, relative to its parent.
struct Transform3D {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1.0f, 1.0f, 1.0f};
};

// A named object of a scene: tags, ordered children, an active flag, both transforms,
// behaviours, and optionally the model the renderer draws for it.
class Node {
public:
    Node(Scene& scene, Node* parent, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Scene& GetScene() const { return scene_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void AddTag(std::string_view tag);
    void RemoveTag(std::string_view tag);
    bool HasTag(std::string_view tag) const;
    const std::vector<std::string>& Tags() const { return tags_; }

    bool IsActiveSelf() const { return active_; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active) { active_ = active; }

    // Children, in order. Creating a child appends it (or inserts it at index).
    Node& CreateChild(std::string name);
    Node& CreateChildAt(std::size_t index, std::string name);
    Node* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node& Child(std::size_t index) const { return *children_.at(index); }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // Moves this node under another parent, at the end of its children. Moving a node under
    // itself or one of its descendants, or moving the root, fails with GameError.
    void SetParent(Node& newParent);

    // First direct child with this name, or null. Destroyed nodes are never found.
    Node* FindChild(std::string_view name) const;
    // First node with this name below this one, depth first in child order, or null.
    Node* FindDescendant(std::string_view name) const;
    // Every node below this one carrying the tag, depth first in child order.
    std::vector<Node*> FindDescendantsWithTag(std::string_view tag) const;

    Transform2D& Ui() { return ui_; }
    const Transform2D& Ui() const { return ui_; }
    Transform3D& World() { return world_; }
    const Transform3D& World() const { return world_; }
    // Position and rotation in world space, composed through the parents.
    Vec3 WorldPosition() const;
    Quat WorldRotation() const;
    // Scale composed through the parents, axis by axis.
    Vec3 WorldScale() const;

    // The procedural model drawn for this node ("" for none) and its local bounds, which
    // the renderer and picking use.
    const std::string& Model() const { return model_; }
    void SetModel(std::string modelPath) { model_ = std::move(modelPath); }
    const std::optional<Bounds>& LocalBounds() const { return bounds_; }
    void SetLocalBounds(std::optional<Bounds> bounds) { bounds_ = bounds; }

    template <class T, class... Args>
    T& AddBehavior(Args&&... args) {
        static_assert(std::is_base_of_v<Behavior, T>);
        auto behavior = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *behavior;
        Attach(std::move(behavior));
        return ref;
    }
    template <class T>
    T* GetBehavior() const {
        for (const auto& behavior : behaviors_) {
            if (auto* match = dynamic_cast<T*>(behavior.get())) return match;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviors() const {
        std::vector<T*> result;
        for (const auto& behavior : behaviors_) {
            if (auto* match = dynamic_cast<T*>(behavior.get())) result.push_back(match);
        }
        return result;
    }
    // The first behaviour of type T on this node or any node below it.
    template <class T>
    T* GetBehaviorInDescendants() const {
        if (auto* own = GetBehavior<T>()) return own;
        for (const auto& child : children_) {
            if (child->destroyed_) continue;
            if (auto* found = child->GetBehaviorInDescendants<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behavior>>& Behaviors() const { return behaviors_; }
    // Tells the behaviour (OnDestroy) and detaches it; it is freed at the end of the frame.
    void RemoveBehavior(Behavior& behavior);

    // Ends the node's timers and routines and those of its descendants at once, tells their
    // behaviours, and takes the node out of its parent at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Behavior> behavior);
    void MarkDestroyed(std::vector<Node*>& destroyed);
    void RemoveDestroyedChildren();

    Scene& scene_;
    Node* parent_;
    std::string name_;
    std::vector<std::string> tags_;
    bool active_ = true;
    bool destroyed_ = false;
    Transform2D ui_;
    Transform3D world_;
    std::string model_;
    std::optional<Bounds> bounds_;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behavior>> behaviors_;
};

}  // namespace bm
