/*
 * Keeps save values, settings and the city's statistics in one SQLite file. Open looks at the
 * format number first, then either notes what an older file lacks (read-only) or upgrades it step
 * by step, and only then hands out a SaveDatabase. Impl owns the connection, turns SQLite errors
 * into GameError and wraps writes in a transaction, so that each write call is stored whole or not
 * at all. The load methods read rows in a fixed order and throw on a damaged one.
 * SqliteCityStatistics passes samples on to the same connection.
 */
#include "platform/save_database.h"

#include "engine/game_error.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace bm {

namespace {

// The checks are written with OR: an IN list would build a temporary table for every row written.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE IF NOT EXISTS save_values (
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
CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY NOT NULL,
    type TEXT NOT NULL CHECK (type = 'text' OR type = 'int' OR type = 'float'),
    text_value TEXT,
    int_value INTEGER,
    real_value REAL
) WITHOUT ROWID;
)sql";

// The city's history for the statistics window: one row per sample, outside the save store.
constexpr const char* kCreateStatistics = R"sql(
CREATE TABLE IF NOT EXISTS city_statistics (
    taken_at INTEGER NOT NULL,
    source TEXT NOT NULL CHECK (source = 'play' OR source = 'catch-up'),
    money INTEGER NOT NULL,
    inhabitants INTEGER NOT NULL,
    total_wealth INTEGER NOT NULL,
    buildings INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS city_statistics_by_time ON city_statistics (taken_at);
)sql";

// Format 3: the balance per hour joins the samples (older samples have none).
constexpr const char* kAddIncomeToStatistics = R"sql(
ALTER TABLE city_statistics ADD COLUMN income_per_hour INTEGER;
)sql";

// The schema's steps in order: a database of format N runs steps N+1 onwards, each in the same
// transaction as the new PRAGMA user_version, so an interrupted upgrade leaves the old format.
// A new format appends a step; a step once shipped never changes.
struct Migration {
    // The format a database has once sql has run. The numbers must rise through the array: Open
    // runs the steps in array order, and the last entry gives kSchemaVersion.
    int version;
    const char* sql;
};
constexpr Migration kMigrations[] = {
    {1, kCreateSchema},
    {2, kCreateStatistics},
    {3, kAddIncomeToStatistics},
};
constexpr int kSchemaVersion = kMigrations[std::size(kMigrations) - 1].version;

// Floats are kept exactly as their bit pattern in int_value; real_value only shows the number
// to someone looking at the file.
constexpr const char* kUpsertValue = R"sql(
INSERT INTO save_values (key, type, policy, text_value, int_value, real_value, utc_offset, written_at_ms)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)
ON CONFLICT (key) DO UPDATE SET type = excluded.type, policy = excluded.policy, text_value = excluded.text_value,
    int_value = excluded.int_value, real_value = excluded.real_value, utc_offset = excluded.utc_offset,
    written_at_ms = excluded.written_at_ms
)sql";

// "excluded" is the row that was to be inserted. Columns left unbound are NULL there and overwrite
// the old ones, so a setting that turns from text into a number does not keep its former text.
constexpr const char* kUpsertSetting = R"sql(
INSERT INTO settings (key, type, text_value, int_value, real_value) VALUES (?1, ?2, ?3, ?4, ?5)
ON CONFLICT (key) DO UPDATE SET type = excluded.type, text_value = excluded.text_value,
    int_value = excluded.int_value, real_value = excluded.real_value
)sql";

// Owns one prepared statement. The constructor does not throw; whoever creates one has to ask
// Prepared() before using it, as Impl::Prepare does. Parameters count from 1, result columns from
// 0.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { prepared_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Reset() {
        sqlite3_reset(statement_);
        // Resetting alone keeps the bindings. UpsertValues binds only the columns a type uses, so
        // without this a number would be stored with the text of the row before it.
        sqlite3_clear_bindings(statement_);
    }
    void BindText(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because callers pass
        // temporaries such as type names. Passing the length keeps zero bytes inside the text.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    void BindReal(int index, double value) { sqlite3_bind_double(statement_, index, value); }
    bool Prepared() const { return prepared_ == SQLITE_OK; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(statement_); }

    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(statement_, column);
        // Asked for after the text, because fetching the text may convert the column and so change
        // its size.
        const int size = sqlite3_column_bytes(statement_, column);
        return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), size);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepared_ = SQLITE_ERROR;
};

