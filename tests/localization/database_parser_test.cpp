/*
 * Feeds small tables to DatabaseParser and inspects the languages and texts it leaves in
 * translationDatabase. The first line of a table names the languages, and each later row adds at
 * most one text per language under its key. A column named exactly "Arabic" takes a longer path:
 * the text is shaped, then put into drawing order. The fixture uses a fake shaper that makes both
 * steps visible, while the later tests use the real one, the asset store and the log.
 */
#include "localization/database_parser.h"

#include "engine/asset_store.h"
#include "engine/log.h"
#include "platform/arabic_shaper.h"
#include "support/translation_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace bm {
namespace {

using test::TableRow;

// Shapes by wrapping the text in brackets, reorders by reversing, and remembers what it was
// asked to shape.
class MarkingShaper final : public ArabicShaper {
public:
    // Shape is const, so the record it appends to has to be mutable.
    std::string Shape(std::string_view text) const override {
        shaped.emplace_back(text);
        return "[" + std::string(text) + "]";
    }
    // Reverses bytes, not characters, so texts given to this fake must stay ASCII.
    std::string VisualOrder(std::string_view text) const override { return {text.rbegin(), text.rend()}; }
    mutable std::vector<std::string> shaped;
};

class DatabaseParserTest : public ::testing::Test {
protected:
    // The returned reference is to the parser's own database, which the next call replaces.
    // Several tests parse in a loop and rely on nothing being left over from the previous table.
    const TranslationDatabase& Parse(std::string_view text) {
        parser.ParseText(text);
        return parser.translationDatabase;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Language& language : parser.translationDatabase.languages) names.push_back(language.languageName);
        return names;
    }
    // at() throws for a column that was not parsed, which fails the test instead of reading past
    // the end.
    const TranslationObject* Find(std::size_t language, std::string_view id) const {
        return parser.translationDatabase.languages.at(language).FindTranslationObject(id);
    }
    // A missing entry becomes a visible marker, so it can be told apart from a stored text and
    // compared in the same table of cases.
    std::string Text(std::size_t language, std::string_view id) const {
        const TranslationObject* found = Find(language, id);
        return found == nullptr ? "<missing>" : found->text;
    }

    // Must stay declared before the parser, whose constructor takes it: members are initialised in
    // declaration order.
    MarkingShaper shaper;
    DatabaseParser parser{shaper};
};

