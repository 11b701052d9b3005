#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace bm {

// A configuration file in the small part of TOML the game uses:
//   # comments (also after a value)
//   [table]                      bare names of letters, digits, '_', '-' and '.'
//   key = "text"                 basic strings with \" \\ \b \f \n \r \t \uXXXX \UXXXXXXXX
//   key = 'text'                 literal strings, no escapes
//   key = 42, -7, 1_000          64-bit integers
//   key = 0.5, 1e3               floats
//   key = true / false
// Keys are bare or "quoted"; keys before any table belong to the table "". A key or table
// given twice, and anything else (arrays, inline tables, multi-line strings, dates), is an
// error: GameError "ConfigException: FILE:LINE: problem".
class ConfigFile {
public:
    using Value = std::variant<std::string, std::int64_t, double, bool>;
    struct Entry {
        Value value;
        int line = 0;
        std::filesystem::path source;  // the file that gave the value
    };
    using Table = std::map<std::string, Entry, std::less<>>;

    static ConfigFile Parse(std::string_view text, const std::filesystem::path& source);

    const Entry* Find(std::string_view table, std::string_view key) const;
    const std::map<std::string, Table, std::less<>>& Tables() const { return tables_; }
    // Values of other replace ours key by key; our other keys stay.
    void OverrideWith(const ConfigFile& other);

private:
    std::map<std::string, Table, std::less<>> tables_;
};

}  // namespace bm
