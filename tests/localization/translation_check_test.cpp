/*
 * Checks the reports on gaps in a translation table. The table is parsed first, then compared with
 * a list of required keys, once per language and once for the fallback language alone. The
 * catalogue test covers where further keys come from: names composed from building entries.
 */
#include "localization/translation_check.h"

#include "engine/asset_store.h"
#include "localization/database_parser.h"
#include "platform/arabic_shaper.h"
#include "support/translation_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bm {
namespace {

using test::TableRow;

// The database is moved out because the parser and shaper end with this function.
TranslationDatabase Parse(const std::string& text) {
    const auto shaper = CreateArabicShaper();
    DatabaseParser parser(*shaper);
    parser.ParseText(text);
    return std::move(parser.translationDatabase);
}

TEST(TranslationCheck, ListsPerLanguageTheKeysWithoutAText) {
    const TranslationDatabase database =
        Parse(TableRow({"Key", "English", "German"}) + TableRow({"Yes", "Yes", "Ja"}) + TableRow({"No", "No", " "}) +
              TableRow({"Only", "", "Nur"}) + TableRow({"yes", "again", ""}));
    // "YES" matches the row "Yes" regardless of case. "Okay" has no row, so it is missing in both
    // languages, listed after the gaps found in the table itself.
    const std::string_view required[] = {"YES", "Okay"};
    const auto missing = FindMissingTexts(database, required);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].languageName, "English");
    EXPECT_EQ(missing[0].keys, (std::vector<std::string>{"Only", "Okay"}));
    EXPECT_EQ(missing[1].languageName, "German");
    // The later row "yes" has an empty German cell, but "Ja" already answers that key.
    EXPECT_EQ(missing[1].keys, (std::vector<std::string>{"No", "Okay"}));

    // "Only" lacks English too, but it is not required and stays out.
    EXPECT_EQ(FindMissingFallbackKeys(database, required), (std::vector<std::string>{"Okay"}));
}

// With no languages there is nothing to report per language, so only the fallback check reveals
// the problem.
TEST(TranslationCheck, WithoutLanguagesEveryRequiredKeyIsMissing) {
    const TranslationDatabase database = Parse("");
    const std::string_view required[] = {"Yes"};
    EXPECT_TRUE(FindMissingTexts(database, required).empty());
    EXPECT_EQ(FindMissingFallbackKeys(database, required), (std::vector<std::string>{"Yes"}));
}

// The middle part of the entry name supplies the key: "02__Mall_x" gives "Mall". A requirements
// key appears just for the entry that lists requirements, and entries with broken JSON or no
// usable name add nothing.
TEST(CatalogueTranslationKeys, ComposesTheKeysOfEachEntry) {
    AssetStore assets(std::filesystem::temp_directory_path() / "brightmill-l10n-no-assets");
    assets.SetOverride("BuildingPrefabProperties/01_ResidentialSuburbs", R"({"price": 1500})");
    assets.SetOverride("BuildingPrefabProperties/02__Mall_x", R"({"requirements": ["buildWarehouse"]})");
    assets.SetOverride("BuildingPrefabProperties/03_Broken", "{not json");
    assets.SetOverride("BuildingPrefabProperties/NoId", "{}");
    EXPECT_EQ(CatalogueTranslationKeys(assets),
              (std::vector<std::string>{"ResidentialSuburbsTitle", "ResidentialSuburbsDescription", "MallTitle",
                                        "MallDescription", "MallRequirements"}));
}

}  // namespace
}  // namespace bm
