#pragma once

#include "platform/save_store.h"
#include "platform/save_value_table.h"

#include <optional>
#include <string>
#include <vector>

namespace bm {

class Clock;

// What the save stores (memory and SQLite) share: the working copy in a SaveValueTable and
// every value operation on it. While the store is not ready (IsReady) they are refused with a
// GameError "SaveStoreException: <operation> before the save store was initialised"; what
// differs (loading, saving, deleting) is each store's own.
class TableSaveStore : public SaveStore {
public:
    void Declare(const std::string& key, SaveValueType type, ConflictPolicy policy) override;
    bool Exists(const std::string& key) const override;
    std::optional<StoredValue> Read(const std::string& key) const override;
    void Write(const std::string& key, ConflictPolicy policy, SaveValueData value) override;
    std::vector<StoredValue> All() const override;
    SaveSlot* DeclareSlot(const std::string& key, SaveValueType type, ConflictPolicy policy) override;
    // A slot exists only once the store is ready, so no readiness test here.
    void CommitSlot(SaveSlot& slot, ConflictPolicy policy) override { table_.Commit(slot, policy); }

protected:
    // clock stamps every write (null: stamped 0).
    explicit TableSaveStore(const Clock* clock) : table_(clock) {}
    void RequireReady(const char* operation) const;

    SaveValueTable table_;
};

// What the stored-settings stores share: the working copy in a SettingsTable and every read
// and write of it; Flush and DeleteAll are each store's own.
class TableSettingsStore : public SettingsStore {
public:
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    bool HasKey(const std::string& key) const override { return table_.Has(key); }
    void DeleteKey(const std::string& key) override { table_.Delete(key); }
    std::vector<StoredSetting> All() const override { return table_.All(); }

protected:
    SettingsTable table_;
};

}  // namespace bm
