#include "platform/save_snapshot.h"

#include "engine/game_error.h"
#include "platform/data_folder_lock.h"
#include "platform/save_database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bm {

namespace {

// A shared hold on the folder's lock for the length of a read: writers wait for it to end.
class ReaderHold {
public:
    explicit ReaderHold(const std::filesystem::path& folder) {
        // Opened only when it exists: reading must not create files. Without it no writer of
        // this game has the folder open.
        descriptor_ = ::open((folder / kDataFolderLockFileName).c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor_ < 0) {
            free_ = true;
            return;
        }
        free_ = ::flock(descriptor_, LOCK_SH | LOCK_NB) == 0;
    }
    ~ReaderHold() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    ReaderHold(const ReaderHold&) = delete;
    ReaderHold& operator=(const ReaderHold&) = delete;

    // True when no writer holds the folder for as long as this hold lives.
    bool NoWriter() const { return free_; }

private:
    int descriptor_ = -1;
    bool free_ = false;
};

}  // namespace

SaveSnapshot ReadSaveSnapshot(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        throw GameError("PathException: the data folder " + folder.string() + " does not exist");
    }
    if (status.type() != std::filesystem::file_type::directory) {
        throw GameError("PathException: " + folder.string() + " is not a folder");
    }
    SaveSnapshot snapshot;
    const std::filesystem::path file = folder / kSaveDatabaseFileName;
    if (!std::filesystem::exists(file, error)) return snapshot;

    const ReaderHold hold(folder);
    // A write-ahead log with content holds writes not yet merged into the file (a writer was
    // killed); an immutable open would not see them.
    std::filesystem::path wal = file;
    wal += "-wal";
    const bool walHoldsWrites = std::filesystem::exists(wal, error) && std::filesystem::file_size(wal, error) > 0;
    SaveDatabaseOptions options;
    options.readOnly = true;
    options.immutable = hold.NoWriter() && !walHoldsWrites;
    const auto database = SaveDatabase::Open(file, options);
    database->LoadSnapshot(snapshot.values, snapshot.settings);
    return snapshot;
}

}  // namespace bm
