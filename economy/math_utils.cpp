/*
 * Turns amounts, ratios, distances and durations into text that follows the culture, the
 * translation table and the chosen notation. The money formatters handle sign and size apart:
 * InNotation decides whether the size gets a short or scientific form, and an empty result sends
 * the caller to the culture's usual form. Text is assembled in reading order and passes through
 * FixRightLeft once, at the end; the public InReadingOrder methods skip that step so that callers
 * can join several pieces first. The object keeps references to its translation manager and
 * culture, so both must outlive it.
 */
#include "economy/math_utils.h"

#include "engine/game_error.h"
#include "engine/scene.h"
#include "localization/translation_manager.h"
#include "localization/utf8_text.h"
#include "platform/culture.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace bm {

namespace {

constexpr std::int64_t kThousand = 1'000;
constexpr std::int64_t kMillion = 1'000'000;
constexpr std::int64_t kBillion = 1'000'000'000;
constexpr std::int64_t kTrillion = 1'000'000'000'000;

// The float's shortest decimal form as a double, so 2.675f formats as 2.675 rounds (2.68) and
// not as the 2.67499995... it is stored as.
double AsShown(float value) {
    // Infinity and NaN have no shortest decimal form to go through, so they pass unchanged.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, result);
    return result;
}

std::uint64_t Magnitude(std::int64_t value) {
    // Negating the lowest 64-bit value directly would overflow. Adding 1 first keeps the negation
    // in range, and the 1 is given back in unsigned arithmetic, so the result is
    // 9,223,372,036,854,775,808.
    return value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
}

// The whole part of a fractional amount's size, for the notations (they show whole amounts).
std::uint64_t Magnitude(double value) {
    const double size = std::abs(value);
    // The negated comparison also catches NaN, which becomes 0. Infinity and sizes from 9.2e18 on
    // are held at 9.2e18, because converting a double outside the integer's range is undefined.
    if (!(size < 9.2e18)) return std::isnan(size) ? 0 : static_cast<std::uint64_t>(9.2e18);
    return static_cast<std::uint64_t>(size);
}

std::int64_t AsSigned(std::uint64_t magnitude) {
    // The size of the lowest 64-bit value is one above the signed maximum, so it is clamped
    // instead of wrapping to a negative number.
    return static_cast<std::int64_t>(std::min<std::uint64_t>(magnitude, std::numeric_limits<std::int64_t>::max()));
}

// Both limits are compared with the size before it is cut to three digits: 999 keeps its usual
// form in short notation, and 999,999 keeps it in scientific.
constexpr std::uint64_t kShortFrom = 1'000;
constexpr std::uint64_t kScientificFrom = 1'000'000;

// Replaces the digits of the culture's currency form of 12345 with number. When the currency
// form does not contain the number form (a culture grouping money differently), the span from
// the first to the last character that also occurs in the number form is replaced.
std::string FillCurrencyTemplate(const std::string& currency, const std::string& numberForm,
                                 const std::string& number) {
    // The plain case: with "$12,345" as currency, "12,345" as numberForm and "1.2M" as number, the
    // result is "$1.2M". Whatever stands around the digits, such as a symbol or space, is kept.
    if (!numberForm.empty() && currency.find(numberForm) != std::string::npos) {
        std::string result;
        std::size_t start = 0;
        for (std::size_t found = currency.find(numberForm); found != std::string::npos;
             found = currency.find(numberForm, start)) {
            result.append(currency, start, found - start);
            result.append(number);
            start = found + numberForm.size();
        }
        result.append(currency, start, std::string::npos);
        return result;
    }
    std::size_t first = std::string::npos;
    std::size_t last = 0;
    // Walks whole UTF-8 characters, not bytes: bytes of the form 10xxxxxx continue the character
    // before them. Comparing single bytes could match part of a multi-byte symbol or separator and
    // cut it in half.
    for (std::size_t i = 0; i < currency.size();) {
        std::size_t length = 1;
        while (i + length < currency.size() && (static_cast<unsigned char>(currency[i + length]) & 0xC0) == 0x80)
            ++length;
        if (numberForm.find(currency.substr(i, length)) != std::string::npos) {
            if (first == std::string::npos) first = i;
            last = i + length;
        }
        i += length;
    }
    if (first == std::string::npos) return currency;
    // With "$12.345" and "12,345" the dot is not in the number form, but it lies between the first
    // and last shared digits and is replaced with them, so "1.2M" still gives "$1.2M".
    return currency.substr(0, first) + number + currency.substr(last);
}

}  // namespace

