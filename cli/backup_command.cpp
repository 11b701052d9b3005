/*
 * Lists the backups of the save and puts one back, reporting through two streams and an exit code.
 * The short overloads pass on the standard streams and the longer ones do the work, so a caller
 * can collect the output instead. Both commands turn a standard exception into one line on err and
 * the code 1.
 */
#include "cli/backup_command.h"

#include "engine/clock.h"
#include "engine/game_error.h"
#include "platform/data_folder_lock.h"
#include "platform/paths.h"
#include "platform/save_backups.h"
#include "platform/save_database.h"
#include "saving/backup_summary.h"

#include <ctime>
#include <iostream>

namespace bm::cli {

namespace {

// 0 gives "1970-01-01 00:00:00 UTC", 23 characters, so the 32 bytes have room for a four-digit
// year and the closing zero.
std::string UtcText(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// "CITY  money N" read from the backup's values; a backup that cannot be read says so.
std::string Summary(const SaveBackup& backup) {
    const BackupSummary summary = SummarizeBackup(backup.file);
    if (summary.problem) return "(unreadable: " + *summary.problem + ")";
    return (summary.city.empty() ? std::string("(no city)") : summary.city) + "  money " + std::to_string(summary.money);
}

std::int64_t Now(const BackupOptions& options) {
    if (options.nowUnixSeconds) return *options.nowUnixSeconds;
    const SystemClock clock;
    return clock.UnixSeconds();
}

}  // namespace

int RunSaveBackups(const BackupOptions& options) { return RunSaveBackups(options, std::cout, std::cerr); }

int RunSaveBackups(const BackupOptions& options, std::ostream& out, std::ostream& err) {
    try {
        const SaveBackups backups(DataDirectory(options.common.dataDir));
        const std::vector<SaveBackup> list = backups.List();
        // Having no backups is not a failure: the loop below does nothing and the result is still
        // 0 once the line is written.
        if (list.empty()) out << "No backups in " << backups.Folder().string() << "\n";
        for (const SaveBackup& backup : list) {
            out << backup.id << "  " << UtcText(backup.unixSeconds) << "  " << Summary(backup) << "\n";
        }
        // Flushing first brings out a write that fails late, for example on a full disk, so the
        // stream state tested next includes it.
        out.flush();
        return out ? 0 : 1;
    } catch (const std::exception& error) {
        err << "brightmill save backups: " << error.what() << "\n";
        return 1;
    }
}

int RunSaveRestore(const BackupOptions& options) { return RunSaveRestore(options, std::cout, std::cerr); }

int RunSaveRestore(const BackupOptions& options, std::ostream& out, std::ostream& err) {
    try {
        const std::filesystem::path folder = DataDirectory(options.common.dataDir);
        SaveBackups backups(folder);
        // Refused while the game or another tool has the save: it would write its own state
        // over the restored one.
        std::error_code missing;
        // Kept in a variable so that it lives to the end of the try block and covers the whole
        // restore. Without a data folder nothing is locked and the pointer is null.
        const auto lock = std::filesystem::is_directory(folder, missing)
                              ? LockDataFolderForTool(folder, "brightmill save restore", false)
                              : nullptr;
        const std::optional<SaveBackup> before =
            backups.Restore(options.id, folder / kSaveDatabaseFileName, Now(options));
        // Empty when no copy of a current save was made; the restore itself is reported either
        // way.
        if (before) out << "Backed up the current save as " << before->id << "\n";
        out << "Restored the backup " << options.id << "\n";
        return 0;
    } catch (const std::exception& error) {
        err << "brightmill save restore: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace bm::cli
