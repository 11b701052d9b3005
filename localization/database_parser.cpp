/*
 * Turns a table of quoted, comma-separated rows into a list of texts per language. ParseDatabase
 * reads the asset and hands it to ParseText, which marks the cell borders, cuts the text into rows
 * and cells, takes the languages from the first row and files later cells under their row's key.
 * Arabic cells pass through the shaper on the way. The finished table replaces
 * translationDatabase, which PrintAllTranslations logs.
 */
#include "localization/database_parser.h"

#include "engine/asset_store.h"
#include "engine/log.h"
#include "localization/utf8_text.h"
#include "platform/arabic_shaper.h"

#include <string>
#include <vector>

namespace bm {

namespace {

// U+00A6 BROKEN BAR stands in for the quote-comma-quote between two cells.
constexpr std::string_view kCellSeparator = "\xC2\xA6";

// Cell separators in, every remaining double quote out.
std::string NormalizeCells(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a","","b" becomes a¦¦b: the empty cell survives, so later cells keep their column.
        if (text.compare(i, 3, "\",\"") == 0) {
            result += kCellSeparator;
            i += 2;
        } else if (text[i] != '"') {
            result += text[i];
        }
    }
    return result;
}

// The pieces are views into text, which must outlive them. Empty pieces are kept, and the
// separator must not be empty or the loop would not advance.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

}  // namespace

void DatabaseParser::ParseDatabase(const AssetStore& assets, Log& log) {
    const auto text = assets.ReadText(path);
    if (!text) {
        log.Error("TranslationException: Could not read the text asset " + std::string(path));
        translationDatabase = {};
        return;
    }
    ParseText(*text);
}

void DatabaseParser::ParseText(std::string_view text) {
    TranslationDatabase database;
    const std::string normalized = NormalizeCells(text);
    // Only line feeds end a row; a carriage return stays part of the row's last cell.
    const std::vector<std::string_view> lines = Split(normalized, "\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.find(kCellSeparator) == std::string_view::npos || line.find("//") != std::string_view::npos) continue;
        const std::vector<std::string_view> cells = Split(line, kCellSeparator);
        if (cells.size() < 2) continue;

        // Languages come only from the very first line; if that was skipped above, later rows find
        // no column to fill.
        if (i == 0) {
            for (std::size_t j = 1; j < cells.size(); ++j) database.languages.emplace_back(std::string(cells[j]));
            continue;
        }
        const std::string key(cells[0]);
        // Cell j belongs to language j - 1, as cell 0 is the key; surplus cells are dropped.
        for (std::size_t j = 1; j < cells.size() && j <= database.languages.size(); ++j) {
            if (IsBlank(cells[j])) continue;
            Language& language = database.languages[j - 1];
            if (language.languageName != "Arabic") {
                language.AddTranslationObject({key, std::string(cells[j]), {}});
                continue;
            }
            std::string shaped = shaper_.Shape(cells[j]);
            // Reordering works on the shaped text, and both forms are kept, so it must run before
            // shaped is moved away.
            std::string shown = shaper_.VisualOrder(shaped);
            language.AddTranslationObject({key, std::move(shown), std::move(shaped)});
        }
    }
    // Assigned last, so an exception during parsing leaves the previous table in place.
    translationDatabase = std::move(database);
}

void DatabaseParser::PrintAllTranslations(Log& log) const {
    for (const Language& language : translationDatabase.languages) {
        std::string message = language.languageName + ":\n";
        for (const TranslationObject& entry : language.TranslationObjects()) {
            message += entry.id;
            message += " \xE2\x80\x93 ";
            message += entry.text;
            message += '\n';
        }
        log.Info(message);
    }
}

}  // namespace bm