// Both templates are made once here from the same sample, which must stay identical in the two
// calls or the number form will not be found in the currency form. Objects built this way are not
// registered, and services_ stays null.
MathUtils::MathUtils(const TranslationManager& translations, const Culture& culture)
    : translations_(translations),
      culture_(culture),
      currencyTemplate_(culture.FormatCurrencyAmount(12345)),
      numberTemplate_(culture.FormatInteger(12345)) {}

MathUtils::MathUtils(Scene& scene)
    : MathUtils(TranslationManager::FindTranslationManager(scene),
                TranslationManager::FindTranslationManager(scene).GetCulture()) {
    // Kept so that the destructor can unregister from the same services; these must therefore
    // still exist when this object is destroyed.
    services_ = &scene.GetServices();
    services_->Register<MathUtils>(this);
}

MathUtils::~MathUtils() {
    if (services_ != nullptr) services_->Unregister<MathUtils>(this);
}

MathUtils& MathUtils::FindMathUtils(Scene& scene) {
    return scene.GetServices().Get<MathUtils>();
}

std::string MathUtils::FixRightLeft(std::string_view original) const {
    return translations_.ToDrawingOrder(original);
}

// Expects an amount without a sign of its own. Zero counts as not negative and gets "+" when the
// sign is asked for.
std::string MathUtils::SignedInReadingOrder(bool negative, bool showPositiveSign, const std::string& amount) {
    if (negative) return "-" + amount;
    if (showPositiveSign) return "+" + amount;
    return amount;
}

std::string MathUtils::Signed(bool negative, bool showPositiveSign, const std::string& amount) const {
    // The sign is added before the reordering, so it is placed together with its number and not
    // attached to an already reordered text.
    return FixRightLeft(SignedInReadingOrder(negative, showPositiveSign, amount));
}

std::string MathUtils::InCurrency(const std::string& number) const {
    return FillCurrencyTemplate(currencyTemplate_, numberTemplate_, number);
}

// Three significant digits, truncated like the suffix form, so a shown amount is never more
// than the player has: 1,239,999 is 1.23e6.
std::string MathUtils::Scientific(std::uint64_t magnitude) const {
    const std::int64_t t = MaxThreeSignificantDigits(AsSigned(magnitude));
    std::int64_t exponent = 0;
    std::int64_t power = 1;
    // Dividing t, rather than multiplying power ahead of the test, keeps power from overflowing:
    // it grows only while ten times its value still fits within t.
    while (t / power >= 10) {
        power *= 10;
        ++exponent;
    }
    // The three leading digits, exact: t has no others.
    const std::int64_t leading = t / std::max<std::int64_t>(power / 100, 1);
    // For 1,239,999, t is 1,230,000, power ends at 1,000,000 and exponent at 6; leading is
    // 1,230,000 / 10,000 = 123 and the mantissa 1.23. Going through the integer 123 means that the
    // two decimals shown have nothing left to round.
    const double mantissa = static_cast<double>(leading) / 100.0;
    return culture_.FormatNumber(mantissa, 2) + "e" + culture_.FormatInteger(exponent);
}

// Takes a size without a sign, so the caller must add the minus itself. An empty result means that
// the caller should use its usual form, not that formatting failed.
std::optional<std::string> MathUtils::InNotation(std::uint64_t magnitude, NumberNotation notation) const {
    switch (notation) {
        case NumberNotation::Short:
            if (magnitude >= kShortFrom) return NumberWithSuffixInReadingOrder(AsSigned(magnitude));
            return std::nullopt;
        case NumberNotation::Scientific:
            if (magnitude >= kScientificFrom) return Scientific(magnitude);
            return std::nullopt;
        case NumberNotation::Default:
            break;
    }
    return std::nullopt;
}

std::string MathUtils::FormatMoney(std::int64_t money, bool showPositiveSign) const {
    return FixRightLeft(FormatMoneyInReadingOrder(money, showPositiveSign));
}

std::string MathUtils::FormatMoneyInReadingOrder(std::int64_t money, bool showPositiveSign) const {
    if (const auto shown = InNotation(Magnitude(money))) {
        return SignedInReadingOrder(money < 0, showPositiveSign, InCurrency(*shown));
    }
    // The size is passed unsigned, so even the lowest 64-bit value can be written in full, and the
    // minus goes in front of the whole currency form.
    return SignedInReadingOrder(money < 0, showPositiveSign, culture_.FormatCurrencyAmount(Magnitude(money)));
}

