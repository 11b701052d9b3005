/*
 * Parses a line-based subset of TOML: tables, single keys, texts, booleans, integers and floats.
 * Parse cuts the text into lines and gives each its own LineReader, whose position moves forward
 * as the methods consume the line; the results are stored by table and key. The first problem
 * throws a GameError with the file and line, so a caller gets either a complete ConfigFile or
 * none. Find then looks values up, and OverrideWith lays one parsed file over another.
 */
#include "platform/config_file.h"

#include "engine/game_error.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

namespace bm {

namespace {

// Plain ASCII ranges, so the answer does not depend on the locale.
bool IsBareKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Writes one code point as one to four bytes: U+20AC falls below 0x10000 and becomes E2 82 AC. The
// caller must already have refused surrogates and values above 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Reads one line of the file.
class LineReader {
public:
    // The line and the source path are only referred to, so both must outlive the reader.
    LineReader(std::string_view line, const std::filesystem::path& source, int number)
        : line_(line), source_(source), number_(number) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw GameError("ConfigException: " + source_.string() + ":" + std::to_string(number_) + ": " + problem);
    }

    void SkipBlanks() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    }
    bool AtEnd() const { return pos_ >= line_.size(); }
    // Returns a zero character at the end, so callers can compare the next character without a
    // bounds check of their own.
    char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }
    // Skips blanks before the character but not after it.
    void Expect(char c, const char* what) {
        SkipBlanks();
        if (Peek() != c) Fail(std::string("expected ") + what);
        ++pos_;
    }
    // Only blanks and a comment may follow.
    void ExpectLineEnd() {
        SkipBlanks();
        if (!AtEnd() && Peek() != '#') Fail("unexpected text after the value: " + std::string(line_.substr(pos_)));
    }

    // Starts after the opening bracket, so a second one here means an array of tables. A dotted
    // name stays one flat string: "a.b" is not nested under "a", while ".a", "a." and "a..b" are
    // refused.
    std::string TableName() {
        SkipBlanks();
        if (Peek() == '[') Fail("arrays of tables are not supported");
        const std::size_t start = pos_;
        while (!AtEnd() && (IsBareKeyChar(Peek()) || Peek() == '.')) ++pos_;
        std::string name(line_.substr(start, pos_ - start));
        if (name.empty() || name.front() == '.' || name.back() == '.' || name.find("..") != std::string::npos) {
            Fail("expected a table name of letters, digits, '_', '-' and '.'");
        }
        Expect(']', "']' after the table name");
        return name;
    }

    // Quotes allow characters that a bare key cannot hold: "a.b" in quotes is one key, while a
    // bare a.b stops at the dot and is refused.
    std::string Key() {
        SkipBlanks();
        std::string key;
        if (Peek() == '"') {
            key = BasicString();
        } else if (Peek() == '\'') {
            key = LiteralString();
        } else {
            const std::size_t start = pos_;
            while (!AtEnd() && IsBareKeyChar(Peek())) ++pos_;
            key = std::string(line_.substr(start, pos_ - start));
            if (key.empty()) Fail("expected a key");
        }
        SkipBlanks();
        if (Peek() == '.') Fail("dotted keys are not supported");
        return key;
    }

    ConfigFile::Value Value() {
        SkipBlanks();
        const char c = Peek();
        if (c == '"') {
            // Must come before BasicString, which would take the first two quotes for an empty
            // text.
            if (line_.substr(pos_, 3) == "\"\"\"") Fail("multi-line strings are not supported");
            return BasicString();
        }
        if (c == '\'') {
            if (line_.substr(pos_, 3) == "'''") Fail("multi-line strings are not supported");
            return LiteralString();
        }
        if (c == '[') Fail("arrays are not supported");
        if (c == '{') Fail("inline tables are not supported");
        if (AtEnd() || c == '#') Fail("expected a value after '='");
        const std::size_t start = pos_;
        while (!AtEnd() && Peek() != ' ' && Peek() != '\t' && Peek() != '#') ++pos_;
        // A bare word ends at a blank or a comment sign, so 12#x gives 12.
        const std::string_view word = line_.substr(start, pos_ - start);
        if (word == "true") return true;
        if (word == "false") return false;
        return Number(word);
    }

