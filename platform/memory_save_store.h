#pragma once

#include "platform/table_stores.h"

#include <string>
#include <vector>

namespace bm {

class Clock;

// A save store held in memory, for tests and tools. Usable at once (no Initialise needed);
// Initialise calls its callback before returning. SaveNow copies the working copy to the
// "durable" copy that tests inspect, and can be told to fail.
class MemorySaveStore final : public TableSaveStore {
public:
    // clock may be null: writes are then stamped 0.
    explicit MemorySaveStore(const Clock* clock = nullptr) : TableSaveStore(clock) {}

    void Initialise(std::function<void()> onLoadComplete, std::function<void()> onSignInFailed) override;
    bool IsReady() const override { return true; }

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
    std::vector<SaveEntry> durable_;
    bool signInFails_ = false;
    bool saveFails_ = false;
    int saveCount_ = 0;
    int deleteAllCount_ = 0;
};

// Stored settings held in memory, for tests. Flush copies the working copy to the durable copy.
class MemorySettingsStore final : public TableSettingsStore {
public:
    void DeleteAll() override;
    void Flush() override;

    int FlushCount() const { return flushCount_; }
    const std::vector<StoredSetting>& Durable() const { return durable_; }

private:
    std::vector<StoredSetting> durable_;
    int flushCount_ = 0;
};

}  // namespace bm