std::string MathUtils::FormatMoneyInNotation(std::int64_t money, NumberNotation notation) const {
    // Passes the given notation explicitly and leaves notation_ alone, so an example can be shown
    // without switching the player's setting.
    if (const auto shown = InNotation(Magnitude(money), notation)) return Signed(money < 0, false, InCurrency(*shown));
    return Signed(money < 0, false, culture_.FormatCurrencyAmount(Magnitude(money)));
}

std::string MathUtils::FormatMoney(float money, bool showPositiveSign) const {
    const double shown = AsShown(money);
    // The choice of notation looks at the whole part alone: 999.99 has size 999 and keeps its two
    // decimals in short notation, while 1,234.56 is treated as 1,234 there and loses its fraction.
    if (const auto inNotation = InNotation(Magnitude(shown))) {
        return Signed(shown < 0, showPositiveSign, InCurrency(*inNotation));
    }
    return Signed(shown < 0, showPositiveSign, culture_.FormatCurrency(shown < 0 ? -shown : shown, 2));
}

std::string MathUtils::FormatMoney(double money, bool showPositiveSign) const {
    // A double is used as it is; the detour through AsShown is for values stored in single
    // precision.
    if (const auto shown = InNotation(Magnitude(money))) return Signed(money < 0, showPositiveSign, InCurrency(*shown));
    return Signed(money < 0, showPositiveSign, culture_.FormatCurrency(money < 0 ? -money : money, 2));
}

std::optional<double> MathUtils::ParseNumber(std::string_view text) const {
    return culture_.ParseNumber(text);
}

std::string MathUtils::GetCurrencySymbol() const {
    return culture_.CurrencySymbol();
}

std::string MathUtils::FormatNumber(std::int64_t num) const {
    return FixRightLeft(FormatNumberInReadingOrder(num));
}

std::string MathUtils::FormatNumberInReadingOrder(std::int64_t num) const {
    // The minus is added by hand because InNotation saw just the size. In the usual form below,
    // the culture receives the signed number and writes the sign itself.
    if (const auto shown = InNotation(Magnitude(num))) return (num < 0 ? "-" : "") + *shown;
    return culture_.FormatInteger(num);
}

// The exact decimal form in every notation: it prefills inputs (a sale price) and shows ratios.
std::string MathUtils::FormatNumber(float num, int decimals) const {
    return FixRightLeft(FormatNumberInReadingOrder(num, decimals));
}

std::string MathUtils::FormatNumberInReadingOrder(float num, int decimals) const {
    return culture_.FormatNumber(AsShown(num), decimals);
}

std::string MathUtils::FormatDistance(std::int32_t meters) const {
    const float kilometres = static_cast<float>(meters) / 1000.0f;
    // The argument is metres but the text is kilometres without a unit, and it ignores the number
    // notation.
    return FixRightLeft(culture_.FormatNumber(AsShown(kilometres), 0));
}

std::string MathUtils::FormatPercent(float number, bool showPositiveSign, int digits) const {
    std::string percent = culture_.FormatPercent(AsShown(number), digits);
    // Zero gets the plus too. A negative number has its sign written by the culture's percent
    // form, so none is added here.
    if (showPositiveSign && number >= 0) percent = "+" + percent;
    return FixRightLeft(percent);
}

std::string MathUtils::FormatAsFraction(std::int64_t a, std::int64_t b) const {
    // No division takes place, so b may be 0, and both numbers are written without grouping.
    return FixRightLeft(std::to_string(a) + "/" + std::to_string(b));
}

std::string MathUtils::ConvertSecondsToTime(std::int64_t seconds, bool useAbbreviations,
                                            std::int64_t maxMinutesToShowSeconds) const {
    // Truncating division: a negative duration has negative parts.
    const std::int64_t days = seconds / 86400;
    const std::int64_t hours = seconds / 3600 % 24;
    const std::int64_t minutes = seconds / 60 % 60;
    const std::int64_t secondsPart = seconds % 60;
    const std::int64_t totalHours = days * 24 + hours;
    const std::int64_t totalMinutes = totalHours * 60 + minutes;
    // The limit is compared with the whole duration in minutes, not the minutes part: with a limit
    // of 60, a duration of 1 hour and 5 minutes has 65 and hides its seconds. A limit of 0 turns
    // hiding off.
    const bool hideSeconds = maxMinutesToShowSeconds != 0 && totalMinutes >= maxMinutesToShowSeconds;

    std::string text;
    if (totalHours > 0) {
        text += std::to_string(totalHours) + " ";
        text += translations_.GetReadingOrderText(useAbbreviations  ? "HoursAbbreviated"
                                                : totalHours == 1 ? "Hour"
                                                                  : "Hours");
        text += " ";
    }
    if (minutes > 0) {
        // No carry into the hours: 59 minutes and 45 seconds show as 60 minutes.
        const std::int64_t shown = minutes + (hideSeconds && secondsPart > 30 ? 1 : 0);
        text += std::to_string(shown) + " ";
        text += translations_.GetReadingOrderText(useAbbreviations ? "MinutesAbbreviated"
                                                : minutes == 1   ? "Minute"
                                                                 : "Minutes");
        text += " ";
    }
    // Unlike hours and minutes, a seconds part of 0 is still written, so a duration of 0 gives "0"
    // with its unit word instead of an empty text.
    if (!hideSeconds) {
        text += std::to_string(secondsPart) + " ";
        text += translations_.GetReadingOrderText(useAbbreviations   ? "SecondsAbbreviated"
                                                : secondsPart == 1 ? "Second"
                                                                   : "Seconds");
    }
    // The unit words were fetched in reading order, so the finished sentence is reordered once
    // here; reordering the parts separately would upset their sequence.
    return FixRightLeft(text);
}

