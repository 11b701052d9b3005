/*
 * Keeps the working copy in table_ in step with a local database and, when a sync folder is set,
 * with a second copy there. Initialise fills the table, merges the folder's copy in and decides
 * through cloudActive_ whether SaveNow and DeleteAll touch the folder at all. Both write the
 * database before the folder, so a folder failure leaves the device copy done and cloudPending_
 * set for another try. The settings store works on the database alone and loads in its
 * constructor.
 */
#include "platform/sqlite_save_store.h"

#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "platform/cloud_copy.h"
#include "platform/save_merge.h"

#include <map>

namespace bm {

namespace {

// Keys are not compared because the caller has already paired the entries by key. The moment
// counts too, since an equal value with another stamp can decide a later conflict differently.
bool SameEntry(const SaveEntry& a, const SaveEntry& b) {
    return a.writtenAtMs == b.writtenAtMs && a.stored.type == b.stored.type && a.stored.policy == b.stored.policy &&
           a.stored.value == b.stored.value;
}

// Keys of the merged copy whose entry differs from (or is missing in) the other copy.
std::vector<std::string> DifferingKeys(const std::vector<SaveEntry>& merged, const std::vector<SaveEntry>& other) {
    std::map<std::string, const SaveEntry*, std::less<>> byKey;
    for (const SaveEntry& entry : other) byKey.emplace(entry.stored.key, &entry);
    std::vector<std::string> keys;
    for (const SaveEntry& entry : merged) {
        const auto found = byKey.find(entry.stored.key);
        // The comparison runs one way: with merged {a, b} and other holding the same a, the result
        // is {b}; a key found just in other would not be reported.
        if (found == byKey.end() || !SameEntry(*found->second, entry)) keys.push_back(entry.stored.key);
    }
    return keys;
}

}  // namespace

// The base class is built before options_, so options.clock is read before the options are moved.
SqliteSaveStore::SqliteSaveStore(std::shared_ptr<SaveDatabase> database, SqliteSaveStoreOptions options)
    : TableSaveStore(options.clock), database_(std::move(database)), options_(std::move(options)) {
    if (!database_) throw GameError("SaveStoreException: no save database given");
    if (options_.clock == nullptr) throw GameError("SaveStoreException: the save store needs a clock");
}

void SqliteSaveStore::ReportCloudProblem(const std::string& problem) {
    cloudProblem_ = problem;
    if (options_.log != nullptr) options_.log->Warning(problem);
}

void SqliteSaveStore::Initialise(std::function<void()> onLoadComplete, std::function<void()> onSignInFailed) {
    if (ready_) throw GameError("SaveStoreException: the save store is already initialised");
    std::vector<SaveEntry> local = database_->LoadValues();
    // Filled before the folder is tried, so that a failed read below leaves the device copy in
    // use.
    table_.Replace(local);

    bool signedIn = true;
    if (!options_.syncFolder.empty()) {
        try {
            const std::optional<std::vector<SaveEntry>> cloud = ReadCloudCopy(options_.syncFolder);
            if (cloud) {
                const std::vector<SaveEntry> merged = MergeCopies(local, *cloud);
                table_.Replace(merged);
                // What the cloud contributed reaches the device copy with the next save, and
                // what the device contributed reaches the cloud copy.
                for (const std::string& key : DifferingKeys(merged, local)) table_.MarkChanged(key);
                cloudPending_ = !DifferingKeys(merged, *cloud).empty();
            } else {
                // No copy there yet: the pending flag makes the next SaveNow create it even when
                // no value has changed.
                cloudPending_ = true;
            }
            // Set last, so an exception from reading or merging leaves the folder unused by later
            // saves.
            cloudActive_ = true;
        } catch (const std::exception& error) {
            signedIn = false;
            ReportCloudProblem(std::string(error.what()) + "; playing on the copy saved on this device");
        }
    }
    // Set before the callback runs, since the value operations throw until IsReady is true.
    ready_ = true;

    std::function<void()> callback = signedIn ? std::move(onLoadComplete) : std::move(onSignInFailed);
    if (!callback) return;
    if (options_.queue != nullptr) {
        options_.queue->Post(std::move(callback));
    } else {
        callback();
    }
}

// A read failure here throws before the folder is written, and the flags keep their state for the
// retry. The merged values go to the folder; table_ is not updated with them.
void SqliteSaveStore::WriteCloud() {
    std::vector<SaveEntry> values = table_.Entries();
    if (!cloudReplace_) {
        // Keep what other devices saved since this one loaded.
        if (auto cloud = ReadCloudCopy(options_.syncFolder)) values = MergeCopies(values, *cloud);
    }
    WriteCloudCopy(options_.syncFolder, values);
    cloudReplace_ = false;
    cloudPending_ = false;
    cloudProblem_.clear();
}

void SqliteSaveStore::SaveNow() {
    RequireReady("SaveNow");
    const std::vector<SaveEntry> changed = table_.Changed();
    database_->WriteValues(changed);
    table_.ClearChanged();
    if (!cloudActive_ || (changed.empty() && !cloudPending_)) return;
    try {
        WriteCloud();
    } catch (const std::exception& error) {
        cloudPending_ = true;
        const std::string problem = std::string(
                                        "SaveStoreException: the game was saved on this device, but the "
                                        "cloud copy could not be written: ") +
                                    error.what();
        ReportCloudProblem(problem);
        throw GameError(problem);
    }
}

void SqliteSaveStore::DeleteAll() {
    database_->DeleteAllValues();
    table_.Clear();
    if (!cloudActive_) return;
    // Stays set until WriteCloud succeeds, so if this attempt fails, the next SaveNow also skips
    // the merge and the deleted values do not come back.
    cloudReplace_ = true;
    try {
        WriteCloud();
    } catch (const std::exception& error) {
        cloudPending_ = true;
        const std::string problem =
            std::string(
                "SaveStoreException: the progress was deleted on this device, but not yet in the cloud copy: ") +
            error.what();
        ReportCloudProblem(problem);
        throw GameError(problem);
    }
}

// ---------------------------------------------------------------------------------------------

SqliteSettingsStore::SqliteSettingsStore(std::shared_ptr<SaveDatabase> database, Log* log)
    : database_(std::move(database)), log_(log) {
    if (!database_) throw GameError("SaveStoreException: no save database given");
    table_.Replace(database_->LoadSettings());
}

SqliteSettingsStore::~SqliteSettingsStore() {
    // An exception leaving a destructor would end the program, so a failed flush stops here.
    try {
        Flush();
    } catch (const std::exception& error) {
        if (log_ != nullptr) log_->Error("Stored settings could not be written", error);
    }
}

void SqliteSettingsStore::DeleteAll() {
    database_->DeleteAllSettings();
    // Replace is used rather than the table's DeleteAll, which would record the removals as
    // changes for Flush to write again.
    table_.Replace({});
}

void SqliteSettingsStore::Flush() {
    if (!table_.HasChanges()) return;
    database_->WriteSettings(table_.Changed(), table_.Deleted());
    table_.ClearChanges();
}

}  // namespace bm
