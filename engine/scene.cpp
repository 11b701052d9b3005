#include "engine/scene.h"

#include "engine/log.h"

#include <algorithm>
#include <exception>

namespace bm {

namespace {
// The cosmetic stream must not mirror the game stream drawn from the same seed.
constexpr std::uint64_t kCosmeticSeedMix = 0xC05E71C5A11D0FULL;

}  // namespace

Scene& Behavior::GetScene() const {
    return node_->GetScene();
}

Scene::Scene(const SceneOptions& options)
    : clock_(options.clock),
      log_(options.log),
      assets_(options.assets),
      scheduler_(options.log),
      random_(options.seed),
      cosmeticRandom_(options.seed ^ kCosmeticSeedMix),
      root_(std::make_unique<Node>(*this, nullptr, "Root")) {}

Scene::~Scene() {
    // Routine frames may hold references to nodes: they go first. Behaviours get no OnDestroy
    // here, because what they would talk to (tests' fixtures, other scenes' owners) may be gone.
    scheduler_.EndAll();
    pendingStart_.clear();
    root_.reset();
    removedBehaviors_.clear();
    scheduler_.EndAll();
}

Node* Scene::Find(std::string_view name) const {
    return root_->FindDescendant(name);
}

std::vector<Node*> Scene::FindWithTag(std::string_view tag) const {
    return root_->FindDescendantsWithTag(tag);
}

void Scene::Frame(double deltaSeconds) {
    deltaTime_ = deltaSeconds;
    clock_.OnFrame(deltaSeconds);
    queue_.Drain(log_);
    StartPending();
    scheduler_.Advance(deltaSeconds);

    // The list is fixed before the first update: behaviours added now start next frame, and
    // removed ones stay alive (buried) until the end of the frame.
    std::vector<Behavior*> updates;
    updates.swap(updateList_);
    updates.clear();
    CollectUpdates(*root_, updates);
    for (Behavior* behavior : updates) {
        if (behavior->removed_ || !behavior->started_ || !behavior->node_->IsActiveInHierarchy()) continue;
        try {
            behavior->Update(deltaSeconds);
        } catch (const std::exception& error) {
            log_.Error("Exception in Update on " + behavior->node_->Name(), error);
        }
    }
    updates.swap(updateList_);

    scheduler_.EndOfFrame();
    if (hasDestroyedNodes_) {
        hasDestroyedNodes_ = false;
        root_->RemoveDestroyedChildren();
    }
    removedBehaviors_.clear();
    ++frameCount_;
}

void Scene::CollectUpdates(Node& node, std::vector<Behavior*>& out) {
    if (!node.IsActiveSelf() || node.IsDestroyed()) return;
    // A behaviour of a live node that has not started is waiting in pendingStart_. With none
    // waiting, every one has started, and the walk need not touch the behaviours themselves.
    if (pendingStart_.empty()) {
        for (const auto& behavior : node.Behaviors()) out.push_back(behavior.get());
    } else {
        for (const auto& behavior : node.Behaviors()) {
            if (behavior->started_) out.push_back(behavior.get());
        }
    }
    for (const auto& child : node.Children()) CollectUpdates(*child, out);
}

void Scene::StartPending() {
    // Behaviours waiting for their node to become active would only go back in line; skipping
    // the pass spares a sort and its allocations every frame (the order they start in is the same).
    const bool nothingToStart = std::none_of(pendingStart_.begin(), pendingStart_.end(), [](const Behavior* behavior) {
        return behavior->removed_ || behavior->started_ || behavior->node_->IsDestroyed() ||
               behavior->node_->IsActiveInHierarchy();
    });
    if (nothingToStart) return;
    std::vector<Behavior*> batch;
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Behavior* a, const Behavior* b) { return a->StartOrder() < b->StartOrder(); });
    std::vector<Behavior*> waiting;
    for (Behavior* behavior : batch) {
        // Start may destroy nodes or remove behaviours further down the batch.
        if (behavior->removed_ || behavior->started_ || behavior->node_->IsDestroyed()) continue;
        if (!behavior->node_->IsActiveInHierarchy()) {
            waiting.push_back(behavior);
            continue;
        }
        behavior->started_ = true;
        try {
            behavior->Start();
        } catch (const std::exception& error) {
            log_.Error("Exception in Start on " + behavior->node_->Name(), error);
        }
    }
    // Behaviours of inactive nodes start once their node is active.
    pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
}

void Scene::OnBehaviorAttached(Behavior& behavior) {
    pendingStart_.push_back(&behavior);
}

void Scene::OnBehaviorRemoved(Behavior& behavior) {
    std::erase(pendingStart_, &behavior);
}

}  // namespace bm
