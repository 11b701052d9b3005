/*
 * Implements in-memory stores that copy their working table to a separate durable list on a save
 * or flush, so written and saved values can be compared. Deleting clears both at once.
 */
#include "platform/memory_save_store.h"

#include "engine/game_error.h"

namespace bm {

void MemorySaveStore::Initialise(std::function<void()> onLoadComplete, std::function<void()> onSignInFailed) {
    const auto& callback = signInFails_ ? onSignInFailed : onLoadComplete;
    if (callback) callback();
}

void MemorySaveStore::SaveNow() {
    // Throws before anything is copied, so the durable list, the change marks and the count stay
    // as they were.
    if (saveFails_) throw GameError("SaveStoreException: could not write the save (test store set to fail)");
    durable_ = table_.Entries();
    table_.ClearChanged();
    ++saveCount_;
}

void MemorySaveStore::DeleteAll() {
    table_.Clear();
    durable_.clear();
    ++deleteAllCount_;
}

std::vector<std::string> MemorySaveStore::PendingKeys() const {
    std::vector<std::string> keys;
    for (const SaveEntry& entry : table_.Changed()) keys.push_back(entry.stored.key);
    return keys;
}

void MemorySettingsStore::DeleteAll() {
    table_.Replace({});
    durable_.clear();
}

void MemorySettingsStore::Flush() {
    durable_ = table_.All();
    table_.ClearChanges();
    ++flushCount_;
}

}  // namespace bm
