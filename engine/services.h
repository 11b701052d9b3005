#pragma once

#include "engine/game_error.h"

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace bm {

// The scene's registry of process-wide instances ("the hub", "the money ledger", ...):
// each registers itself when created and is reached through the scene, never a global.
class Services {
public:
    template <class T>
    void Register(T* instance) {
        entries_[std::type_index(typeid(T))] = instance;
    }
    // Unregisters only when the registered instance is this one.
    template <class T>
    void Unregister(const T* instance) {
        auto it = entries_.find(std::type_index(typeid(T)));
        if (it != entries_.end() && it->second == instance) entries_.erase(it);
    }
    template <class T>
    T* Find() const {
        auto it = entries_.find(std::type_index(typeid(T)));
        return it == entries_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T& Get() const {
        if (T* found = Find<T>()) return *found;
        throw GameError(std::string("ServiceNotFoundException: no instance of ") + typeid(T).name() + " registered");
    }

private:
    std::unordered_map<std::type_index, void*> entries_;
};

}  // namespace bm
