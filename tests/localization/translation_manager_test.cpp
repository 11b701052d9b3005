/*
 * Feeds small translation tables, built as text, to a TranslationManager under a chosen culture
 * and checks the texts, warnings and errors that come back. Most tests go through
 * TranslationFixture, which takes the table and the culture and keeps the log. The scene and
 * component tests build the manager on an engine scene instead, after setting the table as the
 * "Translation" override. The component tests then add a Translate behavior to a node and step the
 * engine once, which is when the node's text fields are written.
 */
#include "localization/translation_manager.h"

#include "engine/game_error.h"
#include "localization/database_parser.h"
#include "localization/translate.h"
#include "support/engine_fixture.h"
#include "support/translation_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace bm {
namespace {

using test::TableRow;
using test::TranslationFixture;

// The gaps and duplicates are deliberate. EnglishOnly has an empty German cell and an Arabic cell
// of spaces, GermanOnly has no English text, and Same and SAME are one key ignoring case but carry
// different texts, so the text found tells which row answered.
const std::string kTable =
    TableRow({"Key", "English", "German", "Arabic"}) + TableRow({"Everywhere", "Everywhere", "Überall", "Kull"}) +
    TableRow({"EnglishOnly", "English only", "", "   "}) + TableRow({"Same", "first", "erste", "awwal"}) +
    TableRow({"SAME", "second", "zweite", "thani"}) + TableRow({"GermanOnly", "", "Nur Deutsch", ""});

TEST(TranslationManagerLanguage, PicksTheDeviceLanguageIgnoringCaseElseTheFirst) {
    struct Case {
        std::string_view header;  // the German column's name
        std::string_view culture;
        std::string_view shown;  // the text of "Everywhere"
    };
    // The column is matched by the language's name, not its region: de-AT still finds GERMAN. A
    // column named Deutsch does not match a German culture, so the first column is shown.
    const Case cases[] = {
        {"German", "de-DE", "Überall"},     {"GERMAN", "de-AT", "Überall"},
        {"German", "en-US", "Everywhere"},  {"German", "fr-FR", "Everywhere"},  // no French column: the first column
        {"Deutsch", "de-DE", "Everywhere"},
    };
    for (const Case& c : cases) {
        TranslationFixture fixture(
            TableRow({"Key", "English", c.header}) + TableRow({"Everywhere", "Everywhere", "Überall"}), c.culture);
        EXPECT_EQ(fixture.translations->GetTranslatedText("Everywhere"), c.shown) << c.header << " " << c.culture;
        // This holds even when the table has no such column: under fr-FR the text is English but
        // the system language is still the culture's own.
        EXPECT_EQ(fixture.translations->SystemLanguage(), fixture.culture->LanguageName());
    }
}

TEST(TranslationManagerLookup, IgnoresCaseAndFindsTheFirstRow) {
    TranslationFixture fixture(kTable, "de-DE");
    // Table order beats an exact match: even "SAME" must give "erste" from the row Same, not
    // "zweite" from the row spelled SAME.
    for (std::string_view id : {"Same", "same", "SAME", "sAmE"}) {
        const TranslationObject* found = fixture.translations->GetTranslation(id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found->text, "erste") << id;
        EXPECT_EQ(found->id, "Same");
    }
    // The text was found in the device language, so no fallback warning may appear.
    EXPECT_TRUE(fixture.logCapture.Lines().empty());
}

TEST(TranslationManagerLookup, FallsBackToTheFirstColumnWithAWarning) {
    TranslationFixture fixture(kTable, "de-DE");
    // An empty cell counts as missing, so the German lookup fails and the first column answers.
    // The warning quotes the id as it was asked for, not as the table spells it.
    EXPECT_EQ(fixture.translations->GetTranslatedText("englishonly"), "English only");
    ASSERT_EQ(fixture.logCapture.Lines().size(), 1u);
    EXPECT_EQ(fixture.logCapture.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(fixture.logCapture.Lines()[0].text, "No translation into German found for englishonly");
}

TEST(TranslationManagerLookup, MissingEverywhereWarnsPerLanguageThenReportsAnError) {
    TranslationFixture fixture(kTable, "de-DE");
    EXPECT_EQ(fixture.translations->GetTranslation("Nowhere"), nullptr);
    EXPECT_EQ(fixture.translations->GetTranslatedText("Nowhere"), "Nowhere");  // shows its key
    const auto& lines = fixture.logCapture.Lines();
    // Both lookups write to one log, so only a lower bound is checked. What matters is the order:
    // the device language, then the first column, then the error.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "No translation into German found for Nowhere");
    EXPECT_EQ(lines[1].text, "No translation into English found for Nowhere");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[2].text, "TranslationException: No translation found for Nowhere");
}

TEST(TranslationManagerLookup, TheFirstLanguageIsAskedOnlyOnce) {
    TranslationFixture fixture(kTable, "en-US");
    // English is both the device language and the first column, so a careless fallback would ask
    // it twice. The German text is not used, because the fallback goes to the first column and not
    // to whichever column has text.
    EXPECT_EQ(fixture.translations->GetTranslation("GermanOnly"), nullptr);
    EXPECT_EQ(fixture.logCapture.Count("No translation into English found for GermanOnly"), 1u);
    EXPECT_TRUE(fixture.logCapture.Contains(LogLevel::Error, "No translation found for GermanOnly"));
}

TEST(TranslationManagerLookup, TableWithoutLanguagesFailsEveryLookup) {
    // Three tables without a language column: no text, blank lines only, and a header that holds
    // nothing but the key column.
    for (const std::string& text : {std::string(), std::string("\n\n"), TableRow({"Key"}) + TableRow({"Yes", "Yes"})}) {
        TranslationFixture fixture(text, "en-US");
        EXPECT_EQ(fixture.translations->LanguageDatabase(), nullptr);
        // Caught by hand instead of with EXPECT_THROW so that the message can be compared too.
        try {
            fixture.translations->GetTranslation("Yes");
            FAIL() << "no error for " << text;
        } catch (const GameError& error) {
            EXPECT_STREQ(error.what(), "TranslationException: Language Database not initialized");
        }
    }
}

TEST(TranslationManagerDirection, FollowsTheDeviceLanguageNotTheShownColumn) {
    struct Case {
        std::string_view culture;
        std::string table;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"ar-EG", kTable, true},
        {"ar-EG", TableRow({"Key", "English"}) + TableRow({"Yes", "Yes"}), true},  // no Arabic column
        {"de-DE", kTable, false},
        {"he-IL", kTable, false},  // only Arabic counts
    };
    for (const Case& c : cases) {
        TranslationFixture fixture(c.table, c.culture);
        EXPECT_EQ(fixture.translations->IsRightToLeft(), c.rightToLeft) << c.culture;
    }
}

