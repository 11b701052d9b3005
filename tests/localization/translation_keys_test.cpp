// The shipped table against the keys the game looks up.
#include "localization/translation_keys.h"
#include "engine/asset_store.h"
#include "localization/database_parser.h"
#include "localization/translation_check.h"
#include "localization/utf8_text.h"
#include "platform/arabic_shaper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace bm {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = BRIGHTMILL_SOURCE_ASSETS;
// Relies on the assets path having no trailing slash, since parent_path would then strip only the
// slash. It also has to stay below kAssets, which must be initialised first.
const fs::path kSourceRoot = kAssets.parent_path();

// Loads the shipped table afresh for each test, so no test sees another's changes.
class ShippedTable : public ::testing::Test {
protected:
    ShippedTable() {
        const AssetStore assets(kAssets);
        // An unreadable table becomes empty text and leaves no languages; the tests then fail on
        // their expectations or in Fallback.
        text_ = assets.ReadText(DatabaseParser::path).value_or("");
        const auto shaper = CreateArabicShaper();
        DatabaseParser parser(*shaper);
        parser.ParseText(text_);
        database_ = std::move(parser.translationDatabase);
    }
    // The first column is the fallback, which is why the order of the languages is tested below.
    // at() throws if the table gave no languages.
    const Language& Fallback() const { return database_.languages.at(0); }

    std::string text_;
    TranslationDatabase database_;
};

TEST_F(ShippedTable, HasTheFiveLanguagesEnglishFirst) {
    std::vector<std::string> names;
    for (const Language& language : database_.languages) names.push_back(language.languageName);
    EXPECT_EQ(names, (std::vector<std::string>{"English", "German", "French", "Spanish", "Arabic"}));
    EXPECT_EQ(text_.find('\r'), std::string::npos) << "line feeds only: a carriage return would end up in texts";
}

TEST_F(ShippedTable, FallbackColumnHasEveryKeyTheGameUses) {
    // Checks the listed keys, including any that are put together at run time and so cannot be
    // found by scanning the sources for literals.
    for (std::string_view key : kTranslationKeys) {
        EXPECT_NE(Fallback().FindTranslationObject(key), nullptr)
            << "\"" << key
            << "\" is in localization/translation_keys.h but has no English text in assets/Translation.txt";
    }
}

// Every placeholder and line break of the English text appears in each translation as often.
TEST_F(ShippedTable, TranslationsKeepTheirPlaceholders) {
    const std::regex marker("<var[0-9]*>|<br>");
    const auto markers = [&](const std::string& text) {
        // A multiset counts repeats but ignores order: a translation may move <var1> behind
        // <var2>, but may not drop one or use it twice.
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it) {
            found.insert(it->str());
        }
        return found;
    };
    for (const TranslationObject& english : Fallback().TranslationObjects()) {
        const auto expected = markers(english.text);
        for (const Language& language : database_.languages) {
            const TranslationObject* translated = language.FindTranslationObject(english.id);
            // An untranslated text is no error here; only existing translations are compared.
            if (translated == nullptr) continue;
            // The Arabic column is stored in drawing order; read it in reading order.
            EXPECT_EQ(markers(translated->ReadingOrder()), expected) << english.id << " in " << language.languageName;
        }
    }
}

// These keys depend on the catalogue files, so adding a building can fail this test without any
// change to the code.
TEST_F(ShippedTable, HasTheKeysOfEveryCatalogueEntry) {
    const AssetStore assets(kAssets);
    for (const std::string& key : CatalogueTranslationKeys(assets)) {
        EXPECT_NE(Fallback().FindTranslationObject(key), nullptr)
            << key << " (composed from a catalogue entry in assets/BuildingPrefabProperties)";
    }
}

