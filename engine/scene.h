#pragma once

#include "engine/clock.h"
#include "engine/main_thread_queue.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "engine/services.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace bm {

class AssetStore;
class Log;

struct SceneOptions {
    Clock& clock;
    Log& log;
    AssetStore& assets;
    std::uint64_t seed = 1;
};

// One scene: its node tree, scheduler, random sources, services and main-thread queue.
// Frame(dt) runs one frame:
//   1. the clock moves by dt, the main-thread queue drains;
//   2. behaviours attached since the last frame start (by StartOrder, then creation order);
//   3. the scheduler advances (timers, routines waiting on seconds, frames, conditions);
//   4. every behaviour of an active node updates;
//   5. routines waiting for the end of the frame resume;
//   6. destroyed nodes leave the tree.
// Destroying the scene ends its timers and routines and frees its nodes without calling
// OnDestroy (only Node::Destroy does).
class Scene {
public:
    explicit Scene(const SceneOptions& options);
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& Root() { return *root_; }
    const Node& Root() const { return *root_; }
    Node& CreateNode(std::string name) { return root_->CreateChild(std::move(name)); }
    // First node with this name, depth first; null when none.
    Node* Find(std::string_view name) const;
    std::vector<Node*> FindWithTag(std::string_view tag) const;

    void Frame(double deltaSeconds);
    // Starts pending behaviours now, without advancing time (used by scenes during set-up).
    void StartPending();

    Clock& GetClock() const { return clock_; }
    Log& GetLog() const { return log_; }
    AssetStore& Assets() const { return assets_; }
    Scheduler& GetScheduler() { return scheduler_; }
    // The game's random source: every draw the saved state depends on goes through it.
    Random& GetRandom() { return random_; }
    // Draws that only change how things look (effects, traffic spawning).
    Random& CosmeticRandom() { return cosmeticRandom_; }
    Services& GetServices() { return services_; }
    MainThreadQueue& Queue() { return queue_; }

    double DeltaTime() const { return deltaTime_; }
    std::uint64_t FrameCount() const { return frameCount_; }

private:
    friend class Node;
    void OnBehaviorAttached(Behavior& behavior);
    void OnBehaviorRemoved(Behavior& behavior);
    void OnNodeDestroyed() { hasDestroyedNodes_ = true; }
    // Removed behaviours stay alive until the end of the frame: an update loop may hold them.
    void Bury(std::unique_ptr<Behavior> behavior) { removedBehaviors_.push_back(std::move(behavior)); }
    void CollectUpdates(Node& node, std::vector<Behavior*>& out);

    Clock& clock_;
    Log& log_;
    AssetStore& assets_;
    Scheduler scheduler_;
    Random random_;
    Random cosmeticRandom_;
    Services services_;
    MainThreadQueue queue_;
    std::unique_ptr<Node> root_;
    std::vector<Behavior*> pendingStart_;
    std::vector<std::unique_ptr<Behavior>> removedBehaviors_;
    std::vector<Behavior*> updateList_;
    bool hasDestroyedNodes_ = false;
    double deltaTime_ = 0.0;
    std::uint64_t frameCount_ = 0;
};

}  // namespace bm