// The index must answer exactly as scanning the language in table order for the first entry
// equal ignoring case.
TEST(TranslationManagerLookup, IndexAgreesWithTheFirstMatchScan) {
    // The fixed seed gives the same table on each run, so a failure can be repeated.
    std::mt19937 random(20240501);
    // "K" and "k" fold together, leaving six stems with five digits each. That is at most 30
    // different ids ignoring case over 300 rows, so duplicates are certain.
    const std::vector<std::string> stems = {"Title", "Message", "Yes", "\xC3\x84rger", "K", "k", "Level1"};
    std::string table = TableRow({"Key", "English"});
    std::vector<std::string> ids;
    for (int row = 0; row < 300; ++row) {
        std::string id = stems[random() % stems.size()] + std::to_string(random() % 5);
        for (char& c : id) {
            // Only ASCII letters change case. The two bytes of Ä lie outside a to z, so the
            // character stays whole.
            if (random() % 2 != 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        ids.push_back(id);
        table += TableRow({id, "text " + std::to_string(row)});
    }
    TranslationFixture fixture(table, "en-US");
    const Language& language = *fixture.translations->LanguageDatabase();
    // The first extra id is in no row, so both searches must give null. The second starts with a
    // small ä while the table has the capital, which checks that the index folds letters beyond
    // ASCII just as the scan does.
    ids.push_back("never");
    ids.push_back("\xC3\xA4RGER1");
    for (const std::string& id : ids) {
        const TranslationObject* scanned = nullptr;
        for (const TranslationObject& entry : language.TranslationObjects()) {
            if (FoldCaseInvariant(entry.id) == FoldCaseInvariant(id)) {
                scanned = &entry;
                break;
            }
        }
        // Compares addresses, not texts, so a later duplicate of the same id would fail.
        EXPECT_EQ(language.FindTranslationObject(id), scanned) << id;
    }
}

TEST(TranslationManagerScene, RegistersInTheSceneWhileItLives) {
    test::EngineFixture engine;
    engine.assets.SetOverride("Translation", TableRow({"Key", "English"}) + TableRow({"Yes", "Yes!"}));
    Log log;
    const auto culture = CreateCulture("en-US", log);
    {
        // The inner scope ends the manager's life before the scene's, so its removal from the
        // scene can be checked afterwards.
        TranslationManager manager(engine.scene, *culture);
        EXPECT_EQ(&TranslationManager::FindTranslationManager(engine.scene), &manager);
        EXPECT_EQ(Translate::GetTranslation(engine.scene, "yes"), "Yes!");
    }
    // The two ways to look differ once it is gone: Find gives null, while FindTranslationManager
    // throws.
    EXPECT_EQ(engine.scene.GetServices().Find<TranslationManager>(), nullptr);
    EXPECT_THROW(TranslationManager::FindTranslationManager(engine.scene), GameError);
}

// A text field that keeps its initial text until a translation is written, so a field nobody
// touched still reads "template".
class RecordingText final : public Behavior, public TranslatableText {
public:
    explicit RecordingText(std::string initial) : text(std::move(initial)) {}
    void SetTranslatedText(const std::string& value) override { text = value; }
    std::string text;
};

class TranslateComponentTest : public ::testing::Test {
protected:
    TranslateComponentTest() {
        engine.assets.SetOverride("Translation", TableRow({"Key", "English"}) + TableRow({"Title", "Brightmill"}));
        manager = std::make_unique<TranslationManager>(engine.scene, *culture);
    }
    // The order of these members matters. The log must exist before the culture is created with
    // it, and the manager comes last so that it is destroyed first, while the scene and culture it
    // was given still exist.
    test::EngineFixture engine;
    Log cultureLog;
    std::unique_ptr<Culture> culture = CreateCulture("en-US", cultureLog);
    std::unique_ptr<TranslationManager> manager;
};

TEST_F(TranslateComponentTest, WritesEveryTextFieldOfItsNode) {
    Node& node = engine.scene.CreateNode("Caption");
    auto& rich = node.AddBehavior<RecordingText>("template");
    auto& plain = node.AddBehavior<RecordingText>("template");
    // The key differs in case from the table's "Title" and must still be found.
    node.AddBehavior<Translate>("title");
    engine.Step(0);
    EXPECT_EQ(rich.text, "Brightmill");
    EXPECT_EQ(plain.text, "Brightmill");
}

TEST_F(TranslateComponentTest, WritesOnlyTheFieldsItIsGiven) {
    Node& node = engine.scene.CreateNode("Caption");
    auto& rich = node.AddBehavior<RecordingText>("template");
    auto& other = node.AddBehavior<RecordingText>("template");
    // Naming a field replaces the search through the node. It has to be set before the step that
    // writes the text.
    node.AddBehavior<Translate>("Title").richText = &rich;
    engine.Step(0);
    EXPECT_EQ(rich.text, "Brightmill");
    EXPECT_EQ(other.text, "template");
}

TEST_F(TranslateComponentTest, MissingKeyKeepsTheTemplateText) {
    Node& node = engine.scene.CreateNode("Caption");
    auto& field = node.AddBehavior<RecordingText>("template");
    node.AddBehavior<Translate>("Nowhere");
    engine.Step(0);
    // Unlike GetTranslatedText, which returns the key, the component leaves the field alone when
    // nothing is found.
    EXPECT_EQ(field.text, "template");
    EXPECT_TRUE(engine.logCapture.Contains(LogLevel::Error, "No translation found for Nowhere"));
}

TEST_F(TranslateComponentTest, EmptyKeyIsLoggedWithTheElementsName) {
    Node& node = engine.scene.CreateNode("UnnamedCaption");
    auto& field = node.AddBehavior<RecordingText>("template");
    node.AddBehavior<Translate>("");
    engine.Step(0);
    EXPECT_EQ(field.text, "template");
    EXPECT_TRUE(engine.logCapture.Contains("Empty translation at: UnnamedCaption"));
}

}  // namespace
}  // namespace bm
