#pragma once

#include "platform/save_store.h"
#include "platform/save_value_table.h"

#include <string>
#include <vector>

namespace bm {

class Clock;

// A save store held in memory, for tests and tools. Usable at once (no Initialise needed);
// Initialise calls its callback before returning. SaveNow copies the working copy to the
// "durable" copy that tests inspect, and can be told to fail.
class MemorySaveStore final : public SaveStore {
public:
    // clock may be null: writes are then stamped 0.
    explicit MemorySaveStore(const Clock* clock = nullptr) : table_(clock) {}

    void Initialise(std::function<void()> onLoadComplete, std::function<void()> onSignInFailed) override;
    bool IsReady() const override { return true; }

    void Declare(const std::string& key, SaveValueType type, ConflictPolicy policy) override {
        table_.Declare(key, type, policy);
    }
    bool Exists(const std::string& key) const override { return table_.Exists(key); }
    std::optional<StoredValue> Read(const std::string& key) const override { return table_.Read(key); }
    void Write(const std::string& key, ConflictPolicy policy, SaveValueData value) override {
        table_.Write(key, policy, std::move(value));
    }
    std::vector<StoredValue> All() const override { return table_.All(); }
    SaveSlot* DeclareSlot(const std::string& key, SaveValueType type, ConflictPolicy policy) override {
        return table_.DeclareSlot(key, type, policy);
    }
    void CommitSlot(SaveSlot& slot, ConflictPolicy policy) override { table_.Commit(slot, policy); }

    // GameError while SetSaveFails(true); the working copy is kept.
    void SaveNow() override;
    void DeleteAll() override;

    // Test controls and observations.
    void SetSignInFails(bool fails) { signInFails_ = fails; }
    void SetSaveFails(bool fails) { saveFails_ = fails; }
    int SaveCount() const { return saveCount_; }
    int DeleteAllCount() const { return deleteAllCount_; }
    // The values as of the last successful SaveNow.
    const std::vector<SaveEntry>& Durable() const { return durable_; }
    // Keys written since the last successful SaveNow.
    std::vector<std::string> PendingKeys() const;

private:
    SaveValueTable table_;
    std::vector<SaveEntry> durable_;
    bool signInFails_ = false;
    bool saveFails_ = false;
    int saveCount_ = 0;
    int deleteAllCount_ = 0;
};

// Stored settings held in memory, for tests. Flush copies the working copy to the durable copy.
class MemorySettingsStore final : public SettingsStore {
public:
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    bool HasKey(const std::string& key) const override { return table_.Has(key); }
    void DeleteKey(const std::string& key) override { table_.Delete(key); }
    void DeleteAll() override;
    std::vector<StoredSetting> All() const override { return table_.All(); }
    void Flush() override;

    int FlushCount() const { return flushCount_; }
    const std::vector<StoredSetting>& Durable() const { return durable_; }

private:
    SettingsTable table_;
    std::vector<StoredSetting> durable_;
    int flushCount_ = 0;
};

}  // namespace bm
