// The desktop culture: ICU's locale data behind the Culture interface.
#include "engine/game_error.h"
#include "engine/log.h"
#include "platform/culture.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/localebuilder.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>
#include <unicode/timezone.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

namespace bm {

namespace {

namespace number = icu::number;

// Caps the decimals a caller can ask for and sizes FixedCache, whose slots run from 0 to 15.
// ClampDecimals turns -1 into 0 and 20 into 15, so its result is a valid index.
constexpr int kMaxDecimals = 15;

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// ICU wraps right-to-left forms in bidi marks; our renderer has no glyphs for them.
std::string WithoutBidiMarks(icu::UnicodeString text) {
    // The Arabic letter mark, the left-to-right mark and the right-to-left mark. Other invisible
    // characters stay, such as the no-break spaces many locales put between number and symbol.
    for (char16_t mark : {u'\u061C', u'\u200E', u'\u200F'}) {
        text.findAndReplace(icu::UnicodeString(mark), icu::UnicodeString());
    }
    return ToUtf8(text);
}

// The Format methods do not check their own status: a failed ICU formatting call returns a result
// that carries the error, and toString reports it here. The outcome is then an empty string.
std::string Render(const number::FormattedNumber& formatted) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) return {};
    return WithoutBidiMarks(std::move(text));
}

int ClampDecimals(int decimals) {
    return std::clamp(decimals, 0, kMaxDecimals);
}

// Whether ICU has locale data for the tag's language (and a known region, when it names one).
std::optional<icu::Locale> KnownLocale(std::string_view tag) {
    std::string normalized(tag);
    // forLanguageTag accepts hyphens only, so this lets "pt_BR" work like "pt-BR".
    std::replace(normalized.begin(), normalized.end(), '_', '-');
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(normalized, status);
    // A well-formed tag can still lack a language: "und" parses without error and leaves it empty.
    if (U_FAILURE(status) || locale.isBogus() || std::string_view(locale.getLanguage()).empty()) return std::nullopt;

    bool languageHasData = false;
    std::int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    for (std::int32_t i = 0; i < count && !languageHasData; ++i) {
        // Compares languages only, so a language with data passes here in any region; the region
        // is judged separately below.
        languageHasData = std::string_view(available[i].getLanguage()) == locale.getLanguage();
    }
    if (!languageHasData) return std::nullopt;

    const std::string_view region = locale.getCountry();
    // Area codes such as 419 (Latin America) are valid regions but have no three-letter country
    // code, so the test below would wrongly refuse them.
    const bool numericRegion =
        !region.empty() && std::all_of(region.begin(), region.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!region.empty() && !numericRegion && std::string_view(locale.getISO3Country()).empty()) return std::nullopt;

    // The currency lookup goes by region, so a bare language gets its most likely one. For "de"
    // the likely form is de-Latn-DE; only the region is taken from it, which gives de-DE without
    // an added script.
    if (region.empty()) {
        icu::Locale likely = locale;
        status = U_ZERO_ERROR;
        likely.addLikelySubtags(status);
        if (U_FAILURE(status) || std::string_view(likely.getCountry()).empty()) return std::nullopt;
        icu::LocaleBuilder builder;
        locale = builder.setLocale(locale).setRegion(likely.getCountry()).build(status);
        if (U_FAILURE(status)) return std::nullopt;
    }
    return locale;
}

// The currency of the locale's region as its three-letter ISO code, USD for en-US. None when ICU
// knows no currency for the region.
std::optional<icu::CurrencyUnit> LocaleCurrency(const icu::Locale& locale) {
    std::array<UChar, 4> code{};  // three letters and a terminating zero
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        ucurr_forLocale(locale.getName(), code.data(), static_cast<std::int32_t>(code.size()), &status);
    // The returned length leaves out the terminating zero, so a proper code gives exactly 3.
    if (U_FAILURE(status) || length != 3) return std::nullopt;
    status = U_ZERO_ERROR;
    icu::CurrencyUnit unit(code.data(), status);
    if (U_FAILURE(status)) return std::nullopt;
    return unit;
}

