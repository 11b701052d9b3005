#pragma once

#include "engine/clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace bm {

enum class ConflictPolicy { Latest, Highest };
enum class SaveValueType { Text, Int32, Int64, Float, Bool, DateTime };

using SaveValueData = std::variant<std::string, std::int32_t, std::int64_t, float, bool, DateTime>;

// One stored value as the store keeps it.
struct StoredValue {
    std::string key;
    SaveValueType type = SaveValueType::Text;
    ConflictPolicy policy = ConflictPolicy::Latest;
    SaveValueData value;
};

// Where a declared key's value lives inside a store that keeps slots. Such a store never
// removes a slot and never moves one: a slot stays at its address for the life of the store.
// DeleteAll and loading another copy change what a slot holds (`present` false, or the loaded
// value), not where it is. Handles keep a pointer to their key's slot, so reading needs no
// lookup and writing no lookup by key.
struct SaveSlot {
    StoredValue stored;  // key always; type, policy and value while present
    bool present = false;
    // Kept by the store.
    std::optional<SaveValueType> declaredType;
    std::int64_t writtenAtMs = 0;
    bool changed = false;
};

// The player's progress: a key-value store with typed values, each with a conflict policy
// used when two copies (device and cloud) disagree. Values written through handles change the
// store's working copy at once; SaveNow makes every change durable in one step.
class SaveStore {
public:
    virtual ~SaveStore() = default;

    // Starts the store. Exactly one of the two callbacks is called, on the main thread, once
    // the store can be used (loaded: the local and any cloud copy are merged; signInFailed:
    // the store runs on the device copy alone). When the device copy itself cannot be read,
    // Initialise throws GameError and calls neither. Implementations say whether the callback
    // runs before Initialise returns or is posted to the main-thread queue.
    virtual void Initialise(std::function<void()> onLoadComplete, std::function<void()> onSignInFailed) = 0;
    virtual bool IsReady() const = 0;

    // Declares a key (type, policy) without changing its stored value. Declaring a key again
    // with another type is an error (GameError).
    virtual void Declare(const std::string& key, SaveValueType type, ConflictPolicy policy) = 0;
    virtual bool Exists(const std::string& key) const = 0;
    virtual std::optional<StoredValue> Read(const std::string& key) const = 0;
    // Writes the value; fails (GameError) when the key is declared with another type.
    virtual void Write(const std::string& key, ConflictPolicy policy, SaveValueData value) = 0;
    virtual std::vector<StoredValue> All() const = 0;

    // Declare, returning the key's slot (see SaveSlot), or null when the store keeps none;
    // handles then read and write by key.
    virtual SaveSlot* DeclareSlot(const std::string& key, SaveValueType type, ConflictPolicy policy) {
        Declare(key, type, policy);
        return nullptr;
    }
    // A handle has just put a value of the slot's declared type into slot.stored.value; the
    // store completes the write exactly as Write does (policy, moment of the write, a change
    // for SaveNow).
    virtual void CommitSlot(SaveSlot& slot, ConflictPolicy policy) {
        Write(slot.stored.key, policy, slot.stored.value);
    }

    // Persists every change since the last save in one transaction (and to the cloud copy
    // when one is configured). Throws GameError when the data cannot be written; the working
    // copy is kept so a later save can retry.
    virtual void SaveNow() = 0;
    // Deletes every stored value (working copy and durable copies).
    virtual void DeleteAll() = 0;
};

// A typed handle on one key: reading gives the stored value or the default, writing changes the
// store. Handles are cheap to copy. A handle must not outlive its store; on a store with slots
// it reads and writes its key's slot directly.
template <class T>
class SaveValue {
public:
    SaveValue() = default;
    SaveValue(SaveStore& store, std::string key, ConflictPolicy policy, T defaultValue);

    T Get() const;
    void Set(const T& value);
    bool Exists() const {
        if (slot_ != nullptr) return slot_->present;
        return store_ != nullptr && store_->Exists(key_);
    }
    const std::string& Key() const { return key_; }
    const T& Default() const { return default_; }
    bool Bound() const { return store_ != nullptr; }

private:
    SaveStore* store_ = nullptr;
    SaveSlot* slot_ = nullptr;
    std::string key_;
    ConflictPolicy policy_ = ConflictPolicy::Latest;
    T default_{};
};

template <class T>
constexpr SaveValueType SaveValueTypeOf();
template <> constexpr SaveValueType SaveValueTypeOf<std::string>() { return SaveValueType::Text; }
template <> constexpr SaveValueType SaveValueTypeOf<std::int32_t>() { return SaveValueType::Int32; }
template <> constexpr SaveValueType SaveValueTypeOf<std::int64_t>() { return SaveValueType::Int64; }
template <> constexpr SaveValueType SaveValueTypeOf<float>() { return SaveValueType::Float; }
template <> constexpr SaveValueType SaveValueTypeOf<bool>() { return SaveValueType::Bool; }
template <> constexpr SaveValueType SaveValueTypeOf<DateTime>() { return SaveValueType::DateTime; }

template <class T>
SaveValue<T>::SaveValue(SaveStore& store, std::string key, ConflictPolicy policy, T defaultValue)
    : store_(&store), key_(std::move(key)), policy_(policy), default_(std::move(defaultValue)) {
    slot_ = store_->DeclareSlot(key_, SaveValueTypeOf<T>(), policy_);
}

template <class T>
T SaveValue<T>::Get() const {
    if (slot_ != nullptr) {
        if (slot_->present) {
            if (const T* value = std::get_if<T>(&slot_->stored.value)) return *value;
        }
        return default_;
    }
    if (store_ == nullptr) return default_;
    auto stored = store_->Read(key_);
    if (!stored) return default_;
    if (const T* value = std::get_if<T>(&stored->value)) return *value;
    return default_;
}

template <class T>
void SaveValue<T>::Set(const T& value) {
    if (store_ == nullptr) return;
    if (slot_ == nullptr) {
        store_->Write(key_, policy_, SaveValueData{value});
        return;
    }
    // In place while the slot holds this type; otherwise built first, so that the variant is
    // never left empty by a failed allocation.
    if (T* held = std::get_if<T>(&slot_->stored.value)) {
        *held = value;
    } else {
        slot_->stored.value.template emplace<T>(T(value));
    }
    store_->CommitSlot(*slot_, policy_);
}

enum class SettingType { Text, Int, Float };

struct StoredSetting {
    std::string key;
    SettingType type = SettingType::Text;
    std::variant<std::string, std::int32_t, float> value;
};

// Device-local preferences, not synchronised: text, integer and float by key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual std::vector<StoredSetting> All() const = 0;
    // Makes every change durable.
    virtual void Flush() = 0;
};

}  // namespace bm
