#pragma once

namespace bm {

class Node;
class Scene;

// Logic attached to a node: the engine creates it, starts it before its first update (in the
// scene's start order), updates it every frame while its node is active in the hierarchy, and
// tells it when its node is destroyed.
class Behavior {
public:
    virtual ~Behavior() = default;
    Behavior(const Behavior&) = delete;
    Behavior& operator=(const Behavior&) = delete;

    virtual void Start() {}
    virtual void Update(double /*deltaSeconds*/) {}
    virtual void OnDestroy() {}
    // Lower starts first among behaviours waiting to start in the same frame; ties keep
    // creation order. Scenes use it to start the hub and plots before the persistence owner.
    virtual int StartOrder() const { return 0; }

    Node& GetNode() const { return *node_; }
    Scene& GetScene() const;
    bool Started() const { return started_; }

protected:
    Behavior() = default;

private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool started_ = false;
    bool removed_ = false;
};

}  // namespace bm
