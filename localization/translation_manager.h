#pragma once

#include "localization/translation_database.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

class ArabicShaper;
class AssetStore;
class Culture;
class Log;
class Scene;
class Services;

// Every shown word comes from here. The table is parsed once; the culture's language picks
// the column in use, and the table's first column fills in for texts a language lacks.
// Lookups ignore case and find a key's first row.
class TranslationManager {
public:
    // Parses the "Translation" asset of the scene and registers in the scene's services
    // until destroyed.
    TranslationManager(Scene& scene, const Culture& culture);
    // Standalone (command line, tests): parses the "Translation" asset of the store.
    TranslationManager(const AssetStore& assets, Log& log, const Culture& culture);
    TranslationManager(const AssetStore& assets, Log& log, const Culture& culture, const ArabicShaper& shaper);
    // From a table parsed before (tests, benchmarks).
    TranslationManager(TranslationDatabase database, Log& log, const Culture& culture);
    ~TranslationManager();
    TranslationManager(const TranslationManager&) = delete;
    TranslationManager& operator=(const TranslationManager&) = delete;

    // The instance registered in the scene (GameError when there is none).
    static TranslationManager& FindTranslationManager(Scene& scene);

    // The entry for id in the language in use, else in the first language, else nothing.
    // Each miss logs a warning; missing everywhere also logs an error. A table without
    // languages fails with "TranslationException: Language Database not initialized".
    const TranslationObject* GetTranslation(std::string_view id) const;
    // The text of GetTranslation, or the key itself when no language has one (so a missing
    // text shows its key rather than nothing).
    std::string GetTranslatedText(std::string_view id) const;
    // The same text in reading order (see TranslationObject::readingOrderText), for composing
    // a text from several parts that ToDrawingOrder then reorders as a whole.
    std::string GetReadingOrderText(std::string_view id) const;
    // A text in reading order as it is drawn: reordered for a right-to-left device language
    // (numbers and Latin keep reading left to right), unchanged otherwise.
    std::string ToDrawingOrder(std::string_view readingOrder) const;

    // Whether the device language reads right to left ("Arabic"), whatever column is shown.
    bool IsRightToLeft() const { return systemLanguage_ == "Arabic"; }

    const TranslationDatabase& GetTranslationDatabase() const { return translationDatabase_; }
    // The device's language name, e.g. "German".
    const std::string& SystemLanguage() const { return systemLanguage_; }
    // The language in use, or null when the table has none.
    const Language* LanguageDatabase() const;
    const Culture& GetCulture() const { return culture_; }
    Log& GetLog() const { return log_; }

private:
    void ChooseLanguage();

    TranslationDatabase translationDatabase_;
    std::string systemLanguage_;
    std::optional<std::size_t> languageIndex_;
    Log& log_;
    const Culture& culture_;
    Services* services_ = nullptr;
    std::unique_ptr<ArabicShaper> shaper_;
};

}  // namespace bm
