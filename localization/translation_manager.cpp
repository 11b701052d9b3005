/*
 * Picks the table column that matches the device language and answers text lookups from it, with
 * the first column as the fallback. The constructors all end in the one that takes a parsed table,
 * which stores the table and then chooses the column. GetTranslatedText and GetReadingOrderText
 * both go through GetTranslation, so they share its log messages and its exception. The log and
 * the culture are held by reference and must outlive the manager.
 */
#include "localization/translation_manager.h"

#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "localization/database_parser.h"
#include "platform/arabic_shaper.h"
#include "platform/culture.h"

namespace bm {

namespace {

// Ordinal comparison ignoring case, as the device language is matched against the header.
bool SameLanguageName(std::string_view a, std::string_view b) {
    return FoldTranslationKey(a) == FoldTranslationKey(b);
}

TranslationDatabase Parse(const AssetStore& assets, Log& log, const ArabicShaper& shaper) {
    DatabaseParser parser(shaper);
    parser.ParseDatabase(assets, log);
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // table would be copied.
    return std::move(parser.translationDatabase);
}

TranslationDatabase Parse(const AssetStore& assets, Log& log) {
    // The parser only refers to the shaper, so it is held here until parsing is done; the finished
    // table does not need it.
    const auto shaper = CreateArabicShaper();
    return Parse(assets, log, *shaper);
}

}  // namespace

TranslationManager::TranslationManager(Scene& scene, const Culture& culture)
    : TranslationManager(Parse(scene.Assets(), scene.GetLog()), scene.GetLog(), culture) {
    // Only this constructor sets services_, so a manager built in another way is neither
    // registered here nor unregistered by the destructor.
    services_ = &scene.GetServices();
    services_->Register<TranslationManager>(this);
}

TranslationManager::TranslationManager(const AssetStore& assets, Log& log, const Culture& culture)
    : TranslationManager(Parse(assets, log), log, culture) {}

TranslationManager::TranslationManager(const AssetStore& assets, Log& log, const Culture& culture,
                                       const ArabicShaper& shaper)
    : TranslationManager(Parse(assets, log, shaper), log, culture) {}

// The shaper created here serves ToDrawingOrder; one handed to the constructor above is used for
// parsing alone.
TranslationManager::TranslationManager(TranslationDatabase database, Log& log, const Culture& culture)
    : translationDatabase_(std::move(database)),
      systemLanguage_(culture.LanguageName()),
      log_(log),
      culture_(culture),
      shaper_(CreateArabicShaper()) {
    ChooseLanguage();
}

TranslationManager::~TranslationManager() {
    // The services are reached through a plain pointer and must still exist at this point, so the
    // manager has to be destroyed before them.
    if (services_ != nullptr) services_->Unregister<TranslationManager>(this);
}

TranslationManager& TranslationManager::FindTranslationManager(Scene& scene) {
    return scene.GetServices().Get<TranslationManager>();
}

void TranslationManager::ChooseLanguage() {
    const auto& languages = translationDatabase_.languages;
    // The index then stays unset, which makes LanguageDatabase return null and GetTranslation
    // throw.
    if (languages.empty()) return;
    // The first column is the default when no name matches. With the columns English, German and
    // Arabic, "german" gives index 1 and "French" stays at 0.
    languageIndex_ = 0;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (SameLanguageName(languages[i].languageName, systemLanguage_)) {
            languageIndex_ = i;
            break;
        }
    }
}

const Language* TranslationManager::LanguageDatabase() const {
    return languageIndex_ ? &translationDatabase_.languages[*languageIndex_] : nullptr;
}

const TranslationObject* TranslationManager::GetTranslation(std::string_view id) const {
    const Language* language = LanguageDatabase();
    if (language == nullptr) throw GameError("TranslationException: Language Database not initialized");

    const auto lookUp = [&](const Language& in) {
        const TranslationObject* found = in.FindTranslationObject(id);
        if (found == nullptr) log_.Warning("No translation into " + in.languageName + " found for " + std::string(id));
        return found;
    };
    if (const TranslationObject* found = lookUp(*language)) return found;
    const Language& fallback = translationDatabase_.languages.front();
    // When the first column is already the one in use, a second search would only repeat the miss
    // and its warning.
    if (language != &fallback) {
        if (const TranslationObject* found = lookUp(fallback)) return found;
    }
    log_.Error("TranslationException: No translation found for " + std::string(id));
    return nullptr;
}

std::string TranslationManager::GetTranslatedText(std::string_view id) const {
    const TranslationObject* found = GetTranslation(id);
    return found != nullptr ? found->text : std::string(id);
}

std::string TranslationManager::GetReadingOrderText(std::string_view id) const {
    const TranslationObject* found = GetTranslation(id);
    return found != nullptr ? found->ReadingOrder() : std::string(id);
}

std::string TranslationManager::ToDrawingOrder(std::string_view readingOrder) const {
    return IsRightToLeft() ? shaper_->VisualOrder(readingOrder) : std::string(readingOrder);
}

}  // namespace bm
