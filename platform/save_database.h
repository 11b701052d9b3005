#pragma once

#include "platform/city_statistics.h"
#include "platform/save_value_table.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bm {

inline constexpr const char* kSaveDatabaseFileName = "brightmill.db";

struct SaveDatabaseOptions {
    // Opens without writing anything (the file must exist); used to inspect a save.
    bool readOnly = false;
    // With readOnly: the caller guarantees that nothing writes the file while it is open, so
    // SQLite reads it as immutable, without its -wal and -shm files (read-only media work).
    bool immutable = false;
    // Test hook: limits the database to this many pages (0: no limit), to provoke a full disk.
    std::int64_t maxPageCount = 0;
    // Called before an existing database of an older format is upgraded (from, to), while the
    // file still holds the old format untouched: the moment to back it up.
    std::function<void(int fromVersion, int toVersion)> beforeMigration;
};

// The format (PRAGMA user_version) this version of the game writes.
int SaveDatabaseSchemaVersion();

// The device's SQLite database holding the save store's values and the stored settings in two
// tables, in WAL mode. Every write is one transaction: it happens entirely or not at all.
// Failures are GameError "SaveStoreException: ..." naming the file; the file is never
// replaced or repaired, so nothing stored is lost.
class SaveDatabase {
public:
    // Opens (and when missing creates) the database. Fails when the file is not a database,
    // was written by a newer version of the game, or cannot be written.
    static std::shared_ptr<SaveDatabase> Open(const std::filesystem::path& file, SaveDatabaseOptions options = {});
    ~SaveDatabase();
    SaveDatabase(const SaveDatabase&) = delete;
    SaveDatabase& operator=(const SaveDatabase&) = delete;

    const std::filesystem::path& File() const;

    std::vector<SaveEntry> LoadValues();
    std::vector<StoredSetting> LoadSettings();
    // Both, from one read transaction: one moment of the save even while another process writes.
    void LoadSnapshot(std::vector<StoredValue>& values, std::vector<StoredSetting>& settings);

    // Inserts or replaces these values, in one transaction.
    void WriteValues(const std::vector<SaveEntry>& values);
    // Inserts or replaces the changed settings and removes the deleted ones, in one transaction.
    void WriteSettings(const std::vector<StoredSetting>& changed, const std::vector<std::string>& deleted);
    void DeleteAllValues();
    void DeleteAllSettings();
    // Replaces both tables' contents at once (one transaction).
    void ReplaceAll(const std::vector<SaveEntry>& values, const std::vector<StoredSetting>& settings);

    // The city statistics table (see platform/city_statistics.h).
    void AppendStatistics(const CityStatisticsSample& sample, std::int64_t forgetBeforeUnixSeconds);
    std::vector<CityStatisticsSample> LoadStatistics();

private:
    struct Impl;
    explicit SaveDatabase(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bm
