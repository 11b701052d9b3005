#pragma once

#include "platform/save_database.h"
#include "platform/table_stores.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bm {

class Clock;
class Log;
class MainThreadQueue;

struct SqliteSaveStoreOptions {
    // Stamps every write; the stamps decide conflicts under policy Latest. Required.
    const Clock* clock = nullptr;
    // A folder mirrored between devices by a sync client; empty for no cloud copy.
    std::filesystem::path syncFolder;
    // When set, Initialise posts its callback here (it runs at the next drain, on the main
    // thread); otherwise Initialise calls it before returning.
    MainThreadQueue* queue = nullptr;
    // Where cloud problems are reported (optional).
    Log* log = nullptr;
};

// The desktop save store: the device copy in the SQLite save database, an optional cloud copy
// in a sync folder, and the working copy in memory, loaded at Initialise.
//
// Initialise loads the device copy (GameError when it cannot be read; no callback then), then
// merges the cloud copy into it key by key by policy and calls onLoadComplete. When the sync
// folder is unreachable or its copy unreadable, it calls onSignInFailed instead and runs on the
// device copy alone; the cloud copy is then left untouched for the whole run, so a device that
// could not read it never overwrites progress it has not seen.
//
// SaveNow writes the keys written since the last save in one transaction, then replaces the
// cloud copy with the working copy merged with whatever the cloud copy holds by then (another
// device may have saved meanwhile). A failed device write keeps every change for the next
// SaveNow; a failed cloud write (after the device copy was saved) is reported as a GameError
// and retried by the next SaveNow.
class SqliteSaveStore final : public TableSaveStore {
public:
    SqliteSaveStore(std::shared_ptr<SaveDatabase> database, SqliteSaveStoreOptions options);

    void Initialise(std::function<void()> onLoadComplete, std::function<void()> onSignInFailed) override;
    bool IsReady() const override { return ready_; }

    void SaveNow() override;
    void DeleteAll() override;

    // Whether the cloud copy was merged at Initialise and is kept in step by SaveNow.
    bool CloudSyncActive() const { return cloudActive_; }
    // Why the cloud copy is not in use or could not be written last ("" when fine).
    const std::string& CloudProblem() const { return cloudProblem_; }

private:
    void WriteCloud();
    void ReportCloudProblem(const std::string& problem);

    std::shared_ptr<SaveDatabase> database_;
    SqliteSaveStoreOptions options_;
    bool ready_ = false;
    bool cloudActive_ = false;
    bool cloudPending_ = false;
    // After DeleteAll the cloud copy is replaced, not merged, so old progress cannot return.
    bool cloudReplace_ = false;
    std::string cloudProblem_;
};

// The desktop stored settings: a working copy in memory over the save database's settings
// table. Flush makes every change durable in one transaction; DeleteAll is durable at once;
// the destructor flushes what is left (a failure is logged).
class SqliteSettingsStore final : public TableSettingsStore {
public:
    explicit SqliteSettingsStore(std::shared_ptr<SaveDatabase> database, Log* log = nullptr);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    void DeleteAll() override;
    void Flush() override;

private:
    std::shared_ptr<SaveDatabase> database_;
    Log* log_;
};

}  // namespace bm
