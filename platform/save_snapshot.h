#pragma once

#include "platform/save_value_table.h"

#include <filesystem>
#include <vector>

namespace bm {

// Every stored value and setting of a data folder, as one consistent moment of the save.
struct SaveSnapshot {
    std::vector<StoredValue> values;
    std::vector<StoredSetting> settings;
};

// Reads the folder's save without writing anything, so it works on read-only media and leaves
// no file behind: with no writer on the folder (its lock free, or no lock file at all) and no
// unmerged write-ahead log, the database is opened as immutable; while a game or tool writes,
// it is read read-only inside one transaction. The folder must exist (GameError
// "PathException: ..." naming it when it is missing or not a folder); a folder without a
// database reads as empty.
SaveSnapshot ReadSaveSnapshot(const std::filesystem::path& folder);

}  // namespace bm
