#pragma once

#include "platform/save_store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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

// The working copy of a save store: values by key, the declared type and policy of each key,
// and which keys changed since the last durable save. Shared by every SaveStore.
class SaveValueTable {
public:
    explicit SaveValueTable(const Clock* clock) : clock_(clock) {}

    // GameError "SaveStoreException: ..." when the key is declared or stored with another type.
    void Declare(const std::string& key, SaveValueType type, ConflictPolicy policy);
    bool Exists(const std::string& key) const { return entries_.count(key) != 0; }
    std::optional<StoredValue> Read(const std::string& key) const;
    void Write(const std::string& key, ConflictPolicy policy, SaveValueData value);
    std::vector<StoredValue> All() const;

    // Replaces every value (declarations stay) and marks nothing changed.
    void Replace(std::vector<SaveEntry> entries);
    // Every value, ordered by key.
    std::vector<SaveEntry> Entries() const;
    std::vector<SaveEntry> Changed() const;
    void MarkChanged(const std::string& key) { changed_.insert(key); }
    void ClearChanged() { changed_.clear(); }
    bool HasChanges() const { return !changed_.empty(); }
    void Clear();

private:
    std::int64_t NowMs() const;

    const Clock* clock_;
    std::map<std::string, SaveEntry, std::less<>> entries_;
    std::map<std::string, SaveValueType, std::less<>> declared_;
    std::set<std::string, std::less<>> changed_;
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
