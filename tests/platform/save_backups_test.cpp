#include "platform/save_backups.h"

#include "cli/backup_command.h"
#include "cli/save_command.h"
#include "engine/game_error.h"
#include "platform/data_folder_lock.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

namespace bm {
namespace {

using test::DeviceFixture;

// 2023-11-14 22:13:20 UTC.
constexpr std::int64_t kNow = 1'700'000'000;

void Sql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string error = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << error;
}

std::int64_t UserVersion(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    sqlite3_step(statement);
    const std::int64_t version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const GameError& error) {
        return error.what();
    }
    return "";
}

class SaveBackupsTest : public ::testing::Test, protected DeviceFixture {
protected:
    void Store(const std::string& key, std::int64_t value) {
        auto store = OpenStore();
        store->Write(key, ConflictPolicy::Latest, value);
        store->SaveNow();
    }
    std::int64_t Stored(const std::string& key) {
        for (const SaveEntry& entry : OpenDatabase()->LoadValues()) {
            if (entry.stored.key == key) return std::get<std::int64_t>(entry.stored.value);
        }
        return -1;
    }
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const SaveBackup& backup : SaveBackups(dataDirectory.Path()).List()) ids.push_back(backup.id);
        return ids;
    }
};

TEST_F(SaveBackupsTest, ARestoreBringsBackTheCopyAndKeepsTheStateItReplaced) {
    Store("money", 500);
    SaveBackups backups(dataDirectory.Path());
    const SaveBackup first = backups.Create(DatabaseFile(), kNow);
    EXPECT_EQ(first.id, "20231114-221320");
    EXPECT_EQ(CheckSaveDatabase(first.file), "");
    Store("money", 9);

    // A second backup in the same second gets its own name.
    EXPECT_EQ(backups.Create(DatabaseFile(), kNow).id, "20231114-221320-2");
    const std::optional<SaveBackup> before = backups.Restore(first.id, DatabaseFile(), kNow + 60);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(Stored("money"), 500);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"20231114-221420", "20231114-221320-2", "20231114-221320"}));

    // The state the restore replaced is itself a backup that can be put back.
    backups.Restore(before->id, DatabaseFile(), kNow + 120);
    EXPECT_EQ(Stored("money"), 9);
}

TEST_F(SaveBackupsTest, ADamagedOrUnknownBackupIsRefusedWithNothingChanged) {
    Store("money", 500);
    SaveBackups backups(dataDirectory.Path());
    const SaveBackup backup = backups.Create(DatabaseFile(), kNow);
    Store("money", 9);
    // Scribble over the backup's second page (the value table) behind its header.
    {
        std::string bytes = test::ReadWholeFile(backup.file);
        ASSERT_GT(bytes.size(), 6000u);
        for (std::size_t i = 4096; i < 6000; ++i) bytes[i] = static_cast<char>(0xA5);
        test::WriteWholeFile(backup.file, bytes);
    }
    const std::string damaged = ErrorOf([&] { backups.Restore(backup.id, DatabaseFile(), kNow + 60); });
    EXPECT_NE(damaged.find("is damaged"), std::string::npos) << damaged;
    EXPECT_NE(damaged.find("nothing was changed"), std::string::npos) << damaged;
    // An id is matched against the listing, never used as a path.
    for (const std::string id : {"", "20231114-221321", "../brightmill", "20231114-221320.db"}) {
        EXPECT_NE(ErrorOf([&] { backups.Restore(id, DatabaseFile(), kNow + 60); }).find("there is no backup"),
                  std::string::npos)
            << id;
    }
    EXPECT_EQ(Stored("money"), 9);
    EXPECT_EQ(Ids(), std::vector<std::string>{"20231114-221320"});
}

TEST_F(SaveBackupsTest, TheSetKeepsTheLastTenAndOnePerDayForAWeek) {
    Store("money", 1);
    SaveBackups backups(dataDirectory.Path());
    constexpr std::int64_t kDay = 86'400;
    // Two a day for twelve days, at 01:00 and 13:00, then twelve in the last hour of today.
    const std::int64_t today = (kNow / kDay) * kDay;
    for (int day = 11; day >= 1; --day) {
        backups.Create(DatabaseFile(), today - day * kDay + 3600);
        backups.Create(DatabaseFile(), today - day * kDay + 13 * 3600);
    }
    for (int minute = 0; minute < 12; ++minute) backups.Create(DatabaseFile(), kNow - 3600 + minute * 60);

    std::vector<std::string> expected;
    for (int minute = 11; minute >= 2; --minute) expected.push_back("20231114-21" + std::to_string(13 + minute) + "20");
    // Today is already kept by the newest; days 1 to 6 back keep their 13:00 copy.
    for (const char* day : {"13", "12", "11", "10", "09", "08"}) expected.push_back(std::string("202311") + day + "-130000");
    EXPECT_EQ(Ids(), expected);
    EXPECT_FALSE(backups.DailyBackupDue(kNow));
    EXPECT_TRUE(backups.DailyBackupDue(kNow + kDay));
}