// Formatters that are always needed are built once in the constructor, and those for a fixed
// number of decimals on first use. That first use happens inside const methods that fill mutable
// caches without a lock, so one instance must not format on two threads at once.
class IcuCulture final : public Culture {
public:
    // Each fluent call returns a new formatter and leaves base_ as it was, so all variants share
    // the locale and the rounding. Half-up makes 2.5 into 3, where ICU's default rounds to the
    // even 2.
    IcuCulture(const icu::Locale& locale, const icu::CurrencyUnit& currency)
        : locale_(locale),
          base_(number::NumberFormatter::withLocale(locale).roundingMode(UNUM_ROUND_HALFUP)),
          currencyBase_(base_.unit(currency)),
          percentBase_(base_.unit(icu::NoUnit::percent())),
          currencyWhole_(currencyBase_.precision(number::Precision::integer())),
          grouped_(base_.precision(number::Precision::integer())),
          ungrouped_(base_.precision(number::Precision::integer()).grouping(UNUM_GROUPING_OFF)),
          upToOneDecimal_(base_.precision(number::Precision::maxFraction(1)).grouping(UNUM_GROUPING_OFF)),
          upToTwoDecimals_(base_.precision(number::Precision::maxFraction(2)).grouping(UNUM_GROUPING_OFF)) {
        UErrorCode status = U_ZERO_ERROR;
        // Set before the date format is made, because the exception below names the tag.
        tag_ = locale.toLanguageTag<std::string>(status);

        icu::UnicodeString language;
        // The name is asked for in English, so de-DE gives "German" and not "Deutsch".
        locale.getDisplayLanguage(icu::Locale::getEnglish(), language);
        languageName_ = ToUtf8(language);

        // The status is reset before each ICU step, because ICU functions do nothing when handed
        // one that already failed.
        status = U_ZERO_ERROR;
        icu::DecimalFormatSymbols symbols(locale, status);
        currencySymbol_ = WithoutBidiMarks(symbols.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol));

        status = U_ZERO_ERROR;
        // The skeleton only names the fields; ICU picks order and separators for the locale. 14
        // March 2024 is 3/14/2024 in en-US and 14.3.2024 in de-DE.
        shortDate_.reset(icu::DateFormat::createInstanceForSkeleton(u"yMd", locale, status));
        if (U_FAILURE(status) || shortDate_ == nullptr)
            throw GameError("CultureException: no short date format for " + tag_);
        // The moment handed in is already local: format it as UTC so the process time zone
        // plays no part.
        shortDate_->adoptTimeZone(icu::TimeZone::getGMT()->clone());

        status = U_ZERO_ERROR;
        parser_.reset(icu::NumberFormat::createInstance(locale, status));
        // Unlike the date format, a missing parser is not fatal: ParseNumber then falls back to
        // ParseInvariantNumber.
        if (U_FAILURE(status)) parser_.reset();
    }

    const std::string& Tag() const override { return tag_; }
    const std::string& LanguageName() const override { return languageName_; }
    const std::string& CurrencySymbol() const override { return currencySymbol_; }

    std::string FormatCurrencyAmount(std::uint64_t amount) const override {
        UErrorCode status = U_ZERO_ERROR;
        // Passed as decimal text because the amount is unsigned 64-bit: formatInt takes signed
        // values, and a double loses digits above 2^53.
        const std::string digits = std::to_string(amount);
        return Render(currencyWhole_.formatDecimal(digits, status));
    }

    std::string FormatCurrency(double value, int decimals) const override {
        UErrorCode status = U_ZERO_ERROR;
        // The requested count replaces the currency's usual one. In en-US, 1234.5 with 2 decimals
        // gives $1,234.50, and with 0 it gives $1,235.
        return Render(Fixed(currencyFixed_, currencyBase_, decimals).formatDouble(value, status));
    }

    std::string FormatInteger(std::int64_t value) const override {
        UErrorCode status = U_ZERO_ERROR;
        return Render(grouped_.formatInt(value, status));
    }

    std::string FormatNumber(double value, int decimals) const override {
        UErrorCode status = U_ZERO_ERROR;
        return Render(Fixed(numberFixed_, base_, decimals).formatDouble(value, status));
    }

    std::string FormatPercent(double percent, int decimals) const override {
        UErrorCode status = U_ZERO_ERROR;
        // The percent unit only adds the sign and does not multiply by 100, so 12.5 with 1 decimal
        // is 12.5% in en-US.
        return Render(Fixed(percentFixed_, percentBase_, decimals).formatDouble(percent, status));
    }

    // The pattern is one of four number forms followed by literal text. In en-US, 1234.5 with
    // "#,0' m'" picks grouped_, rounds to 1,235 and appends " m".
    std::string FormatCustom(double value, std::string_view pattern) const override {
        const number::LocalizedNumberFormatter* formatter = nullptr;
        std::string_view rest;
        // Longest pattern first: "0.##" starts with "0.#", which starts with "0".
        for (const auto& [prefix, candidate] :
             {std::pair{std::string_view("#,0"), &grouped_}, std::pair{std::string_view("0.##"), &upToTwoDecimals_},
              std::pair{std::string_view("0.#"), &upToOneDecimal_}, std::pair{std::string_view("0"), &ungrouped_}}) {
            if (pattern.substr(0, prefix.size()) == prefix) {
                formatter = candidate;
                rest = pattern.substr(prefix.size());
                break;
            }
        }
        // An empty pattern matches no prefix either and also ends here.
        if (formatter == nullptr) throw GameError("FormatException: unknown number pattern " + std::string(pattern));
        UErrorCode status = U_ZERO_ERROR;
        return Render(formatter->formatDouble(value, status)) + LiteralText(rest);
    }

    std::string FormatShortDate(const DateTime& moment) const override {
        icu::UnicodeString text;
        // UDate counts milliseconds, hence the factor.
        shortDate_->format(static_cast<UDate>(moment.LocalSeconds()) * 1000.0, text);
        return WithoutBidiMarks(std::move(text));
    }

    std::optional<double> ParseNumber(std::string_view text) const override {
        if (parser_ == nullptr) return ParseInvariantNumber(text);
        // Space and the ASCII controls from tab to carriage return; a no-break space does not
        // count as blank.
        const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        while (!text.empty() && blank(text.front())) text.remove_prefix(1);
        while (!text.empty() && blank(text.back())) text.remove_suffix(1);
        if (text.empty()) return std::nullopt;
        const icu::UnicodeString input =
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
        icu::Formattable result;
        icu::ParsePosition position(0);
        parser_->parse(input, result, position);
        // ICU stops quietly at the first character it cannot use, so the end position must be
        // checked as well. In en-US "1,234.5" gives 1234.5, while "12abc" stops after 2 characters
        // and gives none. Both lengths count UTF-16 units.
        if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        const double value = result.getDouble(status);
        if (U_FAILURE(status)) return std::nullopt;
        return value;
    }

