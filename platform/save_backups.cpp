/*
 * Copies the save database into files named after their moment, thins these out and puts one back
 * on request. SaveBackups keeps no index: its operations list the folder anew and take each moment
 * from the file name. Copying, pruning and restoring all go through CopySaveDatabase, Prune and
 * List, in an order that keeps the files still needed. SaveBackupKeeper adds the clock, the log
 * and one worker, whose future daily_ tells whether a backup is under way; BackUpNow and
 * RestoreBackup wait for it before they start.
 */
#include "platform/save_backups.h"

#include "engine/clock.h"
#include "engine/game_error.h"
#include "engine/log.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

namespace bm {

namespace {

constexpr const char* kBackupExtension = ".db";

// Owns one connection; closed on every path out.
struct Connection {
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening failed, so whatever is not null gets closed.
    ~Connection() {
        if (db != nullptr) sqlite3_close_v2(db);
    }
    // A null handle after an attempt to open means that SQLite could not allocate one, so there is
    // no connection to ask for a message.
    std::string Message() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }
};

// On failure the handle stays with the caller's Connection, which supplies the message and closes
// it during unwinding. NOMUTEX requires that no two threads use the connection at the same time.
void OpenConnection(Connection& connection, const std::filesystem::path& file, int flags, const char* role) {
    if (sqlite3_open_v2(file.c_str(), &connection.db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        throw GameError(std::string("SaveBackupException: could not open the ") + role + " " + file.string() + ": " +
                        connection.Message());
    }
    // Waits up to two seconds for a lock held by another connection, such as the running game's,
    // before giving up.
    sqlite3_busy_timeout(connection.db, 2000);
}

// Each id has 15 characters before any suffix; 0 gives "19700101-000000". gmtime_r fills a local
// struct, which matters because the daily worker calls this too.
std::string IdAt(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// The moment an id names (its -N suffix aside); none for names that are not backups.
std::optional<std::int64_t> ParseId(const std::string& id) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    // sscanf would accept shorter numbers and skipped blanks, so %n must report exactly 15
    // characters read. %n itself is not counted among the six fields. In "20240229-120000-2" it
    // stops before "-2", which is checked next.
    if (id.size() < 15 || std::sscanf(id.c_str(), "%4d%2d%2d-%2d%2d%2d%n", &year, &month, &day, &hour, &minute,
                                      &second, &used) != 6 || used != 15) {
        return std::nullopt;
    }
    if (used < static_cast<int>(id.size())) {
        const std::string suffix = id.substr(15);
        if (suffix.size() < 2 || suffix[0] != '-' ||
            !std::all_of(suffix.begin() + 1, suffix.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // ok() turns down days that do not exist, such as 30 February.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    // Days since 1970 become seconds: "19700102-000001" gives 1 * 86400 + 1 = 86401, the reverse
    // of IdAt.
    return static_cast<std::int64_t>(days) * 86'400 + hour * 3600 + minute * 60 + second;
}

std::int64_t DayOf(std::int64_t unixSeconds) {
    // Rounds down before 1970 as well: -1 gives (-1 - 86399) / 86400 = -1, where plain division
    // would give day 0.
    return unixSeconds >= 0 ? unixSeconds / 86'400 : (unixSeconds - 86'399) / 86'400;
}

}  // namespace

void CopySaveDatabase(const std::filesystem::path& source, const std::filesystem::path& destination) {
    // The source is opened first and read-only, so a missing one fails before a destination file
    // is created.
    Connection from;
    OpenConnection(from, source, SQLITE_OPEN_READONLY, "save database");
    Connection to;
    OpenConnection(to, destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "backup destination");
    sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (backup == nullptr) {
        throw GameError("SaveBackupException: could not copy " + source.string() + " to " + destination.string() +
                        ": " + to.Message());
    }
    // All pages in one step: the copy is one consistent snapshot of the source.
    const int step = sqlite3_backup_step(backup, -1);
    // Called before the result is looked at, so that the backup handle is released on failure too.
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) {
        throw GameError("SaveBackupException: could not copy " + source.string() + " to " + destination.string() +
                        ": " + sqlite3_errstr(step));
    }
    // A copy is one plain file (no -wal or -shm beside it); the game sets WAL again when it opens one.
    if (sqlite3_exec(to.db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw GameError("SaveBackupException: could not finish the copy " + destination.string() + ": " + to.Message());
    }
}

// A file that cannot be opened is reported as text, not thrown, so Restore can treat it like a
// damaged one.
std::string CheckSaveDatabase(const std::filesystem::path& file) {
    Connection connection;
    if (sqlite3_open_v2(file.c_str(), &connection.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        return connection.Message();
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
        return connection.Message();
    }
    std::string problems;
    int step = 0;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string line = text != nullptr ? text : "";
        // A sound database yields the single row "ok"; otherwise each row names a problem, and
        // they are joined with "; ".
        if (line != "ok") problems += (problems.empty() ? "" : "; ") + line;
    }
    // A check that breaks off without naming a problem must not pass as sound, so SQLite's error
    // stands in as the answer.
    if (step != SQLITE_DONE && problems.empty()) problems = connection.Message();
    sqlite3_finalize(statement);
    return problems;
}

SaveBackups::SaveBackups(const std::filesystem::path& dataDirectory) : folder_(dataDirectory / kBackupFolderName) {}

SaveBackup SaveBackups::Create(const std::filesystem::path& database, std::int64_t nowUnixSeconds) {
    // When Copy throws, Prune is not reached, so a failed backup costs no older one.
    SaveBackup backup = Copy(database, nowUnixSeconds);
    Prune(nowUnixSeconds);
    return backup;
}

SaveBackup SaveBackups::Copy(const std::filesystem::path& database, std::int64_t nowUnixSeconds) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        throw GameError("SaveBackupException: could not create the backup folder " + folder_.string() + ": " +
                        error.message());
    }
    SaveBackup backup;
    backup.unixSeconds = nowUnixSeconds;
    backup.id = IdAt(nowUnixSeconds);
    // The second backup within a second ends in "-2", the next in "-3"; an existing file is not
    // overwritten.
    for (int n = 2; std::filesystem::exists(folder_ / (backup.id + kBackupExtension), error); ++n) {
        backup.id = IdAt(nowUnixSeconds) + "-" + std::to_string(n);
    }
    backup.file = folder_ / (backup.id + kBackupExtension);
    // Written under a temporary name, so a listing never shows a half-made copy.
    const std::filesystem::path partial = folder_ / (backup.id + ".partial");
    try {
        CopySaveDatabase(database, partial);
        // Both names lie in the same folder, so the finished copy appears under its final name in
        // one step.
        std::filesystem::rename(partial, backup.file);
    } catch (const std::filesystem::filesystem_error& failure) {
        // The overload with an error code does not throw, so cleaning up cannot replace the
        // failure being reported.
        std::filesystem::remove(partial, error);
        throw GameError(std::string("SaveBackupException: could not write the backup ") + backup.file.string() + ": " +
                        failure.what());
    } catch (...) {
        // A GameError from CopySaveDatabase passes on unchanged once the partial file is gone.
        std::filesystem::remove(partial, error);
        throw;
    }
    return backup;
}

std::vector<SaveBackup> SaveBackups::List() const {
    std::vector<SaveBackup> backups;
    std::error_code error;
    // Before the first backup there is no folder; that is an empty list, not an error.
    if (!std::filesystem::is_directory(folder_, error)) return backups;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != kBackupExtension) continue;
        const std::string id = entry.path().stem().string();
        const std::optional<std::int64_t> moment = ParseId(id);
        if (!moment) continue;
        backups.push_back({id, entry.path(), *moment});
    }
    std::sort(backups.begin(), backups.end(), [](const SaveBackup& a, const SaveBackup& b) {
        if (a.unixSeconds != b.unixSeconds) return a.unixSeconds > b.unixSeconds;
        // Within one second the longer id is the later one: "-10" comes before "-9", and "-2"
        // before the id without a suffix. Comparing text alone would put "-9" ahead of "-10".
        if (a.id.size() != b.id.size()) return a.id.size() > b.id.size();
        return a.id > b.id;
    });
    return backups;
}

