/*
 * Builds the text of a translation table row by row and turns such text into a working translation
 * manager and MathUtils. The parser fills a database, the manager takes it over, and MathUtils
 * then works from the manager and the culture.
 */
#include "support/translation_fixture.h"

#include "localization/database_parser.h"

namespace bm::test {

std::string TableRow(std::initializer_list<std::string_view> cells) {
    std::string row = "\"";
    bool first = true;
    for (std::string_view cell : cells) {
        // The separator closes the previous cell's quote and opens the next one, so the cells a
        // and b give "a","b". Cells go in unescaped.
        if (!first) row += "\",\"";
        row += cell;
        first = false;
    }
    return row + "\"\n";
}

// The log is declared before the culture, so it already exists when CreateCulture receives it.
TranslationFixture::TranslationFixture(std::string_view tableText, std::string_view cultureTag)
    : culture(CreateCulture(cultureTag, log)), shaper(CreateArabicShaper()) {
    DatabaseParser parser(*shaper);
    parser.ParseText(tableText);
    translations = std::make_unique<TranslationManager>(std::move(parser.translationDatabase), log, *culture);
    math = std::make_unique<MathUtils>(*translations, *culture);
}

std::string UnitWordsTable() {
    std::string table = TableRow({"Key", "English", "German", "Arabic"});
    for (std::string_view key : {"Hour", "Hours", "Minute", "Minutes", "Second", "Seconds"}) {
        table += TableRow({key, key, key, key});
    }
    table += TableRow({"HoursAbbreviated", "h", "h", "h"});
    table += TableRow({"MinutesAbbreviated", "m", "m", "m"});
    table += TableRow({"SecondsAbbreviated", "s", "s", "s"});
    table += TableRow({"SuffixThousand", "K", " Tsd\\.", "K"});
    table += TableRow({"SuffixMillion", "M", " Mio\\.", "M"});
    table += TableRow({"SuffixBillion", "B", " Mrd\\.", "B"});
    table += TableRow({"SuffixTrillion", "T", " Bio\\.", "T"});
    return table;
}

}  // namespace bm::test