private:
    using FixedCache = std::array<std::optional<number::LocalizedNumberFormatter>, kMaxDecimals + 1>;

    // One formatter per number of decimals, made the first time that count is asked for.
    static const number::LocalizedNumberFormatter& Fixed(FixedCache& cache,
                                                         const number::LocalizedNumberFormatter& base, int decimals) {
        // The slot depends on the decimals alone, so each base needs a cache of its own; sharing
        // one would return percent formats for currency. The returned reference stays valid
        // because the array never moves its slots.
        auto& slot = cache[static_cast<std::size_t>(ClampDecimals(decimals))];
        if (!slot) slot.emplace(base.precision(number::Precision::fixedFraction(ClampDecimals(decimals))));
        return *slot;
    }

    // The text after a custom pattern: quotes delimit copied text, a backslash escapes.
    static std::string LiteralText(std::string_view text) {
        // Works byte by byte, which is fine for UTF-8 because no byte of a multi-byte character
        // equals a quote or a backslash. A quote left open runs to the end of the text.
        std::string result;
        result.reserve(text.size());
        char quote = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                } else {
                    // Inside quotes the other kind of quote and the backslash are ordinary
                    // characters.
                    result += c;
                }
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '\\' && i + 1 < text.size()) {
                // Copies the next character whatever it is, so \' gives a plain quote and opens
                // nothing. A backslash at the very end has nothing to escape and is copied itself.
                result += text[++i];
            } else {
                result += c;
            }
        }
        return result;
    }

    icu::Locale locale_;
    std::string tag_;
    std::string languageName_;
    std::string currencySymbol_;
    // Members are initialised in the order declared here, not in that of the constructor's list.
    // base_ must stay ahead of the formatters derived from it, and currencyBase_ ahead of
    // currencyWhole_.
    number::LocalizedNumberFormatter base_;
    number::LocalizedNumberFormatter currencyBase_;
    number::LocalizedNumberFormatter percentBase_;
    number::LocalizedNumberFormatter currencyWhole_;
    number::LocalizedNumberFormatter grouped_;
    number::LocalizedNumberFormatter ungrouped_;
    number::LocalizedNumberFormatter upToOneDecimal_;
    number::LocalizedNumberFormatter upToTwoDecimals_;
    mutable FixedCache currencyFixed_;
    mutable FixedCache numberFixed_;
    mutable FixedCache percentFixed_;
    std::unique_ptr<icu::DateFormat> shortDate_;
    std::unique_ptr<icu::NumberFormat> parser_;
};

}  // namespace

// A tag needs both a known locale and a currency; if either is missing, the whole culture becomes
// en-US, so language and currency never come from different locales.
std::unique_ptr<Culture> CreateCulture(std::string_view tag, Log& log) {
    if (auto locale = KnownLocale(tag)) {
        if (auto currency = LocaleCurrency(*locale)) return std::make_unique<IcuCulture>(*locale, *currency);
    }
    log.Warning("Unknown culture \"" + std::string(tag) + "\", using en-US");
    const icu::Locale fallback("en", "US");
    return std::make_unique<IcuCulture>(fallback, *LocaleCurrency(fallback));
}

std::string FoldCaseInvariant(std::string_view text) {
    icu::UnicodeString folded =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    // Folding is for comparing, not for display, and follows no locale: "I" becomes "i" even for
    // Turkish players. It can lengthen the text, as "ß" becomes "ss", so byte positions in the
    // result do not match the input.
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    return ToUtf8(folded);
}

}  // namespace bm