std::optional<SaveBackup> SaveBackups::Find(std::string_view id) const {
    for (SaveBackup& backup : List()) {
        if (backup.id == id) return backup;
    }
    return std::nullopt;
}

bool SaveBackups::DailyBackupDue(std::int64_t nowUnixSeconds) const {
    const std::vector<SaveBackup> backups = List();
    // The front of the list is the newest. If it lies in the future, the clock was set back;
    // counting that as due keeps backups going instead of pausing until the clock catches up.
    return backups.empty() || nowUnixSeconds - backups.front().unixSeconds >= kDailyBackupSeconds ||
           backups.front().unixSeconds > nowUnixSeconds;
}

// Walks from newest to oldest, so the first backup met for a day is its newest. Those kept as
// recent mark their day too: of twelve taken today the last two are deleted, while one from
// yesterday behind them stays.
void SaveBackups::Prune(std::int64_t nowUnixSeconds) {
    const std::vector<SaveBackup> backups = List();
    std::map<std::int64_t, bool> dayKept;
    const std::int64_t today = DayOf(nowUnixSeconds);
    std::error_code error;
    for (std::size_t i = 0; i < backups.size(); ++i) {
        const std::int64_t day = DayOf(backups[i].unixSeconds);
        const bool recent = i < kKeptRecentBackups;
        // The seven days include today: with today = 100, days 94 to 100 can keep one and day 93
        // cannot.
        const bool firstOfItsDay = today - day < kKeptDailyBackupDays && !dayKept[day];
        if (recent || firstOfItsDay) {
            dayKept[day] = true;
            continue;
        }
        // A file that cannot be deleted is passed over; it is listed again at the next pruning.
        std::filesystem::remove(backups[i].file, error);
    }
}

