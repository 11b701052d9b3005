// The rows of the save database, as a damaged or hand-edited file may hold them: each input
// line is one row (tab-separated: table, key, type, policy, text, integer, UTC offset, moment);
// a column that reads as a whole number is stored as one, anything else as text, so numbers,
// texts and NULLs turn up where the game expects another kind. Loading the values and the
// settings must take every row or refuse with the game's error.
#include "fuzz_common.h"
#include "platform/save_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

void Bind(sqlite3_stmt* statement, int index, std::string_view column) {
    if (column == "NULL") return;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(column.data(), column.data() + column.size(), number);
    if (!column.empty() && error == std::errc() && end == column.data() + column.size()) {
        sqlite3_bind_int64(statement, index, number);
    } else {
        sqlite3_bind_text(statement, index, column.data(), static_cast<int>(column.size()), SQLITE_TRANSIENT);
    }
}

const std::filesystem::path& DatabaseFile() {
    static const std::filesystem::path file = [] {
        const std::filesystem::path folder = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::filesystem::path path = folder / ("brightmill-fuzz-" + std::to_string(getpid()) + ".db");
        (void)bm::SaveDatabase::Open(path);  // lays down the tables once
        return path;
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& file = DatabaseFile();
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    // Durability is not what is fuzzed here: no syncs, so the rows go in fast.
    sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN; DELETE FROM save_values; DELETE FROM settings;", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* value = nullptr;
    sqlite3_stmt* setting = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT OR IGNORE INTO save_values (key, type, policy, text_value, int_value, utc_offset, "
                       "written_at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                       -1, &value, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO settings (key, type, text_value, int_value) VALUES (?1, ?2, ?3, ?4)",
                       -1, &setting, nullptr);
    for (const std::string_view line : Split(fuzz::Text(data, size), '\n')) {
        const std::vector<std::string_view> columns = Split(line, '\t');
        sqlite3_stmt* statement = !columns.empty() && columns[0] == "s" ? setting : value;
        for (std::size_t i = 1; i < columns.size() && i <= 7; ++i) Bind(statement, static_cast<int>(i), columns[i]);
        sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    sqlite3_finalize(value);
    sqlite3_finalize(setting);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    fuzz::Door([&] {
        // Read as export and inspect read it: read-only, values and settings in one snapshot.
        bm::SaveDatabaseOptions readOnly;
        readOnly.readOnly = true;
        const auto database = bm::SaveDatabase::Open(file, readOnly);
        std::vector<bm::StoredValue> values;
        std::vector<bm::StoredSetting> settings;
        database->LoadSnapshot(values, settings);
        for (const bm::StoredValue& stored : values) fuzz::Require(bm::TypeOf(stored.value) == stored.type);
    });
    return 0;
}
