/*
 * Checks the translation table for missing texts and prints single values in the form the game
 * shows them. Both commands first build the log, then the culture, the asset store and the
 * translation manager, each of which is handed objects built before it. The check gathers the keys
 * the game needs, lists the gaps per language and lets only the fallback language decide its
 * result. The format command parses the text by kind, passes the number to MathUtils or the
 * culture and prints one line, or reports a value it cannot use.
 */
#include "cli/l10n_command.h"

#include "economy/math_utils.h"
#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "localization/database_parser.h"
#include "localization/translation_check.h"
#include "localization/translation_keys.h"
#include "localization/translation_manager.h"
#include "platform/culture.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <iostream>
#include <limits>
#include <optional>

namespace bm::cli {

namespace {

// The whole text must be one number of type T. std::from_chars takes no leading plus, so one is
// skipped first: "+5" gives 5, while "+", "5x" and an empty text give nullopt. A whole-number T
// refuses "1.5", because parsing stops at the point, and a number too large for T is refused too.
template <class T>
std::optional<T> ParseValue(const std::string& text) {
    T value{};
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc{} || ptr != end || begin == end) return std::nullopt;
    return value;
}

// The device's UTC offset at that moment (the TZ of the process).
std::int32_t LocalUtcOffsetAt(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    // tm_gmtoff counts seconds east of UTC, so a zone two hours ahead gives 7200. A moment
    // localtime_r cannot represent falls back to offset 0, which is UTC.
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

// Returns the exit code itself, so that the caller can report and leave in one statement.
int BadValue(const L10nOptions& options, const char* expected) {
    std::cerr << "brightmill l10n format " << options.kind << ": \"" << options.value << "\" is not " << expected
              << "\n";
    return 2;
}

// Returns nullopt when the value does not parse for its kind; errors inside the formatters arrive
// as exceptions instead. The float kinds must be sorted out first, since the rest are read as
// 64-bit whole numbers. "number" belongs to both groups: with --digits 1 the text "2.5" is read as
// a float, without --digits it is refused.
std::optional<std::string> Format(const L10nOptions& options, const MathUtils& math, const Culture& culture) {
    const std::string& kind = options.kind;
    if (kind == "money2" || kind == "percent" || (kind == "number" && options.digits >= 0)) {
        const auto value = ParseValue<float>(options.value);
        if (!value) return std::nullopt;
        if (kind == "money2") return math.FormatMoney(*value, options.sign);
        // digits is -1 when the option was not given, which here means no decimals.
        if (kind == "percent") return math.FormatPercent(*value, options.sign, std::max(options.digits, 0));
        return math.FormatNumber(*value, options.digits);
    }
    const auto value = ParseValue<std::int64_t>(options.value);
    if (!value) return std::nullopt;
    if (kind == "money") return math.FormatMoney(*value, options.sign);
    if (kind == "number") return math.FormatNumber(*value);
    if (kind == "suffix") return math.FormatNumberWithSuffix(*value);
    if (kind == "moneysuffix") return math.FormatMoneyWithSuffix(*value);
    if (kind == "duration") return math.ConvertSecondsToTime(*value, options.abbrev, options.maxMinutes);
    // The offset is taken at the moment being shown, not now, so a summer date printed in winter
    // still gets its summer offset.
    if (kind == "date") return culture.FormatShortDate(DateTime{*value, LocalUtcOffsetAt(*value)});
    if (kind == "distance") {
        // Tested before the cast, because 2147483648 would otherwise not survive the narrowing to
        // 32 bits.
        if (*value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return math.FormatDistance(static_cast<std::int32_t>(*value));
    }
    return std::nullopt;
}

}  // namespace

int RunL10nCheck(const L10nOptions& options) {
    Log log(true, "");
    const auto culture = SelectCulture(options.common.culture, log);
    const AssetStore assets(AssetStore::DefaultRoot());
    const TranslationManager translations(assets, log, *culture);
    const TranslationDatabase& database = translations.GetTranslationDatabase();

    // Must come before the steps below, which read languages.front().
    if (database.languages.empty()) {
        std::cout << "The translation table has no languages (no usable header line).\n";
        return 1;
    }
    // A table that cannot be read counts as empty text here and gives no warning. The warning does
    // not change the exit code.
    if (assets.ReadText(DatabaseParser::path).value_or("").find('\r') != std::string::npos) {
        std::cout << "warning: the table has carriage returns; each stays part of its row's last text\n";
    }
    // The keys the game uses: the registry and the keys of the catalogue's entries.
    const std::vector<std::string> catalogueKeys = CatalogueTranslationKeys(assets);
    // These are views, not copies: catalogueKeys has to stay alive and unchanged for as long as
    // required is used.
    std::vector<std::string_view> required(std::begin(kTranslationKeys), std::end(kTranslationKeys));
    required.insert(required.end(), catalogueKeys.begin(), catalogueKeys.end());

    // Gaps listed here are for information; a language other than the fallback may lack texts and
    // the command still returns 0.
    for (const MissingTexts& language : FindMissingTexts(database, required)) {
        if (language.keys.empty()) {
            std::cout << language.languageName << ": every key has a text\n";
            continue;
        }
        std::cout << language.languageName << ": " << language.keys.size() << " keys without a text\n";
        for (const std::string& key : language.keys) std::cout << "  " << key << "\n";
    }
    const std::vector<std::string> missing = FindMissingFallbackKeys(database, required);
    if (missing.empty()) return 0;
    std::cout << "The fallback language " << database.languages.front().languageName << " lacks " << missing.size()
              << " keys the game uses:\n";
    for (const std::string& key : missing) std::cout << "  " << key << "\n";
    return 1;
}

int RunL10nFormat(const L10nOptions& options) {
    Log log(true, "");
    const auto culture = SelectCulture(options.common.culture, log);
    const AssetStore assets(AssetStore::DefaultRoot());
    const TranslationManager translations(assets, log, *culture);
    const MathUtils math(translations, *culture);
    try {
        const auto text = Format(options, math, *culture);
        // No text means the value was refused, which ends with code 2; a formatter that throws
        // ends with code 1 below. Distance has its own wording because a valid whole number can
        // still be out of its range.
        if (!text) return BadValue(options, options.kind == "distance" ? "a 32-bit whole number" : "a number");
        std::cout << *text << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "brightmill l10n format: " << PlainMessage(error) << "\n";
        return 1;
    }
}

}  // namespace bm::cli