std::optional<SaveBackup> SaveBackups::Restore(std::string_view id, const std::filesystem::path& database,
                                std::int64_t nowUnixSeconds) {
    const std::optional<SaveBackup> backup = Find(id);
    if (!backup) throw GameError("SaveBackupException: there is no backup " + std::string(id) + " in " + folder_.string());
    // The check comes before anything is written, so a damaged backup cannot replace a working
    // database.
    if (const std::string problem = CheckSaveDatabase(backup->file); !problem.empty()) {
        throw GameError("SaveBackupException: the backup " + backup->id + " is damaged (" + problem +
                        "); nothing was changed");
    }
    // Pruned only once the chosen backup is back in place: the new copy may push it out of the set.
    std::optional<SaveBackup> before;
    std::error_code error;
    if (std::filesystem::exists(database, error)) before = Copy(database, nowUnixSeconds);
    // If this throws, the pruning is skipped and the copy of the previous state remains in the
    // folder.
    CopySaveDatabase(backup->file, database);
    Prune(nowUnixSeconds);
    return before;
}

SaveBackupKeeper::SaveBackupKeeper(std::filesystem::path dataDirectory, std::filesystem::path database,
                                   const Clock& clock, Log& log)
    : dataDirectory_(std::move(dataDirectory)), database_(std::move(database)), clock_(clock), log_(log) {}

// The future's own destructor would block for the worker as well, but the outcome would then go
// unlogged.
SaveBackupKeeper::~SaveBackupKeeper() { Wait(); }

void SaveBackupKeeper::BackUpNow(std::string_view reason) {
    // Otherwise the worker and this call could both find the same id free and write to the same
    // partial file.
    Wait();
    try {
        const SaveBackup backup = SaveBackups(dataDirectory_).Create(database_, clock_.UnixSeconds());
        log_.Info("Save backed up (" + std::string(reason) + "): " + backup.file.string());
    } catch (const std::exception& error) {
        log_.Warning("The save could not be backed up (" + std::string(reason) + "), play goes on: " + error.what());
    }
}

// The default for services that only take backups: it throws for every id.
std::optional<SaveBackup> SaveBackupService::RestoreBackup(std::string_view id) {
    throw GameError("SaveBackupException: backups cannot be restored here (" + std::string(id) + ")");
}

// Does not wait for the worker: a copy still being made has another extension and is left out of
// the list.
std::vector<SaveBackup> SaveBackupKeeper::ListBackups() const {
    try {
        return SaveBackups(dataDirectory_).List();
    } catch (const std::exception& error) {
        log_.Warning(std::string("The backups could not be listed: ") + error.what());
        return {};
    }
}

std::optional<SaveBackup> SaveBackupKeeper::RestoreBackup(std::string_view id) {
    // The worker must not be reading the database while it is replaced. Errors from the restore go
    // on to the caller, unlike in BackUpNow.
    Wait();
    std::optional<SaveBackup> before = SaveBackups(dataDirectory_).Restore(id, database_, clock_.UnixSeconds());
    log_.Info("Save backup restored: " + std::string(id));
    return before;
}

void SaveBackupKeeper::StartDailyBackupIfDue() {
    // The future stays valid until Poll has taken the result, so a finished backup that was not
    // polled also holds back the next one.
    if (daily_.valid()) return;
    const std::int64_t now = clock_.UnixSeconds();
    if (!SaveBackups(dataDirectory_).DailyBackupDue(now)) return;
    // The worker opens its own connections; the game's connection is never shared.
    daily_ = std::async(std::launch::async, [folder = dataDirectory_, database = database_, now]() -> std::string {
        try {
            const SaveBackup backup = SaveBackups(folder).Create(database, now);
            return "Save backed up (daily): " + backup.file.string();
        } catch (const std::exception& error) {
            // The leading "!" marks a failure for Poll; the text for success begins with "Save".
            // Catching here turns the error into a result, so get() does not rethrow it on the
            // main thread.
            return std::string("!") + error.what();
        }
    });
}

void SaveBackupKeeper::Poll() {
    // A wait of zero seconds only asks for the state, so polling does not hold up the caller.
    if (!daily_.valid() || daily_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves the future invalid, which allows StartDailyBackupIfDue to start another worker.
    const std::string outcome = daily_.get();
    if (!outcome.empty() && outcome.front() == '!') {
        log_.Warning("The daily save backup failed, play goes on: " + outcome.substr(1));
    } else {
        log_.Info(outcome);
    }
}

void SaveBackupKeeper::Wait() {
    if (!daily_.valid()) return;
    daily_.wait();
    // The future is ready by now, so Poll takes the result and logs it.
    Poll();
}

}  // namespace bm