// Source text without comments; string and character literals stay.
std::string WithoutComments(const std::string& source) {
    std::string result;
    result.reserve(source.size());
    char quote = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (quote != 0) {
            result += c;
            // Copies the escaped character together with its backslash, so \" does not end the
            // literal.
            if (c == '\\' && i + 1 < source.size()) {
                result += source[++i];
            } else if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            result += c;
        } else if (source.compare(i, 2, "//") == 0) {
            // Jumps to the line end and puts the line feed back, so the code on both sides of the
            // comment stays on separate lines.
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            result += '\n';
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            // find stops at the star; this step moves to the slash, and the loop's own increment
            // passes it.
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

// The whole-key literals in the argument lists of translation calls: Translate("Key"),
// GetTranslation(scene, "Key"), GetTranslatedText(flag ? "A" : "B"), AddBehavior<Translate>("Key").
// A literal joined with + is only part of a key, and one inside a nested call is an argument
// of that call: both are left out.
std::vector<std::string> LiteralKeys(const std::string& source) {
    // The opening parenthesis must follow the name directly or after blanks, so TranslateCamera(
    // does not match. The second branch catches the template form, where the name is followed by
    // ">".
    static const std::regex call(R"((\b(Translate|GetTranslation|GetTranslatedText)|Translate>)\s*\()");
    std::vector<std::string> keys;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it) {
        std::size_t i = static_cast<std::size_t>(it->position() + it->length());
        // The match already includes the opening parenthesis, so the scan starts one level deep
        // and ends when the level returns to 0.
        int depth = 1;
        while (i < source.size() && depth > 0) {
            const char c = source[i];
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == '"') {
                const std::size_t start = i + 1;
                std::size_t end = start;
                while (end < source.size() && source[end] != '"') end += source[end] == '\\' ? 2 : 1;
                // Looks at the nearest non-blank characters on both sides of the literal. In
                // "Prize" + type the one after it is a plus, so "Prize" is only a piece of a key.
                const auto before = source.find_last_not_of(" \t\n", i - 1);
                const auto after = source.find_first_not_of(" \t\n", end + 1);
                const bool joined = (before != std::string::npos && source[before] == '+') ||
                                    (after != std::string::npos && source[after] == '+');
                // In GetTranslation(std::string("manimprv:") + id) the literal sits at depth 2 and
                // is left out. Both choices of a conditional stay at depth 1 and are both taken.
                if (!joined && depth == 1 && end > start) keys.push_back(source.substr(start, end - start));
                // Continues from the closing quote, so parentheses inside the literal do not
                // change the depth.
                i = end;
            }
            ++i;
        }
    }
    return keys;
}

// Tests the scanner itself, since a scanner that found nothing would let the source check below
// pass without checking any key.
TEST(LiteralKeyScan, FindsWholeKeysOnly) {
    const std::string source = R"(
        label.SetText(scene.Translate("Yes"));  // Translate("InAComment")
        auto text = translations.GetTranslatedText(flag ? "Hour" : "Hours");
        auto name = Translate::GetTranslation(scene, "Prize" + type);
        node.AddBehavior<Translate>("Okay");
        TranslateCamera(Vec3{});
        /* GetTranslation("Block") */
        GetTranslation(std::string("manimprv:") + id);
    )";
    // Comments are removed first; otherwise "InAComment" and "Block" would be reported as keys.
    EXPECT_EQ(LiteralKeys(WithoutComments(source)), (std::vector<std::string>{"Yes", "Hour", "Hours", "Okay"}));
}

TEST_F(ShippedTable, EveryLiteralKeyInTheSourcesIsInTheTable) {
    std::size_t scannedFiles = 0;
    for (const char* folder :
         {"engine", "platform", "localization", "economy", "saving", "cityview", "features", "services", "ui", "cli"}) {
        const fs::path root = kSourceRoot / folder;
        // A folder that does not exist is skipped, not reported.
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ++scannedFiles;
            for (const std::string& key : LiteralKeys(WithoutComments(source))) {
                EXPECT_NE(Fallback().FindTranslationObject(key), nullptr)
                    << "\"" << key << "\" is looked up in " << fs::relative(entry.path(), kSourceRoot).string()
                    << " but has no English text in assets/Translation.txt";
            }
        }
    }
    // Guards against a wrong source root: with every folder skipped, the loop would otherwise
    // succeed without reading a single file.
    EXPECT_GT(scannedFiles, 0u);
}

}  // namespace
}  // namespace bm