// The path as a file: URI path, every byte but the unreserved ones and "/" percent-encoded.
std::string UriPath(const std::filesystem::path& file) {
    // A "?" or "#" left bare in a folder name would end the path inside the URI; "/a b?.db"
    // becomes "/a%20b%3F.db".
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string path = std::filesystem::absolute(file).string();
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '/' || byte == '-' || byte == '_' || byte == '.' || byte == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            // The high four bits come first: a blank, 0x20, becomes "%20".
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

}  // namespace

struct SaveDatabase::Impl {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    // Opened read-only before the game ever wrote its tables: reads as empty.
    bool withoutTables = false;
    // Opened read-only in a format from before the statistics table.
    bool withoutStatistics = false;
    // ... or before the samples kept the balance per hour.
    bool withoutIncome = false;

    ~Impl() {
        if (db != nullptr) sqlite3_close_v2(db);
    }

    std::string Name() const { return file.string(); }

    // SQLite's code and message describe the latest call on the connection, so this must be called
    // before any other call is made on it.
    [[noreturn]] void Fail(const std::string& what) const {
        const int code = db != nullptr ? sqlite3_errcode(db) : SQLITE_ERROR;
        std::string detail = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        if (code == SQLITE_NOTADB) {
            throw GameError("SaveStoreException: " + Name() +
                            " is not a save database (file is not a database); it was left as it is");
        }
        if (code == SQLITE_FULL) detail += " (the disk is full)";
        // The file name follows what directly, so the texts passed in have to read on into it, as
        // "could not write the city statistics to" does.
        throw GameError("SaveStoreException: " + what + " " + Name() + ": " + detail);
    }

    // Does not return an unusable statement: when the SQL cannot be prepared, Fail throws and the
    // statement is released during unwinding.
    std::unique_ptr<Statement> Prepare(const char* sql, const char* what) {
        auto statement = std::make_unique<Statement>(db, sql);
        if (!statement->Prepared()) Fail(what);
        return statement;
    }

