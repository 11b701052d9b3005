/*
 * Supplies interface texts and formatted values from the scene's translation and number services,
 * with plain fallbacks when a service is absent. Each source made from a scene owns a twin that
 * returns text in reading order, while the outer one uses the services' ordinary forms. Services
 * are looked up on every call, so one that is added or replaced later takes effect at once. The
 * scene is held by reference and must outlive the source.
 */
#include "ui/scene_text_source.h"

#include "economy/math_utils.h"
#include "engine/scene.h"
#include "localization/translation_manager.h"

namespace bm::ui {

// The twin is built through the tagged constructor, which makes no twin of its own; using this
// constructor again would recurse without end.
SceneTextSource::SceneTextSource(Scene& scene)
    : scene_(scene), reading_(new SceneTextSource(scene, InReadingOrder{})) {}

SceneTextSource::SceneTextSource(Scene& scene, InReadingOrder) : scene_(scene), readingOrder_(true) {}

std::string SceneTextSource::Translate(std::string_view key) const {
    const auto* translations = scene_.GetServices().Find<TranslationManager>();
    // Without translations the key itself is shown, so the element is not left blank.
    if (translations == nullptr) return std::string(key);
    return readingOrder_ ? translations->GetReadingOrderText(key) : translations->GetTranslatedText(key);
}

std::string SceneTextSource::FormatMoney(std::int64_t amount, bool withSign) const {
    if (const auto* formats = scene_.GetServices().Find<MathUtils>()) {
        return readingOrder_ ? formats->FormatMoneyInReadingOrder(amount, withSign) : formats->FormatMoney(amount, withSign);
    }
    // Zero counts as positive here: with a sign, 0 gives "+0" and 25 gives "+25", while -25
    // already brings its minus from to_string.
    return std::string(withSign && amount >= 0 ? "+" : "") + std::to_string(amount);
}

std::string SceneTextSource::FormatNumber(std::int64_t number) const {
    if (const auto* formats = scene_.GetServices().Find<MathUtils>()) {
        return readingOrder_ ? formats->FormatNumberInReadingOrder(number) : formats->FormatNumber(number);
    }
    return std::to_string(number);
}

std::string SceneTextSource::ConvertSecondsToTime(std::int64_t seconds, bool useAbbreviations,
                                                  std::int64_t maxMinutesToShowSeconds) const {
    if (const auto* formats = scene_.GetServices().Find<MathUtils>()) {
        // Unlike money and numbers, times have no separate reading order form here, so both twins
        // return the same text.
        return formats->ConvertSecondsToTime(seconds, useAbbreviations, maxMinutesToShowSeconds);
    }
    // The fallback ignores both display options: 90 gives "90 s".
    return std::to_string(seconds) + " s";
}

bool SceneTextSource::RightToLeft() const {
    const auto* translations = scene_.GetServices().Find<TranslationManager>();
    // With no translations the text counts as left-to-right.
    return translations != nullptr && translations->IsRightToLeft();
}

std::string SceneTextSource::FormatMoneyWithDecimals(float amount) const {
    if (const auto* formats = scene_.GetServices().Find<MathUtils>()) return formats->FormatMoney(amount, false);
    return TextSource::FormatMoneyWithDecimals(amount);
}

std::string SceneTextSource::FormatDecimal(float number, int decimals) const {
    if (const auto* formats = scene_.GetServices().Find<MathUtils>()) {
        return readingOrder_ ? formats->FormatNumberInReadingOrder(number, decimals)
                             : formats->FormatNumber(number, decimals);
    }
    // From here on, the formatting fallbacks come from the base class instead of being spelled out
    // again.
    return TextSource::FormatDecimal(number, decimals);
}

std::string SceneTextSource::FormatAsFraction(std::int64_t a, std::int64_t b) const {
    if (const auto* formats = scene_.GetServices().Find<MathUtils>()) return formats->FormatAsFraction(a, b);
    return TextSource::FormatAsFraction(a, b);
}

std::string SceneTextSource::CurrencySymbol() const {
    if (const auto* formats = scene_.GetServices().Find<MathUtils>()) return formats->GetCurrencySymbol();
    return TextSource::CurrencySymbol();
}

std::optional<double> SceneTextSource::ParseNumber(std::string_view text) const {
    if (const auto* formats = scene_.GetServices().Find<MathUtils>()) return formats->ParseNumber(text);
    return TextSource::ParseNumber(text);
}

const TextSource& SceneTextSource::ReadingOrder() const {
    // The twin has no twin and returns itself, so asking for the reading order a second time
    // changes nothing.
    return reading_ == nullptr ? *this : *reading_;
}

std::string SceneTextSource::ToDrawingOrder(std::string_view readingOrder) const {
    const auto* translations = scene_.GetServices().Find<TranslationManager>();
    // With no translations there is nothing to reorder by, and the text comes back as it was.
    return translations == nullptr ? std::string(readingOrder) : translations->ToDrawingOrder(readingOrder);
}

}  // namespace bm::ui