std::string MathUtils::NumberWithSuffixInReadingOrder(std::int64_t num) const {
    // The thresholds below test the truncated value from the largest unit down, so the order
    // matters. A negative number meets none of them and is written without a suffix; InNotation
    // passes a size, and its callers add the sign.
    const std::int64_t t = MaxThreeSignificantDigits(num);
    const auto withSuffix = [&](std::int64_t unit, std::string_view pattern, std::string_view suffixKey) {
        const double value = static_cast<double>(t) / static_cast<double>(unit);
        // The translated suffix becomes part of the format pattern, right behind the digits.
        return culture_.FormatCustom(value, std::string(pattern) + translations_.GetReadingOrderText(suffixKey));
    };
    if (t >= kTrillion) return withSuffix(kTrillion, "0.#", "SuffixTrillion");
    if (t >= kBillion) return withSuffix(kBillion, "0.#", "SuffixBillion");
    if (t >= kMillion) return withSuffix(kMillion, "0.#", "SuffixMillion");
    // From 100,000 on, the three digits kept are all whole thousands, so no decimals are needed:
    // 123,456 becomes 123,000 and shows 123. Below that, 12,345 becomes 12,300 and shows 12.3.
    if (t >= 100 * kThousand) return withSuffix(kThousand, "0", "SuffixThousand");
    if (t >= kThousand) return withSuffix(kThousand, "0.##", "SuffixThousand");
    // "#,0": the grouped whole number, formatted from the integer so no digit is lost.
    return culture_.FormatInteger(t);
}

std::string MathUtils::FormatNumberWithSuffix(std::int64_t num) const {
    // This form uses suffixes in every notation, except that scientific takes over from 1,000,000
    // on. With scientific chosen, 12,345 therefore still gets its thousands suffix.
    if (notation_ == NumberNotation::Scientific && Magnitude(num) >= kScientificFrom) return FormatNumber(num);
    return FixRightLeft(NumberWithSuffixInReadingOrder(num));
}

// The number goes into the currency form in reading order and the whole is reordered once.
std::string MathUtils::FormatMoneyWithSuffix(std::int64_t num) const {
    if (notation_ == NumberNotation::Scientific && Magnitude(num) >= kScientificFrom) return FormatMoney(num);
    return FixRightLeft(FillCurrencyTemplate(currencyTemplate_, numberTemplate_, NumberWithSuffixInReadingOrder(num)));
}

std::string MathUtils::FormatShortDate(const DateTime& moment) const {
    return culture_.FormatShortDate(moment);
}

std::int32_t MathUtils::ParseIntegerFromMixedString(std::string_view text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t start = 0;
    while (start < text.size() && !isDigit(text[start])) ++start;
    // Reached for an empty text as well as for one without digits.
    if (start == text.size()) throw GameError("FormatException: no digits in \"" + std::string(text) + "\"");
    std::size_t end = start;
    while (end < text.size() && isDigit(text[end])) ++end;
    std::int32_t value = 0;
    // The range holds nothing but digits, so the one possible error is a value above
    // 2,147,483,647. A minus before the digits is skipped like any other character: "a-42b7" gives
    // 42, and the later 7 is ignored.
    const auto [ptr, error] = std::from_chars(text.data() + start, text.data() + end, value);
    if (error != std::errc{}) {
        throw GameError("OverflowException: " + std::string(text.substr(start, end - start)) +
                        " is too large for a 32-bit integer");
    }
    return value;
}

std::int64_t MathUtils::Abs(std::int64_t value) {
    // Must come before the negation, which would overflow for this one value.
    if (value == std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::max();
    return value < 0 ? -value : value;
}

}  // namespace bm