TEST_F(SaveBackupsTest, AnUnwritableBackupFolderIsLoggedAndPlayGoesOn) {
    Store("money", 1);
    // A file where the folder should be: nothing can be written under it.
    test::WriteWholeFile(dataDirectory / kBackupFolderName, "not a folder");
    SaveBackupKeeper keeper(dataDirectory.Path(), DatabaseFile(), clock, log);
    keeper.BackUpNow("test");
    EXPECT_TRUE(logCapture.Contains(LogLevel::Warning, "The save could not be backed up (test), play goes on"));
    keeper.StartDailyBackupIfDue();
    keeper.Wait();
    EXPECT_TRUE(logCapture.Contains(LogLevel::Warning, "The daily save backup failed, play goes on"));
    EXPECT_EQ(Stored("money"), 1);
}

TEST_F(SaveBackupsTest, TheDailyBackupRunsOnceADay) {
    Store("money", 1);
    clock.Set(static_cast<double>(kNow));
    SaveBackupKeeper keeper(dataDirectory.Path(), DatabaseFile(), clock, log);
    keeper.StartDailyBackupIfDue();
    keeper.Wait();
    keeper.StartDailyBackupIfDue();
    keeper.Wait();
    EXPECT_EQ(Ids(), std::vector<std::string>{"20231114-221320"});
    clock.Advance(86'400);
    keeper.StartDailyBackupIfDue();
    keeper.Wait();
    EXPECT_EQ(Ids().size(), 2u);
    EXPECT_TRUE(logCapture.Contains(LogLevel::Information, "Save backed up (daily)"));
}

// The schema as the first release wrote it, with one value in it.
TEST_F(SaveBackupsTest, ADatabaseOfTheFirstReleaseOpensWithItsValues) {
    Sql(DatabaseFile(), R"sql(
CREATE TABLE save_values (
    key TEXT PRIMARY KEY NOT NULL,
    type TEXT NOT NULL CHECK (type = 'text' OR type = 'int32' OR type = 'int64' OR type = 'float' OR
                              type = 'bool' OR type = 'datetime'),
    policy TEXT NOT NULL CHECK (policy = 'latest' OR policy = 'highest'),
    text_value TEXT,
    int_value INTEGER,
    real_value REAL,
    utc_offset INTEGER,
    written_at_ms INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE TABLE settings (
    key TEXT PRIMARY KEY NOT NULL,
    type TEXT NOT NULL CHECK (type = 'text' OR type = 'int' OR type = 'float'),
    text_value TEXT,
    int_value INTEGER,
    real_value REAL
) WITHOUT ROWID;
INSERT INTO save_values (key, type, policy, int_value, written_at_ms) VALUES ('money', 'int64', 'latest', 4200, 1);
INSERT INTO settings (key, type, int_value) VALUES ('theme', 'int', 1);
PRAGMA user_version = 1;
)sql");
    std::vector<std::pair<int, int>> migrations;
    SaveDatabaseOptions options;
    options.beforeMigration = [&](int from, int to) { migrations.emplace_back(from, to); };
    {
        SaveDatabaseOptions readOnly;
        readOnly.readOnly = true;
        EXPECT_EQ(OpenDatabase(readOnly)->LoadValues().size(), 1u);
    }
    const auto database = OpenDatabase(options);
    EXPECT_EQ(Stored("money"), 4200);
    EXPECT_EQ(database->LoadSettings().size(), 1u);
    EXPECT_EQ(UserVersion(DatabaseFile()), SaveDatabaseSchemaVersion());
    // Only an upgrade asks for a backup first; a database already current does not.
    const std::vector<std::pair<int, int>> expected =
        SaveDatabaseSchemaVersion() > 1 ? std::vector<std::pair<int, int>>{{1, SaveDatabaseSchemaVersion()}}
                                        : std::vector<std::pair<int, int>>{};
    EXPECT_EQ(migrations, expected);
}

TEST_F(SaveBackupsTest, BackupImportRestoreGivesBackTheExactExport) {
    const auto run = [&](auto command, auto options) {
        std::ostringstream out, err;
        const int code = command(options, out, err);
        EXPECT_EQ(code, 0) << err.str();
        return out.str();
    };
    cli::SaveOptions save;
    save.common.dataDir = dataDirectory.Path().string();
    const auto import = [&](const std::string& file) {
        save.importFile = std::string(BRIGHTMILL_TEST_DATA) + "/play/" + file;
        std::istringstream none;
        std::ostringstream out, err;
        ASSERT_EQ(cli::RunSaveImport(save, none, out, err), 0) << err.str();
    };
    const auto exportNow = [&] {
        return run([](const cli::SaveOptions& o, std::ostream& out, std::ostream& err) { return cli::RunSaveExport(o, out, err); },
                   save);
    };
    import("city.save.json");
    const std::string original = exportNow();
    SaveBackups(dataDirectory.Path()).Create(DatabaseFile(), kNow);
    import("poor.save.json");
    ASSERT_NE(exportNow(), original);

    cli::BackupOptions backup;
    backup.common.dataDir = save.common.dataDir;
    backup.nowUnixSeconds = kNow + 60;
    const auto list = [](const cli::BackupOptions& o, std::ostream& out, std::ostream& err) {
        return cli::RunSaveBackups(o, out, err);
    };
    const std::string listed = run(list, backup);
    EXPECT_NE(listed.find("20231114-221320  2023-11-14 22:13:20 UTC  "), std::string::npos) << listed;
    EXPECT_NE(listed.find("  money "), std::string::npos) << listed;

    backup.id = "20231114-221320";
    const std::string restored =
        run([](const cli::BackupOptions& o, std::ostream& out, std::ostream& err) { return cli::RunSaveRestore(o, out, err); },
            backup);
    EXPECT_EQ(restored, "Backed up the current save as 20231114-221420\nRestored the backup 20231114-221320\n");
    EXPECT_EQ(exportNow(), original);

    backup.id = "nope";
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunSaveRestore(backup, out, err), 1);
    EXPECT_NE(err.str().find("there is no backup nope"), std::string::npos) << err.str();
}

TEST_F(SaveBackupsTest, AnImportKeepsWhatItReplacesAndARestoreWaitsForTheGameToEnd) {
    cli::SaveOptions save;
    save.common.dataDir = dataDirectory.Path().string();
    const auto import = [&](const std::string& file) {
        save.importFile = std::string(BRIGHTMILL_TEST_DATA) + "/play/" + file;
        std::istringstream none;
        std::ostringstream out, err;
        EXPECT_EQ(cli::RunSaveImport(save, none, out, err), 0) << err.str();
        return out.str();
    };
    const auto exportNow = [&] {
        std::ostringstream out, err;
        EXPECT_EQ(cli::RunSaveExport(save, out, err), 0) << err.str();
        return out.str();
    };
    EXPECT_EQ(import("city.save.json").find("Backed up"), std::string::npos) << "nothing to keep before the first save";
    const std::string original = exportNow();
    const std::string said = import("poor.save.json");
    const std::string prefix = "Backed up the current save as ";
    ASSERT_EQ(said.rfind(prefix, 0), 0u) << said;
    const std::string id = said.substr(prefix.size(), said.find('\n') - prefix.size());
    ASSERT_NE(exportNow(), original);

    cli::BackupOptions backup;
    backup.common.dataDir = save.common.dataDir;
    backup.id = id;
    {
        // The game has the save: the restore is refused and changes nothing.
        const auto game = DataFolderLock::TryAcquire(dataDirectory.Path(), DataFolderLock::Holder::Game, "brightmill");
        ASSERT_NE(game, nullptr);
        const std::string before = exportNow();
        std::ostringstream out, err;
        EXPECT_EQ(cli::RunSaveRestore(backup, out, err), 1);
        EXPECT_NE(err.str().find("in use"), std::string::npos) << err.str();
        EXPECT_EQ(exportNow(), before);
    }
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunSaveRestore(backup, out, err), 0) << err.str();
    EXPECT_EQ(exportNow(), original);
}

}  // namespace
}  // namespace bm
