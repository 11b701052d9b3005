#pragma once

#include "localization/translation_database.h"

#include <string_view>

namespace bm {

class ArabicShaper;
class AssetStore;
class Log;

// Reads the translation table: a spreadsheet exported as comma-separated values with every
// cell in double quotes. The header row names the languages (the first cell is a label);
// every further row is a key followed by one text per language. Rows holding "//" anywhere
// and rows without a cell separator are skipped. Arabic texts are shaped and then put in the
// order a left-to-right renderer draws them (runs of Arabic reversed, numbers and Latin kept
// reading left to right); the shaped text in reading order is kept beside it.
class DatabaseParser {
public:
    static constexpr std::string_view path = "Translation";  // the table's text asset

    explicit DatabaseParser(const ArabicShaper& shaper) : shaper_(shaper) {}

    // Parses the asset at path. A missing asset is logged as an error and gives a table
    // without languages.
    void ParseDatabase(const AssetStore& assets, Log& log);
    // Parses the table's text (replacing what was parsed before).
    void ParseText(std::string_view text);
    // Logs one message per language: its name, ":" and a line break, then per entry the key,
    // " – ", the text and a line break.
    void PrintAllTranslations(Log& log) const;

    TranslationDatabase translationDatabase;

private:
    const ArabicShaper& shaper_;
};

}  // namespace bm
