// The rows of the save database, as a damaged or hand-edited file may hold them: each input
// line is one row (tab-separated: table, key, type, policy, text, integer, UTC offset, moment);
// a column that reads as a whole number is stored as one, anything else as text, so numbers,
// texts and NULLs turn up where the game expects another kind. Loading the values and the
// settings must take every row or refuse with the game's error.
#include "fuzz_common.h"
#include "platform/save_database.h"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <memory>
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

// The database lives in memory for the whole run (SQLite's memdb as the default file system:
// a name starting with "/" is one database shared by every connection of the process), so an
// input costs no file I/O. The connection kept here holds the database and writes the rows;
// the game's read-only open, as export and inspect make it, reaches the database by its name
// as it would reach a file. That open reads nothing an input decides (the rows come later),
// so it is made once and each input is one snapshot read through it.
class Rows {
public:
    Rows() {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);  // no allocation statistics: no lock per allocation
        sqlite3_vfs* memory = sqlite3_vfs_find("memdb");
        if (memory == nullptr || sqlite3_vfs_register(memory, 1) != SQLITE_OK) std::abort();
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) std::abort();
        (void)bm::SaveDatabase::Open(file);  // lays down the tables
        sqlite3_prepare_v2(db_,
                           "INSERT OR IGNORE INTO save_values (key, type, policy, text_value, int_value, utc_offset, "
                           "written_at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           -1, &value_, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT OR IGNORE INTO settings (key, type, text_value, int_value) VALUES (?1, ?2, ?3, ?4)",
                           -1, &setting_, nullptr);
        if (value_ == nullptr || setting_ == nullptr) std::abort();
        bm::SaveDatabaseOptions readOnly;
        readOnly.readOnly = true;
        reader = bm::SaveDatabase::Open(file, readOnly);
    }

    // Replaces every row by those of the input.
    void Write(std::string_view input) {
        sqlite3_exec(db_, "BEGIN; DELETE FROM save_values; DELETE FROM settings;", nullptr, nullptr, nullptr);
        for (const std::string_view line : Split(input, '\n')) {
            const std::vector<std::string_view> columns = Split(line, '\t');
            sqlite3_stmt* statement = !columns.empty() && columns[0] == "s" ? setting_ : value_;
            for (std::size_t i = 1; i < columns.size() && i <= 7; ++i) Bind(statement, static_cast<int>(i), columns[i]);
            sqlite3_step(statement);
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

    const std::filesystem::path file = "/brightmill-fuzz-rows.db";
    std::shared_ptr<bm::SaveDatabase> reader;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* value_ = nullptr;
    sqlite3_stmt* setting_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rows rows;  // lives for the run, like the database it holds
    rows.Write(fuzz::Text(data, size));
    fuzz::Door([&] {
        // Read as export and inspect read it: values and settings in one snapshot.
        std::vector<bm::StoredValue> values;
        std::vector<bm::StoredSetting> settings;
        rows.reader->LoadSnapshot(values, settings);
        for (const bm::StoredValue& stored : values) fuzz::Require(bm::TypeOf(stored.value) == stored.type);
    });
    return 0;
}