TEST_F(DatabaseParserTest, HeaderNamesTheLanguagesAndRowsFillThem) {
    Parse(TableRow({"Key", "English", "German"}) + TableRow({"Yes", "Yes", "Ja"}) + TableRow({"No", "No", "Nein"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(Text(0, "Yes"), "Yes");
    EXPECT_EQ(Text(1, "No"), "Nein");
    ASSERT_EQ(parser.translationDatabase.languages[1].TranslationObjects().size(), 2u);
    // Entries keep the order of the rows.
    EXPECT_EQ(parser.translationDatabase.languages[1].TranslationObjects()[0].id, "Yes");
}

TEST_F(DatabaseParserTest, CellRules) {
    struct Case {
        const char* name;
        std::string row;  // a row after the header "Key","English","German"
        std::string_view key;
        std::string_view english;  // "<missing>" when the row adds no English text
        std::string_view german;
    };
    // In the broken bar row, U+00A6 separates cells just as the quoted comma does: the row turns
    // into K, a, x, b, so German gets "x" and "b" falls beyond the header. Blank cells add no
    // entry at all, but blanks around real text are kept, as in " a ".
    const Case cases[] = {
        {"commas stay in the text", TableRow({"K", "One, two", "Eins, zwei"}), "K", "One, two", "Eins, zwei"},
        {"stray quotes are removed", "\"K\",\"Say \"hi\"\",\"Hallo\"\n", "K", "Say hi", "Hallo"},
        {"a blank cell is no text", TableRow({"K", "Text", "   "}), "K", "Text", "<missing>"},
        {"an empty cell is no text", TableRow({"K", "", "Text"}), "K", "<missing>", "Text"},
        {"tabs and no-break spaces are blank", TableRow({"K", "\t\xC2\xA0", "Text"}), "K", "<missing>", "Text"},
        {"blanks around a text are kept", TableRow({"K", " a ", "b"}), "K", " a ", "b"},
        {"cells beyond the header are dropped", TableRow({"K", "a", "b", "c", "d"}), "K", "a", "b"},
        {"a short row fills the first columns", TableRow({"K", "a"}), "K", "a", "<missing>"},
        {"a carriage return stays in the last cell", TableRow({"K", "a", "b\r"}), "K", "a", "b\r"},
        {"a broken bar splits cells", TableRow({"K", "a\xC2\xA6x", "b"}), "K", "a", "x"},
        {"placeholders stay as written", TableRow({"K", "<var1> of <var2><br>", "b"}), "K", "<var1> of <var2><br>",
         "b"},
    };
    for (const Case& c : cases) {
        // The key "K" returns in each case and the first entry of a key wins, so a parser that
        // kept old rows would answer with the first case's texts.
        Parse(TableRow({"Key", "English", "German"}) + c.row);
        EXPECT_EQ(Text(0, c.key), c.english) << c.name;
        EXPECT_EQ(Text(1, c.key), c.german) << c.name;
    }
}

TEST_F(DatabaseParserTest, SkippedLines) {
    struct Case {
        const char* name;
        std::string line;
    };
    const Case cases[] = {
        {"a web address hides the whole row", TableRow({"Site", "See https://example.org", "Siehe"})},
        {"a comment line", "\"// Section\"\n"},
        {"a comment inside a key", TableRow({"Site//x", "a", "b"})},
        {"a single cell", "\"Site\"\n"},
        {"a line without quotes", "Site,a,b\n"},
        {"a blank line", "\n"},
    };
    // The row "After" follows each skipped line to show that skipping ends just that line, not the
    // parse.
    for (const Case& c : cases) {
        Parse(TableRow({"Key", "English", "German"}) + c.line + TableRow({"After", "a", "b"}));
        EXPECT_EQ(Find(0, "Site"), nullptr) << c.name;
        EXPECT_EQ(Find(1, "Site"), nullptr) << c.name;
        EXPECT_EQ(Text(1, "After"), "b") << c.name;  // later rows still count
    }
}

// The parser does not look further down for a header. If the first line is blank, a comment or a
// single cell, there are no languages, and the rows below have nowhere to go. Empty text and a
// lone quote must also end quietly.
TEST_F(DatabaseParserTest, OnlyTheVeryFirstLineCanBeTheHeader) {
    for (const std::string& text : {"\n" + TableRow({"Key", "English"}) + TableRow({"Yes", "Yes"}),
                                    "\"// exported table\"\n" + TableRow({"Key", "English"}) + TableRow({"Yes", "Yes"}),
                                    TableRow({"Key"}) + TableRow({"Yes", "Yes"}), std::string(), std::string("\"")}) {
        Parse(text);
        EXPECT_TRUE(parser.translationDatabase.languages.empty()) << text;
    }
}

// Only the line feed ends a line. With Windows line ends the carriage return becomes part of the
// last cell in the header and in each row, so "Arabic\r" no longer equals "Arabic" and the shaper
// is not called.
TEST_F(DatabaseParserTest, CarriageReturnLineEndsStayInTheLastCell) {
    Parse("\"Key\",\"English\",\"Arabic\"\r\n\"Yes\",\"Yes\",\"Na\"\r\n");
    // The last header cell reads "Arabic\r", so that column is not shaped or mirrored.
    EXPECT_EQ(Names(), (std::vector<std::string>{"English", "Arabic\r"}));
    EXPECT_EQ(Text(0, "Yes"), "Yes");
    EXPECT_EQ(Text(1, "Yes"), "Na\r");
    EXPECT_TRUE(shaper.shaped.empty());
}

// Duplicates are stored, not merged or rejected, and lookup returns the earliest while ignoring
// case. The whole key must match: a shorter key or one with a trailing space finds nothing.
TEST_F(DatabaseParserTest, RepeatedKeysAddEntriesAndTheFirstIsFound) {
    Parse(TableRow({"Key", "English"}) + TableRow({"Title", "first"}) + TableRow({"TITLE", "second"}) +
          TableRow({"title", "third"}));
    EXPECT_EQ(parser.translationDatabase.languages[0].TranslationObjects().size(), 3u);
    for (std::string_view id : {"Title", "title", "TITLE", "tItLe"}) EXPECT_EQ(Text(0, id), "first") << id;
    EXPECT_EQ(Find(0, "Titl"), nullptr);
    EXPECT_EQ(Find(0, "Title "), nullptr);
}

// The order of the steps shows in the result: "<var> xy" is shaped to "[<var> xy]" and then
// reversed to "]yx >rav<[". ReadingOrder gives back the shaped text from before the reversal. The
// lower-case "arabic" column is neither shaped nor marked right-to-left.
TEST_F(DatabaseParserTest, OnlyTheColumnNamedExactlyArabicIsShapedThenMirrored) {
    Parse(TableRow({"Key", "English", "arabic", "Arabic"}) + TableRow({"K", "<var> ab", "cd", "<var> xy"}));
    EXPECT_EQ(shaper.shaped, (std::vector<std::string>{"<var> xy"}));
    EXPECT_EQ(Text(1, "K"), "cd");
    EXPECT_EQ(Text(2, "K"), "]yx >rav<[");
    EXPECT_EQ(Find(2, "K")->ReadingOrder(), "[<var> xy]");
    EXPECT_TRUE(parser.translationDatabase.languages[2].IsRightToLeftLanguage());
    EXPECT_FALSE(parser.translationDatabase.languages[1].IsRightToLeftLanguage());
}

// The real shaper treats placeholders differently from the fake one: they move as a unit and keep
// their inner order, so they can still be found in the stored text.
TEST(DatabaseParserArabic, StoresPresentationFormsInDrawingOrder) {
    const auto shaper = CreateArabicShaper();
    DatabaseParser parser(*shaper);
    // "لا <var>" and a word with diacritics.
    parser.ParseText(TableRow({"Key", "Arabic"}) + TableRow({"No", "\xD9\x84\xD8\xA7 <var>"}) +
                     TableRow({"Name", "\xD8\xA8\xD9\x90\xD8\xB3\xD9\x92\xD9\x85\xD9\x90"}));
    const Language& arabic = parser.translationDatabase.languages.at(0);
    // The placeholder keeps reading "<var>"; the ligature stands left of it as drawn.
    EXPECT_EQ(arabic.FindTranslationObject("No")->text, "<var> \xEF\xBB\xBB");
    // Reading order undoes the mirroring but not the shaping, so the ligature stays and comes
    // first again.
    EXPECT_EQ(arabic.FindTranslationObject("No")->ReadingOrder(), "\xEF\xBB\xBB <var>");
    // Drawn from the last letter to the first, each diacritic right after its letter.
    EXPECT_EQ(arabic.FindTranslationObject("Name")->text,
              "\xEF\xBB\xA2\xD9\x90\xEF\xBA\xB4\xD9\x92\xEF\xBA\x91\xD9\x90");
}

// A missing table is reported through the log and not thrown, so the caller carries on with an
// empty database.
TEST(DatabaseParserAsset, MissingAssetIsAnErrorAndGivesNoLanguages) {
    const auto shaper = CreateArabicShaper();
    DatabaseParser parser(*shaper);
    const AssetStore empty(std::filesystem::temp_directory_path() / "brightmill-l10n-no-assets");
    Log log;
    LogCapture capture(log);
    parser.ParseDatabase(empty, log);
    EXPECT_TRUE(parser.translationDatabase.languages.empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Translation"));
}

// The override supplies the text under the parser's own path, so no file is needed and the
// directory need not exist.
TEST(DatabaseParserAsset, ReadsTheTranslationAsset) {
    const auto shaper = CreateArabicShaper();
    DatabaseParser parser(*shaper);
    AssetStore assets(std::filesystem::temp_directory_path() / "brightmill-l10n-no-assets");
    assets.SetOverride(std::string(DatabaseParser::path), TableRow({"Key", "English"}) + TableRow({"Yes", "Yes"}));
    Log log;
    parser.ParseDatabase(assets, log);
    ASSERT_EQ(parser.translationDatabase.languages.size(), 1u);
    EXPECT_NE(parser.translationDatabase.languages[0].FindTranslationObject("yes"), nullptr);
}

// Each language is one log record with line breaks inside, not one record per text. The empty
// German cell for "No" created no entry, so the German message has no line for it.
TEST(DatabaseParserPrint, LogsOneMessagePerLanguage) {
    const auto shaper = CreateArabicShaper();
    DatabaseParser parser(*shaper);
    parser.ParseText(TableRow({"Key", "English", "German"}) + TableRow({"Yes", "Yes", "Ja"}) +
                     TableRow({"No", "No", ""}));
    Log log;
    LogCapture capture(log);
    parser.PrintAllTranslations(log);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "English:\nYes \xE2\x80\x93 Yes\nNo \xE2\x80\x93 No\n");
    EXPECT_EQ(capture.Lines()[1].text, "German:\nYes \xE2\x80\x93 Ja\n");
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Information);
}

}  // namespace
}  // namespace bm
