#pragma once

#include "platform/save_store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bm {

class Clock;

// One stored value with the moment it was last written (milliseconds since the Unix epoch,
// from the game's clock); the moment decides conflicts between copies under policy Latest.
struct SaveEntry {
    StoredValue stored;
    std::int64_t writtenAtMs = 0;
};

// Names used in stored files and the command line: "text", "int32", "int64", "float", "bool",
// "datetime"; "latest", "highest"; for settings "text", "int", "float".
std::string_view SaveValueTypeName(SaveValueType type);
std::optional<SaveValueType> ParseSaveValueType(std::string_view name);
std::string_view ConflictPolicyName(ConflictPolicy policy);
std::optional<ConflictPolicy> ParseConflictPolicy(std::string_view name);
std::string_view SettingTypeName(SettingType type);
std::optional<SettingType> ParseSettingType(std::string_view name);

SaveValueType TypeOf(const SaveValueData& value);

// The working copy of a save store: one slot per key ever declared or written, holding the
// declared type, the value with its policy and moment of writing, and whether it changed since
// the last durable save. Shared by every SaveStore.
//
// Slots are never removed, and std::map keeps every slot at its address, so the slots handed
// out stay valid for the life of the table: Clear and Replace change what slots hold, not
// where they are.
class SaveValueTable {
public:
    explicit SaveValueTable(const Clock* clock) : clock_(clock) {}
    // Slots are handed out by address: a table is never copied or moved.
    SaveValueTable(const SaveValueTable&) = delete;
    SaveValueTable& operator=(const SaveValueTable&) = delete;

    // GameError "SaveStoreException: ..." when the key is declared or stored with another type.
    void Declare(std::string_view key, SaveValueType type, ConflictPolicy policy) { DeclareSlot(key, type, policy); }
    SaveSlot* DeclareSlot(std::string_view key, SaveValueType type, ConflictPolicy policy);
    bool Exists(std::string_view key) const {
        const SaveSlot* slot = Find(key);
        return slot != nullptr && slot->present;
    }
    std::optional<StoredValue> Read(std::string_view key) const;
    void Write(std::string_view key, ConflictPolicy policy, SaveValueData value);
    // Completes a write whose value was put into the slot in place (see SaveStore::CommitSlot).
    void Commit(SaveSlot& slot, ConflictPolicy policy);
    std::vector<StoredValue> All() const;

    // Replaces every value (declarations stay) and marks nothing changed.
    void Replace(std::vector<SaveEntry> entries);
    // Every value, ordered by key.
    std::vector<SaveEntry> Entries() const;
    // The values changed since the last ClearChanged, ordered by key.
    std::vector<SaveEntry> Changed() const;
    void MarkChanged(std::string_view key);
    void ClearChanged();
    bool HasChanges() const { return !changed_.empty(); }
    // Forgets every value (declarations stay).
    void Clear();

private:
    std::int64_t NowMs() const;
    const SaveSlot* Find(std::string_view key) const;
    SaveSlot* Find(std::string_view key);
    SaveSlot& SlotFor(std::string_view key);
    void MarkChanged(SaveSlot& slot);
    // Empties every slot and forgets the changes.
    void EmptySlots();

    const Clock* clock_;
    // Owns the slots, ordered by key.
    std::map<std::string, SaveSlot, std::less<>> slots_;
    // Lookup by key without ordered comparisons; the views point at the keys in slots_.
    std::unordered_map<std::string_view, SaveSlot*> byKey_;
    // Slots with `changed` set, each once.
    std::vector<SaveSlot*> changed_;
};

// The working copy of a settings store, with the keys changed or deleted since the last flush.
class SettingsTable {
public:
    std::optional<StoredSetting> Find(const std::string& key) const;
    // The value when the key holds one of that type, else the default.
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    void Set(const std::string& key, SettingType type, std::variant<std::string, std::int32_t, float> value);
    bool Has(const std::string& key) const { return settings_.count(key) != 0; }
    void Delete(const std::string& key);
    // Removes every setting; the removals count as changes.
    void DeleteAll();
    std::vector<StoredSetting> All() const;

    void Replace(std::vector<StoredSetting> settings);
    std::vector<StoredSetting> Changed() const;
    std::vector<std::string> Deleted() const { return {deleted_.begin(), deleted_.end()}; }
    bool HasChanges() const { return !changed_.empty() || !deleted_.empty(); }
    void ClearChanges() {
        changed_.clear();
        deleted_.clear();
    }

private:
    std::map<std::string, StoredSetting, std::less<>> settings_;
    std::set<std::string, std::less<>> changed_;
    std::set<std::string, std::less<>> deleted_;
};

}  // namespace bm