    void Execute(const char* sql, const char* what) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(what);
    }

    // Runs body inside one transaction; rolls back and rethrows on any failure.
    template <class Body>
    void Transaction(Body&& body) {
        // IMMEDIATE takes the write lock at once, so waiting for another writer happens before
        // anything has changed. It stands outside the try block because a failed BEGIN leaves
        // nothing to roll back.
        Execute("BEGIN IMMEDIATE", "could not write the save database");
        try {
            body();
            // Inside the try block, so that a failed commit is rolled back as well.
            Execute("COMMIT", "could not write the save database");
        } catch (...) {
            // The result is ignored: after some errors, a full disk among them, SQLite may have
            // rolled back already, and the first exception is the one to report.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // For statements that return no rows. Resetting afterwards makes the statement ready to be
    // bound for the next row.
    void StepDone(Statement& statement, const char* what) {
        if (statement.Step() != SQLITE_DONE) Fail(what);
        statement.Reset();
    }

    void UpsertValues(const std::vector<SaveEntry>& values) {
        auto statement = Prepare(kUpsertValue, "could not write the save database");
        Statement& upsert = *statement;
        for (const SaveEntry& entry : values) {
            const StoredValue& value = entry.stored;
            upsert.BindText(1, value.key);
            // The name comes from the value held, not from the separate type field, so the type
            // column agrees with the data bound below.
            upsert.BindText(2, std::string(SaveValueTypeName(TypeOf(value.value))));
            upsert.BindText(3, std::string(ConflictPolicyName(value.policy)));
            std::visit(
                [&](const auto& data) {
                    using T = std::decay_t<decltype(data)>;
                    if constexpr (std::is_same_v<T, std::string>) {
                        upsert.BindText(4, data);
                    } else if constexpr (std::is_same_v<T, float>) {
                        // 1.5f has the bits 0x3FC00000 and is stored as 1069547520. Going through
                        // an unsigned type keeps the number from being negative, also for negative
                        // floats.
                        upsert.BindInt(5, std::bit_cast<std::uint32_t>(data));
                        // SQLite has no NaN and would store NULL; the bits in int_value still
                        // bring the NaN back.
                        if (!std::isnan(data)) upsert.BindReal(6, static_cast<double>(data));
                    } else if constexpr (std::is_same_v<T, DateTime>) {
                        // The moment and its offset from UTC go into separate columns, so that
                        // both can be restored.
                        upsert.BindInt(5, data.unixSeconds);
                        upsert.BindInt(7, data.utcOffsetSeconds);
                    } else {
                        // Covers the remaining whole-number types; a bool becomes 0 or 1.
                        upsert.BindInt(5, static_cast<std::int64_t>(data));
                    }
                },
                value.value);
            upsert.BindInt(8, entry.writtenAtMs);
            StepDone(upsert, "could not write the save database");
        }
    }

    void UpsertSettings(const std::vector<StoredSetting>& settings) {
        auto statement = Prepare(kUpsertSetting, "could not write the save database");
        Statement& upsert = *statement;
        for (const StoredSetting& setting : settings) {
            upsert.BindText(1, setting.key);
            upsert.BindText(2, std::string(SettingTypeName(setting.type)));
            // A variant holds one alternative at a time, so at most one of these three tests
            // succeeds. The parameter numbers differ from those for save values: int_value is 4
            // here and 5 there.
            if (const auto* text = std::get_if<std::string>(&setting.value)) upsert.BindText(3, *text);
            if (const auto* number = std::get_if<std::int32_t>(&setting.value)) upsert.BindInt(4, *number);
            if (const auto* real = std::get_if<float>(&setting.value)) {
                upsert.BindInt(4, std::bit_cast<std::uint32_t>(*real));
                if (!std::isnan(*real)) upsert.BindReal(5, static_cast<double>(*real));
            }
            StepDone(upsert, "could not write the save database");
        }
    }
};

int SaveDatabaseSchemaVersion() { return kSchemaVersion; }

SaveDatabase::SaveDatabase(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete; the unique_ptr needs that to delete it.
SaveDatabase::~SaveDatabase() = default;

const std::filesystem::path& SaveDatabase::File() const {
    return impl_->file;
}

// Until the end only the local impl owns the connection, so any exception on the way closes it.
// Both kinds of opening read the format first; a read-only one returns before anything that
// writes.
std::shared_ptr<SaveDatabase> SaveDatabase::Open(const std::filesystem::path& file, SaveDatabaseOptions options) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    // A missing file is created only when writing is allowed; opened read-only, it is an error.
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::string name = file.string();
    if (options.readOnly) {
        // A URI: read-only mode, or immutable when no writer can exist (no -wal or -shm needed).
        name = "file:" + UriPath(file) + (options.immutable ? "?immutable=1" : "?mode=ro");
        // Set only for read-only opening. A writable file is opened by its plain path, without the
        // encoding.
        flags |= SQLITE_OPEN_URI;
    }
    if (sqlite3_open_v2(name.c_str(), &impl->db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        impl->Fail("could not open the save database");
    }
    // With extended codes off, sqlite3_errcode returns primary codes, which is what Fail compares
    // with SQLITE_NOTADB and SQLITE_FULL.
    sqlite3_extended_result_codes(impl->db, 0);
    sqlite3_busy_timeout(impl->db, 2000);

    // The first statement that reads the file tells whether it is a database at all.
    int version = 0;
    {
        // The block releases this statement before the journal mode is changed, which an
        // unfinished read would hinder. A new file reports 0, so all steps run for it.
        auto userVersion = impl->Prepare("PRAGMA user_version", "could not read the save database");
        if (userVersion->Step() != SQLITE_ROW) impl->Fail("could not read the save database");
        version = static_cast<int>(userVersion->Int(0));
    }
    // Checked before any write, so a file in an unknown newer format is refused untouched.
    if (version > kSchemaVersion) {
        throw GameError("SaveStoreException: " + impl->Name() +
                        " was written by a newer version of Brightmill (format " + std::to_string(version) +
                        "); it was left as it is");
    }
    if (options.readOnly) {
        // The value and settings tables exist from the first format on.
        impl->withoutTables = version < 1;
        // Format 1 lacks the whole table and the income column, format 2 only the column; format 0
        // sets all three flags.
        impl->withoutStatistics = version < 2;
        impl->withoutIncome = version < 3;
        return std::shared_ptr<SaveDatabase>(new SaveDatabase(std::move(impl)));
    }

    // SQLite may open a write-protected file read-only and still report success, so this has to be
    // asked for. Otherwise the first write would be the one to fail.
    if (sqlite3_db_readonly(impl->db, "main") == 1) {
        throw GameError("SaveStoreException: the save database " + impl->Name() + " cannot be written (read-only)");
    }
    impl->Execute("PRAGMA journal_mode = WAL", "could not open the save database");
    // With FULL the log is synced at each commit, so a committed save is meant to survive a power
    // cut.
    impl->Execute("PRAGMA synchronous = FULL", "could not open the save database");
    if (options.maxPageCount > 0) {
        const std::string limit = "PRAGMA max_page_count = " + std::to_string(options.maxPageCount);
        impl->Execute(limit.c_str(), "could not open the save database");
    }
    // Called once, before the first step, however many follow: a file of format 1 gives (1, 3). A
    // new file has nothing to preserve and is left out. If the callback throws, no step has run.
    if (version > 0 && version < kSchemaVersion && options.beforeMigration) {
        options.beforeMigration(version, kSchemaVersion);
    }
    for (const Migration& migration : kMigrations) {
        // A file of format 1 skips the first step and runs 2 and 3, each in a transaction of its
        // own. If step 3 fails, the file stays at format 2 and the next opening goes on from
        // there.
        if (migration.version <= version) continue;
        impl->Transaction([&] {
            impl->Execute(migration.sql, "could not upgrade the save database");
            const std::string stamp = "PRAGMA user_version = " + std::to_string(migration.version);
            impl->Execute(stamp.c_str(), "could not upgrade the save database");
        });
    }
    return std::shared_ptr<SaveDatabase>(new SaveDatabase(std::move(impl)));
}

// One damaged row ends the load with an exception that names its key; rows are not skipped, so a
// caller does not take a partial save for the whole one.
std::vector<SaveEntry> SaveDatabase::LoadValues() {
    std::vector<SaveEntry> values;
    if (impl_->withoutTables) return values;
    auto statement = impl_->Prepare(
        "SELECT key, type, policy, text_value, int_value, utc_offset, written_at_ms FROM save_values ORDER BY key",
        "could not read the save database");
    Statement& select = *statement;
    int step = 0;
    while ((step = select.Step()) == SQLITE_ROW) {
        SaveEntry entry;
        entry.stored.key = select.Text(0);
        const std::string typeName = select.Text(1);
        const auto type = ParseSaveValueType(typeName);
        const auto policy = ParseConflictPolicy(select.Text(2));
        // Captures entry by reference, so the message carries the key already read for this row.
        const auto broken = [&](const std::string& problem) {
            return GameError("SaveStoreException: the save value \"" + entry.stored.key + "\" in " + impl_->Name() +
                             " is damaged: " + problem);
        };
        if (!type || !policy) throw broken("unknown type or policy");
        entry.stored.type = *type;
        entry.stored.policy = *policy;
        const std::int64_t number = select.Int(4);
        // SQLite returns 0 for a NULL read as a number, so without this test a missing value would
        // pass for a real 0. A missing text is read as an empty one.
        if (*type != SaveValueType::Text && select.IsNull(4)) throw broken("no value");
        switch (*type) {
            case SaveValueType::Text:
                entry.stored.value = select.Text(3);
                break;
            case SaveValueType::Int32:
                // Checked before narrowing: 2147483648 is refused instead of turning into
                // -2147483648.
                if (number < std::numeric_limits<std::int32_t>::min() ||
                    number > std::numeric_limits<std::int32_t>::max()) {
                    throw broken("value out of the 32-bit range");
                }
                entry.stored.value = static_cast<std::int32_t>(number);
                break;
            case SaveValueType::Int64:
                entry.stored.value = number;
                break;
            case SaveValueType::Float:
                // Reverses the bit_cast in UpsertValues: 1069547520 becomes 1.5f again. This is
                // also how a NaN comes back.
                entry.stored.value = std::bit_cast<float>(static_cast<std::uint32_t>(number));
                break;
            case SaveValueType::Bool:
                entry.stored.value = number != 0;
                break;
            case SaveValueType::DateTime:
                entry.stored.value = DateTime{number, static_cast<std::int32_t>(select.Int(5))};
                break;
        }
        entry.writtenAtMs = select.Int(6);
        values.push_back(std::move(entry));
    }
    // The loop also ends on an error, so without this test a read that broke off would look like a
    // shorter save.
    if (step != SQLITE_DONE) impl_->Fail("could not read the save database");
    return values;
}

// real_value is not selected, because a float is rebuilt from its bits in int_value, the column
// that also holds plain integers.
std::vector<StoredSetting> SaveDatabase::LoadSettings() {
    std::vector<StoredSetting> settings;
    if (impl_->withoutTables) return settings;
    auto statement = impl_->Prepare("SELECT key, type, text_value, int_value FROM settings ORDER BY key",
                                    "could not read the save database");
    Statement& select = *statement;
    int step = 0;
    while ((step = select.Step()) == SQLITE_ROW) {
        StoredSetting setting;
        setting.key = select.Text(0);
        const auto type = ParseSettingType(select.Text(1));
        if (!type) {
            throw GameError("SaveStoreException: the setting \"" + setting.key + "\" in " + impl_->Name() +
                            " is damaged: unknown type");
        }
        setting.type = *type;
        switch (*type) {
            case SettingType::Text:
                setting.value = select.Text(2);
                break;
            case SettingType::Int:
                setting.value = static_cast<std::int32_t>(select.Int(3));
                break;
            case SettingType::Float:
                setting.value = std::bit_cast<float>(static_cast<std::uint32_t>(select.Int(3)));
                break;
        }
        settings.push_back(std::move(setting));
    }
    if (step != SQLITE_DONE) impl_->Fail("could not read the save database");
    return settings;
}

// Both loads run in one transaction and so see the same state, even if another connection writes
// between them. The times of writing are dropped on the way. settings is filled before the commit,
// values only after it.
void SaveDatabase::LoadSnapshot(std::vector<StoredValue>& values, std::vector<StoredSetting>& settings) {
    impl_->Execute("BEGIN", "could not read the save database");
    try {
        std::vector<SaveEntry> entries = LoadValues();
        settings = LoadSettings();
        impl_->Execute("COMMIT", "could not read the save database");
        values.clear();
        values.reserve(entries.size());
        for (SaveEntry& entry : entries) values.push_back(std::move(entry.stored));
    } catch (...) {
        // Ends the transaction on the failure path; left open, it would make the next BEGIN on
        // this connection fail.
        sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SaveDatabase::WriteValues(const std::vector<SaveEntry>& values) {
    // Nothing to store means no transaction, and so no wait for the write lock.
    if (values.empty()) return;
    impl_->Transaction([&] { impl_->UpsertValues(values); });
}

void SaveDatabase::WriteSettings(const std::vector<StoredSetting>& changed, const std::vector<std::string>& deleted) {
    if (changed.empty() && deleted.empty()) return;
    impl_->Transaction([&] {
        auto remove = impl_->Prepare("DELETE FROM settings WHERE key = ?1", "could not write the save database");
        // Deletions run before the upserts, so a key in both lists ends up with its new value.
        // Deleting a key that is not there is no error.
        for (const std::string& key : deleted) {
            remove->BindText(1, key);
            impl_->StepDone(*remove, "could not write the save database");
        }
        impl_->UpsertSettings(changed);
    });
}

void SaveDatabase::DeleteAllValues() {
    impl_->Transaction([&] { impl_->Execute("DELETE FROM save_values", "could not write the save database"); });
}

void SaveDatabase::DeleteAllSettings() {
    impl_->Transaction([&] { impl_->Execute("DELETE FROM settings", "could not write the save database"); });
}

// The tables are emptied first because an upsert alone would leave rows whose keys are not in the
// new lists. A failure at any step brings the old rows back. If a key comes twice, the later entry
// stays.
void SaveDatabase::ReplaceAll(const std::vector<SaveEntry>& values, const std::vector<StoredSetting>& settings) {
    impl_->Transaction([&] {
        impl_->Execute("DELETE FROM save_values", "could not write the save database");
        impl_->Execute("DELETE FROM settings", "could not write the save database");
        impl_->UpsertValues(values);
        impl_->UpsertSettings(settings);
    });
}

}  // namespace bm

namespace bm {

// Adding the sample and forgetting old ones share a transaction, so a failure leaves the history
// as it was.
void SaveDatabase::AppendStatistics(const CityStatisticsSample& sample, std::int64_t forgetBeforeUnixSeconds) {
    impl_->Transaction([&] {
        auto insert = impl_->Prepare(
            "INSERT INTO city_statistics (taken_at, source, money, inhabitants, total_wealth, buildings, "
            "income_per_hour) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
            "could not write the city statistics to");
        insert->BindInt(1, sample.takenAtUnixSeconds);
        insert->BindText(2, sample.source);
        insert->BindInt(3, sample.money);
        insert->BindInt(4, sample.inhabitants);
        insert->BindInt(5, sample.totalWealth);
        insert->BindInt(6, sample.buildings);
        // Left unbound, the parameter is NULL, which keeps an unknown balance apart from a balance
        // of 0.
        if (sample.incomePerHour) insert->BindInt(7, *sample.incomePerHour);
        impl_->StepDone(*insert, "could not write the city statistics to");
        // The comparison is strict, so a sample taken exactly at the limit stays.
        auto forget = impl_->Prepare("DELETE FROM city_statistics WHERE taken_at < ?1",
                                     "could not write the city statistics to");
        forget->BindInt(1, forgetBeforeUnixSeconds);
        impl_->StepDone(*forget, "could not write the city statistics to");
    });
}

std::vector<CityStatisticsSample> SaveDatabase::LoadStatistics() {
    std::vector<CityStatisticsSample> samples;
    if (impl_->withoutStatistics) return samples;
    // For files without the column the query selects NULL in its place, so both forms have seven
    // columns and one loop reads them. Samples with the same time come in rowid order.
    auto statement = impl_->Prepare(impl_->withoutIncome
                                        ? "SELECT taken_at, source, money, inhabitants, total_wealth, buildings, NULL "
                                          "FROM city_statistics ORDER BY taken_at, rowid"
                                        : "SELECT taken_at, source, money, inhabitants, total_wealth, buildings, "
                                          "income_per_hour FROM city_statistics ORDER BY taken_at, rowid",
                                    "could not read the city statistics of");
    int step = 0;
    while ((step = statement->Step()) == SQLITE_ROW) {
        // The reference is good only for this turn of the loop, since the next emplace_back may
        // move the samples.
        CityStatisticsSample& sample = samples.emplace_back();
        sample.takenAtUnixSeconds = statement->Int(0);
        sample.source = statement->Text(1);
        sample.money = statement->Int(2);
        sample.inhabitants = statement->Int(3);
        sample.totalWealth = statement->Int(4);
        sample.buildings = statement->Int(5);
        if (!statement->IsNull(6)) sample.incomePerHour = statement->Int(6);
    }
    if (step != SQLITE_DONE) impl_->Fail("could not read the city statistics of");
    return samples;
}

namespace {

// Offers the database's statistics through the CityStatisticsStore interface and decides how far
// back the history reaches.
class SqliteCityStatistics final : public CityStatisticsStore {
public:
    explicit SqliteCityStatistics(std::shared_ptr<SaveDatabase> database) : database_(std::move(database)) {}
    void Append(const CityStatisticsSample& sample) override {
        // The limit counts back from the new sample's own time and not from a clock, so a sample
        // with an older time also forgets less.
        database_->AppendStatistics(sample, sample.takenAtUnixSeconds - kCityStatisticsKeptSeconds);
    }
    std::vector<CityStatisticsSample> Load() override { return database_->LoadStatistics(); }

private:
    // Shared ownership keeps the connection open for as long as this store exists.
    std::shared_ptr<SaveDatabase> database_;
};

}  // namespace

std::unique_ptr<CityStatisticsStore> MakeSqliteCityStatistics(std::shared_ptr<SaveDatabase> database) {
    return std::make_unique<SqliteCityStatistics>(std::move(database));
}

}  // namespace bm