private:
    ConfigFile::Value Number(std::string_view word) {
        // Underscores may stand between digits only.
        std::string digits;
        // Drops the separators while checking their neighbours: 1_000 becomes 1000, while _1, 1_
        // and 1__0 fail.
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] != '_') {
                digits.push_back(word[i]);
                continue;
            }
            const bool between = i > 0 && i + 1 < word.size() &&
                                 std::isdigit(static_cast<unsigned char>(word[i - 1])) &&
                                 std::isdigit(static_cast<unsigned char>(word[i + 1]));
            if (!between) Fail("not a value: " + std::string(word));
        }
        const char* first = digits.data();
        const char* last = digits.data() + digits.size();
        // from_chars accepts a leading minus but no plus, so the plus is stepped over.
        if (!digits.empty() && digits.front() == '+') ++first;
        // A point or an exponent makes it a float: 5 is stored as an integer, 5.0 and 5e0 as
        // doubles.
        const bool isFloat = digits.find_first_of(".eE") != std::string::npos;
        // Also turns away inf and nan, which from_chars would accept for a double.
        if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '-')) {
            Fail("not a value: " + std::string(word) + " (texts need quotes)");
        }
        if (!isFloat) {
            std::int64_t value = 0;
            const auto result = std::from_chars(first, last, value);
            if (result.ec == std::errc::result_out_of_range) Fail("number out of range: " + std::string(word));
            // from_chars stops quietly at the first character it cannot use, so 12abc would pass
            // as 12 without the check of the end pointer.
            if (result.ec != std::errc() || result.ptr != last) {
                Fail("not a value: " + std::string(word) + " (texts need quotes)");
            }
            return value;
        }
        double value = 0.0;
        const auto result = std::from_chars(first, last, value);
        if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) {
            Fail("not a number: " + std::string(word));
        }
        return value;
    }

    // Starts on the opening quote. Backslashes are kept as they are, so 'C:\new' contains no line
    // break.
    std::string LiteralString() {
        ++pos_;
        const std::size_t end = line_.find('\'', pos_);
        if (end == std::string_view::npos) Fail("unterminated text");
        std::string text(line_.substr(pos_, end - pos_));
        pos_ = end + 1;
        return text;
    }

    // Starts on the opening quote and leaves the position just past the closing one. An escaped
    // quote is consumed together with its backslash, so it does not end the text.
    std::string BasicString() {
        ++pos_;
        std::string text;
        while (true) {
            if (AtEnd()) Fail("unterminated text");
            const char c = line_[pos_++];
            if (c == '"') return text;
            // A tab is the one raw control character let through; others have to be written as
            // escapes.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') Fail("control character inside a text");
            if (c != '\\') {
                text.push_back(c);
                continue;
            }
            // A backslash as the last character of the line has nothing to escape.
            if (AtEnd()) Fail("unterminated text");
            const char escape = line_[pos_++];
            switch (escape) {
                case '"':
                    text.push_back('"');
                    break;
                case '\\':
                    text.push_back('\\');
                    break;
                case 'b':
                    text.push_back('\b');
                    break;
                case 'f':
                    text.push_back('\f');
                    break;
                case 'n':
                    text.push_back('\n');
                    break;
                case 'r':
                    text.push_back('\r');
                    break;
                case 't':
                    text.push_back('\t');
                    break;
                case 'u':
                case 'U': {
                    const std::size_t length = escape == 'u' ? 4 : 8;
                    // Checked before the pointers below are formed, so they stay inside the line.
                    if (pos_ + length > line_.size()) Fail("truncated \\u escape");
                    std::uint32_t cp = 0;
                    const auto result = std::from_chars(line_.data() + pos_, line_.data() + pos_ + length, cp, 16);
                    if (result.ec != std::errc() || result.ptr != line_.data() + pos_ + length || cp > 0x10FFFF ||
                        (cp >= 0xD800 && cp <= 0xDFFF)) {
                        Fail("invalid \\u escape");
                    }
                    pos_ += length;
                    AppendUtf8(text, cp);
                    break;
                }
                default:
                    Fail(std::string("invalid escape \\") + escape);
            }
        }
    }

    std::string_view line_;
    const std::filesystem::path& source_;
    int number_;
    std::size_t pos_ = 0;
};

}  // namespace

ConfigFile ConfigFile::Parse(std::string_view text, const std::filesystem::path& source) {
    ConfigFile file;
    std::string table;
    // The table with the empty name takes the keys that stand before the first header, and it
    // exists even for an empty file.
    file.tables_[table];
    std::set<std::string> declaredTables;
    int number = 0;
    std::size_t start = 0;
    // With <= a last line without a line break is handled like the others. For a text of 3
    // characters without one, end is 3 and start becomes 4, which ends the loop; a final line
    // break only adds an empty line, which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Accepts files with Windows line endings, whose carriage return would otherwise count as
        // text after the value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        ++number;

        LineReader reader(line, source, number);
        reader.SkipBlanks();
        if (reader.AtEnd() || reader.Peek() == '#') continue;
        if (reader.Peek() == '[') {
            reader.Expect('[', "'['");
            table = reader.TableName();
            reader.ExpectLineEnd();
            // Repeating a header is an error, not a way to continue the table.
            if (!declaredTables.insert(table).second) reader.Fail("table [" + table + "] appears twice");
            file.tables_[table];
            continue;
        }
        std::string key = reader.Key();
        reader.Expect('=', "'=' after the key");
        // Each entry keeps its line and file, so it can still be traced after files have been laid
        // over each other.
        Entry entry{reader.Value(), number, source};
        reader.ExpectLineEnd();
        Table& values = file.tables_[table];
        // Tested before the insert, because emplace would silently keep the first value.
        if (values.count(key) != 0) reader.Fail("key \"" + key + "\" appears twice");
        values.emplace(std::move(key), std::move(entry));
    }
    return file;
}

// Null when the table or the key is absent. The pointer leads into this object and must not be
// used once it is gone.
const ConfigFile::Entry* ConfigFile::Find(std::string_view table, std::string_view key) const {
    const auto foundTable = tables_.find(table);
    if (foundTable == tables_.end()) return nullptr;
    const auto found = foundTable->second.find(key);
    return found == foundTable->second.end() ? nullptr : &found->second;
}

// The other file wins key by key, and entries found only here stay. A copied entry brings its own
// line and source along, so it points to the file it came from.
void ConfigFile::OverrideWith(const ConfigFile& other) {
    for (const auto& [name, values] : other.tables_) {
        Table& ours = tables_[name];
        for (const auto& [key, entry] : values) ours.insert_or_assign(key, entry);
    }
}

}  // namespace bm
