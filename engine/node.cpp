/*
 * Implements the scene tree: a node owns its children and behaviours, and world transforms are
 * worked out from the parent chain on each call. Removal has two stages. Destroy marks a whole
 * subtree, informs the scene, ends scheduled work and calls OnDestroy, but frees no node;
 * RemoveDestroyedChildren later frees what was marked. In between, searches by name or tag skip
 * marked nodes, though they still hold their places among their siblings.
 */
#include "engine/node.h"

#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/scene.h"

#include <algorithm>

namespace bm {

namespace {
Vec3 Scaled(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

void CollectSubtree(Node& node, std::vector<const Node*>& out) {
    out.push_back(&node);
    for (const auto& child : node.Children()) CollectSubtree(*child, out);
}
}  // namespace

Node::Node(Scene& scene, Node* parent, std::string name) : scene_(scene), parent_(parent), name_(std::move(name)) {}

Node::~Node() = default;

void Node::AddTag(std::string_view tag) {
    if (!HasTag(tag)) tags_.emplace_back(tag);
}

void Node::RemoveTag(std::string_view tag) {
    std::erase_if(tags_, [&](const std::string& own) { return own == tag; });
}

bool Node::HasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// One inactive or destroyed ancestor is enough to make the node inactive, whatever its own flag
// says.
bool Node::IsActiveInHierarchy() const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (!node->active_ || node->destroyed_) return false;
    }
    return true;
}

Node& Node::CreateChild(std::string name) {
    return CreateChildAt(children_.size(), std::move(name));
}

Node& Node::CreateChildAt(std::size_t index, std::string name) {
    auto child = std::make_unique<Node>(scene_, this, std::move(name));
    // A child of a destroyed node goes with it.
    child->destroyed_ = destroyed_;
    // The vector holds pointers, so the node itself stays put when children_ grows and this
    // reference remains valid.
    Node& ref = *child;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                     std::move(child));
    return ref;
}

std::size_t Node::SiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    const auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& sibling) { return sibling.get() == this; });
    return static_cast<std::size_t>(it - siblings.begin());
}

// The index counts places after this node has been taken out: among A, B, C, moving A to 1 gives
// B, A, C, and 2 or more puts it last.
void Node::SetSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    const std::size_t current = SiblingIndex();
    std::unique_ptr<Node> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), std::move(self));
}

void Node::SetParent(Node& newParent) {
    if (parent_ == nullptr) throw GameError("Node: the root of a scene cannot be moved");
    if (&newParent.scene_ != &scene_) throw GameError("Node: " + name_ + " cannot move to another scene");
    // Walking up from the new parent meets this node when the target is the node itself or lies
    // below it. Such a move would detach the subtree from the root and make it own itself.
    for (const Node* node = &newParent; node != nullptr; node = node->parent_) {
        if (node == this) throw GameError("Node: " + name_ + " cannot move below itself");
    }
    if (&newParent == parent_) return;
    auto& siblings = parent_->children_;
    const std::size_t current = SiblingIndex();
    // self keeps the node alive between the two lists. world_ is not adjusted, so the node keeps
    // its transform relative to its parent and may shift in the world.
    std::unique_ptr<Node> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (!child->destroyed_ && child->name_ == name) return child.get();
    }
    return nullptr;
}

