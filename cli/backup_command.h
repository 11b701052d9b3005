#pragma once

#include "cli/cli.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace bm::cli {

// "brightmill save backups" and "brightmill save restore ID": the copies of the save database
// under DATA/backups/ (see platform/save_backups.h).
struct BackupOptions {
    CommonOptions common;
    std::string id;
    // The moment used for a new backup's name (tests); the system clock when unset.
    std::optional<std::int64_t> nowUnixSeconds;
};

// One line per backup, newest first: id, time (UTC), city and money.
int RunSaveBackups(const BackupOptions& options);
int RunSaveBackups(const BackupOptions& options, std::ostream& out, std::ostream& err);

// Backs up the current save, then puts the backup back; 1 with nothing changed when the id is
// unknown or the backup is damaged.
int RunSaveRestore(const BackupOptions& options);
int RunSaveRestore(const BackupOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bm::cli
