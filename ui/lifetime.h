#pragma once

#include <memory>

namespace bm::ui {

// Whether an interface behaviour is still there. A destroyed node's behaviours live on until
// the end of the frame, and a dialog may outlive the window that opened it (and the other way
// round), so windows and dialogs keep handles of each other instead of bare pointers.
class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<bool>(true)) {}
    ~Lifetime() { *alive_ = false; }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // Called when the node is destroyed; from then on every handle reads "gone".
    void End() { *alive_ = false; }
    bool Alive() const { return *alive_; }
    std::shared_ptr<const bool> Token() const { return alive_; }

private:
    std::shared_ptr<bool> alive_;
};

// A reference to a behaviour with a Lifetime that reads null once the behaviour is gone.
template <class T>
class BehaviorHandle {
public:
    BehaviorHandle() = default;
    BehaviorHandle(T* target, std::shared_ptr<const bool> alive) : target_(target), alive_(std::move(alive)) {}

    T* Get() const { return target_ != nullptr && alive_ != nullptr && *alive_ ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        target_ = nullptr;
        alive_.reset();
    }
    const std::shared_ptr<const bool>& Token() const { return alive_; }

private:
    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace bm::ui