// Searches depth first, so a match deep below the first child wins over a direct child further on.
// Everything below a destroyed node is skipped with it.
Node* Node::FindDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->destroyed_) continue;
        if (child->name_ == name) return child.get();
        if (Node* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

std::vector<Node*> Node::FindDescendantsWithTag(std::string_view tag) const {
    std::vector<Node*> found;
    // The lambda receives itself as an argument in order to recurse. Parents are listed before
    // their descendants, and siblings in order.
    const auto visit = [&](const auto& self, const Node& node) -> void {
        for (const auto& child : node.children_) {
            if (child->destroyed_) continue;
            if (child->HasTag(tag)) found.push_back(child.get());
            self(self, *child);
        }
    };
    visit(visit, *this);
    return found;
}

// Below the root, world_ is relative to the parent, which scales, then rotates, then moves it.
// With an unrotated parent at (10, 0, 0) and scale 2, position (1, 0, 0) ends at (12, 0, 0).
Vec3 Node::WorldPosition() const {
    if (parent_ == nullptr) return world_.position;
    return parent_->WorldPosition() + parent_->WorldRotation().Rotate(Scaled(parent_->WorldScale(), world_.position));
}

Quat Node::WorldRotation() const {
    if (parent_ == nullptr) return world_.rotation;
    // The order matters: the node's own rotation is applied first, then the parent's.
    return parent_->WorldRotation() * world_.rotation;
}

Vec3 Node::WorldScale() const {
    if (parent_ == nullptr) return world_.scale;
    return Scaled(parent_->WorldScale(), world_.scale);
}

void Node::Attach(std::unique_ptr<Behavior> behavior) {
    behavior->node_ = this;
    Behavior& ref = *behavior;
    behaviors_.push_back(std::move(behavior));
    if (!destroyed_) scene_.OnBehaviorAttached(ref);
}

void Node::RemoveBehavior(Behavior& behavior) {
    const auto it =
        std::find_if(behaviors_.begin(), behaviors_.end(), [&](const auto& own) { return own.get() == &behavior; });
    if (it == behaviors_.end()) return;
    // Taken out of the list before OnDestroy runs, so the callback no longer finds the behaviour
    // on its node, while the object stays alive until it is handed to the scene.
    std::unique_ptr<Behavior> owned = std::move(*it);
    behaviors_.erase(it);
    owned->removed_ = true;
    scene_.OnBehaviorRemoved(*owned);
    // Skipped on a destroyed node, so that a behaviour Destroy has already called does not get
    // OnDestroy twice.
    if (!destroyed_) {
        try {
            owned->OnDestroy();
        } catch (const std::exception& error) {
            scene_.GetLog().Error("Exception in OnDestroy on " + name_, error);
        }
    }
    scene_.Bury(std::move(owned));
}

void Node::Destroy() {
    if (destroyed_) return;
    if (parent_ == nullptr) {
        // The root stays; everything below it goes.
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Destroy();
        return;
    }
    std::vector<Node*> destroyed;
    // The whole subtree is marked before any callback runs, so an OnDestroy that looks at a
    // relative in it sees it as destroyed, and a nested Destroy there returns at once.
    MarkDestroyed(destroyed);
    scene_.OnNodeDestroyed();
    std::vector<const Node*> owners(destroyed.begin(), destroyed.end());
    scene_.GetScheduler().EndAllOf(owners);
    for (Node* node : destroyed) {
        // Uses an index because OnDestroy may attach a behaviour to this node, and a growing
        // vector would invalidate iterators. A std::exception is logged so that the remaining
        // behaviours still get their call.
        for (std::size_t i = 0; i < node->behaviors_.size(); ++i) {
            try {
                node->behaviors_[i]->OnDestroy();
            } catch (const std::exception& error) {
                scene_.GetLog().Error("Exception in OnDestroy on " + node->name_, error);
            }
        }
    }
}

void Node::MarkDestroyed(std::vector<Node*>& destroyed) {
    // A part of the tree destroyed earlier is left out, so its behaviours are not reported or
    // called again.
    if (destroyed_) return;
    destroyed_ = true;
    destroyed.push_back(this);
    for (const auto& behavior : behaviors_) scene_.OnBehaviorRemoved(*behavior);
    for (const auto& child : children_) child->MarkDestroyed(destroyed);
}

void Node::RemoveDestroyedChildren() {
    std::vector<const Node*> removed;
    for (const auto& child : children_) {
        // Freeing a child frees everything below it, so the scheduler must be given the whole
        // subtree, and while the pointers are still valid.
        if (child->destroyed_) CollectSubtree(*child, removed);
    }
    if (!removed.empty()) {
        // Timers or routines added to a node after its Destroy must not outlive it.
        scene_.GetScheduler().EndAllOf(removed);
        std::erase_if(children_, [](const auto& child) { return child->destroyed_; });
    }
    // Only surviving children are left here; destroyed nodes deeper down are removed by their own
    // parents.
    for (const auto& child : children_) child->RemoveDestroyedChildren();
}

}  // namespace bm
