#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class Clock;
class Log;

inline constexpr const char* kBackupFolderName = "backups";
// The newest backups always kept; older ones survive as the newest of their day for a week.
inline constexpr std::size_t kKeptRecentBackups = 10;
inline constexpr int kKeptDailyBackupDays = 7;
inline constexpr std::int64_t kDailyBackupSeconds = 86'400;

// Copies a save database, whole and consistent even while the game writes it, with SQLite's
// online backup API; the destination is replaced. GameError "SaveBackupException: ..." when
// either file cannot be opened or the copy fails (the destination is then left as it was when
// it is the live database, since the copy is one transaction).
void CopySaveDatabase(const std::filesystem::path& source, const std::filesystem::path& destination);

// "" when PRAGMA integrity_check finds the database sound, otherwise what is wrong.
std::string CheckSaveDatabase(const std::filesystem::path& file);

struct SaveBackup {
    // The backup's moment as YYYYMMDD-HHMMSS in UTC (with -2, -3... when taken in the same second).
    std::string id;
    std::filesystem::path file;
    std::int64_t unixSeconds = 0;
};

// The rotating set of copies of the save database under DATA/backups/: one file per backup,
// named by its id. Ids given by a player are only ever matched against the folder's listing,
// so no text from outside becomes a path.
class SaveBackups {
public:
    explicit SaveBackups(const std::filesystem::path& dataDirectory);

    const std::filesystem::path& Folder() const { return folder_; }

    // Copies the database into a new backup and prunes the set. GameError when the folder or
    // the copy cannot be written (a half-written file is removed).
    SaveBackup Create(const std::filesystem::path& database, std::int64_t nowUnixSeconds);
    // Newest first; files that are not backups are ignored.
    std::vector<SaveBackup> List() const;
    std::optional<SaveBackup> Find(std::string_view id) const;
    // Whether no backup was taken in the day before now.
    bool DailyBackupDue(std::int64_t nowUnixSeconds) const;
    // Keeps the newest ten and the newest of each of the last seven days (UTC), deletes the rest.
    void Prune(std::int64_t nowUnixSeconds);
    // Puts the backup back as the save database: refuses (GameError, nothing changed) an
    // unknown id or a backup that fails PRAGMA integrity_check; otherwise backs up the current
    // database first (when there is one) and returns that backup.
    std::optional<SaveBackup> Restore(std::string_view id, const std::filesystem::path& database, std::int64_t nowUnixSeconds);

private:
    SaveBackup Copy(const std::filesystem::path& database, std::int64_t nowUnixSeconds);

    std::filesystem::path folder_;
};

// Asked for a backup by game code that cannot reach the database itself (the progress reset).
class SaveBackupService {
public:
    virtual ~SaveBackupService() = default;
    // Backs up now and waits for it; a failure is logged, never thrown.
    virtual void BackUpNow(std::string_view reason) = 0;
    // The backups, newest first; none when there are none or the folder cannot be read.
    virtual std::vector<SaveBackup> ListBackups() const { return {}; }
    // Puts a backup back as the save database, the way `save restore` does (SaveBackups::Restore):
    // GameError, nothing changed, for an unknown or damaged backup. Returns the backup of the
    // state it replaced, when there was one.
    virtual std::optional<SaveBackup> RestoreBackup(std::string_view id);
};

// The running game's backups: one a day of play taken on a worker thread, and on request.
class SaveBackupKeeper final : public SaveBackupService {
public:
    SaveBackupKeeper(std::filesystem::path dataDirectory, std::filesystem::path database, const Clock& clock, Log& log);
    ~SaveBackupKeeper() override;
    SaveBackupKeeper(const SaveBackupKeeper&) = delete;
    SaveBackupKeeper& operator=(const SaveBackupKeeper&) = delete;

    void BackUpNow(std::string_view reason) override;
    std::vector<SaveBackup> ListBackups() const override;
    std::optional<SaveBackup> RestoreBackup(std::string_view id) override;
    // Starts the day's backup on a worker thread when none was taken in the last day.
    void StartDailyBackupIfDue();
    // Logs the worker's outcome once it has finished (call from the main thread).
    void Poll();
    // Waits for the worker (tests, shutdown).
    void Wait();

private:
    std::filesystem::path dataDirectory_;
    std::filesystem::path database_;
    const Clock& clock_;
    Log& log_;
    std::future<std::string> daily_;
};

}  // namespace bm
