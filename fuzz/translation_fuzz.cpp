// The translation table parser and everything that reads its texts: lookups, the Arabic
// column's shaping, and number suffixes taken from the table.
#include "economy/math_utils.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "localization/database_parser.h"
#include "localization/translation_manager.h"
#include "platform/arabic_shaper.h"
#include "platform/culture.h"
#include "ui/text_placeholders.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

struct Shared {
    bm::Log log;
    std::unique_ptr<bm::Culture> english = bm::CreateCulture("en-US", log);
    std::unique_ptr<bm::Culture> arabic = bm::CreateCulture("ar-EG", log);
    std::unique_ptr<bm::ArabicShaper> shaper = bm::CreateArabicShaper();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Cultures and the shaper are costly to make; they hold no state between inputs.
    static Shared shared;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // One parse serves both cultures: the table does not depend on the device's language.
    bm::DatabaseParser parser(*shared.shaper);
    parser.ParseText(text);
    std::vector<std::string> ids;
    for (const bm::Language& language : parser.translationDatabase.languages) {
        for (const bm::TranslationObject& entry : language.TranslationObjects()) {
            if (ids.size() < 8) ids.push_back(entry.id);
        }
    }
    ids.push_back("SuffixMillion");
    for (const bm::Culture* culture : {shared.english.get(), shared.arabic.get()}) {
        bm::TranslationManager translations(
            culture == shared.arabic.get() ? std::move(parser.translationDatabase) : parser.translationDatabase,
            shared.log, *culture);
        try {
            for (const std::string& id : ids) {
                const std::string found = translations.GetTranslatedText(id);
                bm::ui::MakePageBreak(bm::ui::FillPlaceholder(found, "42", 1));
            }
            const bm::MathUtils math(translations, *culture);
            math.FormatNumberWithSuffix(1'234'567);
            math.FormatMoneyWithSuffix(2'500'000'000);
            math.ConvertSecondsToTime(3725, false, 0);
        } catch (const bm::GameError&) {
            // A table without languages fails its lookups by design.
        }
    }
    return 0;
}
