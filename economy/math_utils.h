#pragma once

#include "economy/numeric.h"
#include "engine/clock.h"
#include "engine/math_types.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

class Culture;
class Scene;
class Services;
class TranslationManager;

// How amounts are written: as the game always has, short with the number suffixes (1.23M), or
// scientific (1.23e6). A player's choice on this device.
enum class NumberNotation : std::int32_t { Default = 0, Short = 1, Scientific = 2 };

// The game's text forms of money, counts, percentages, distances and durations. They follow
// the device's culture, take unit words and number suffixes from the translation table, and
// are mirrored when the device language reads right to left. One instance per scene (it holds
// the culture's formatters); the small numeric helpers are class-level.
class MathUtils {
public:
    MathUtils(const TranslationManager& translations, const Culture& culture);
    // Uses the scene's translation manager and its culture, and registers in the scene's
    // services until destroyed.
    explicit MathUtils(Scene& scene);
    ~MathUtils();
    MathUtils(const MathUtils&) = delete;
    MathUtils& operator=(const MathUtils&) = delete;

    static MathUtils& FindMathUtils(Scene& scene);

    // Money and whole counts from 1,000 on (short) or 1,000,000 on (scientific) follow the
    // notation; smaller ones, decimals with a given number of places (they prefill inputs),
    // percentages, distances, durations and fractions never change.
    void SetNumberNotation(NumberNotation notation) { notation_ = notation; }
    NumberNotation GetNumberNotation() const { return notation_; }
    // FormatMoney as it would read in another notation (the settings' examples).
    std::string FormatMoneyInNotation(std::int64_t money, NumberNotation notation) const;

    // Put in drawing order when the device language reads right to left: runs of Arabic
    // reversed for the left-to-right renderer, numbers and Latin kept reading left to right
    // (reversing the whole text would turn 197,737,962 into 269,737,791).
    std::string FixRightLeft(std::string_view original) const;

    // "+" (when asked, for money >= 0) or "-" in front of the currency form of the amount;
    // never the culture's own negative currency pattern. Whole amounts use "C0", fractional
    // ones "C2".
    std::string FormatMoney(std::int64_t money, bool showPositiveSign = false) const;
    std::string FormatMoney(std::int32_t money, bool showPositiveSign = false) const {
        return FormatMoney(static_cast<std::int64_t>(money), showPositiveSign);
    }
    std::string FormatMoney(float money, bool showPositiveSign = false) const;
    std::string FormatMoney(double money, bool showPositiveSign = false) const;
    std::string GetCurrencySymbol() const;
    // A decimal number as typed in the device's culture; none when the text is not one.
    std::optional<double> ParseNumber(std::string_view text) const;

    std::string FormatNumber(std::int64_t num) const;         // "N0"
    std::string FormatNumber(float num, int decimals) const;  // "N" + decimals
    // The same before FixRightLeft: parts of a longer text that is put in drawing order as a
    // whole (a formula with several numbers, which reordered one by one end up swapped).
    std::string FormatMoneyInReadingOrder(std::int64_t money, bool showPositiveSign) const;
    std::string FormatNumberInReadingOrder(std::int64_t num) const;
    std::string FormatNumberInReadingOrder(float num, int decimals) const;
    // Whole kilometres ("N0" of meters / 1000); callers append the translation of "Kilometers".
    std::string FormatDistance(std::int32_t meters) const;
    // number is in percent: 12.5 -> 12.5% with digits 1.
    std::string FormatPercent(float number, bool showPositiveSign, int digits) const;
    std::string FormatAsFraction(std::int64_t a, std::int64_t b) const;
    // Up to three parts: hours (days count as 24 hours), minutes and seconds, with unit words
    // from the table. Seconds are hidden from maxMinutesToShowSeconds total minutes on (0:
    // never), and then more than 30 hidden seconds round the minutes up.
    std::string ConvertSecondsToTime(std::int64_t seconds, bool useAbbreviations,
                                     std::int64_t maxMinutesToShowSeconds) const;
    // Three significant digits at most, with a translated suffix: 1.23K, 12.3K, 123K, 1.2M.
    std::string FormatNumberWithSuffix(std::int64_t num) const;
    // The currency form around FormatNumberWithSuffix: $1.2M.
    std::string FormatMoneyWithSuffix(std::int64_t num) const;
    // Short date ("d") of the moment's local day (not mirrored).
    std::string FormatShortDate(const DateTime& moment) const;

    static std::int64_t MaxThreeSignificantDigits(std::int64_t x) { return numeric::MaxThreeSignificantDigits(x); }
    static std::int64_t RoundToNearest(std::int64_t original, std::int64_t nearest) {
        return numeric::RoundToNearest(original, nearest);
    }
    static std::int64_t RoundAfterSecondDigit(std::int64_t number) { return numeric::RoundAfterSecondDigit(number); }
    static std::int64_t GetLargestPowerOf10SmallerThanNumber(std::int64_t num) {
        return numeric::GetLargestPowerOf10SmallerThanNumber(num);
    }

    // The moment of a Unix time stamp, in the device's local time.
    static DateTime UnixTimeStampToDateTime(std::int64_t unixTimeStamp, const Clock& clock) {
        return {unixTimeStamp, clock.UtcOffsetSeconds()};
    }
    static std::int64_t DateTimeToUnixSeconds(const DateTime& dateTime) { return dateTime.unixSeconds; }
    static float MetersPerSecondToKilometersPerHour(float v) { return v * 3.6f; }
    // The first run of decimal digits in text as a 32-bit integer. GameError
    // ("FormatException: ...") without digits, ("OverflowException: ...") when too large.
    static std::int32_t ParseIntegerFromMixedString(std::string_view text);
    // The absolute value; the lowest 64-bit value, which has no positive twin, gives the highest.
    static std::int64_t Abs(std::int64_t value);
    static float DifferenceBetweenFloats(float a, float b) { return std::abs(a - b); }
    static bool DifferenceBetweenVector2BelowThreshold(Vec2 first, Vec2 second, float threshold) {
        return std::abs(first.x - second.x) < threshold && std::abs(first.y - second.y) < threshold;
    }
    static bool DifferenceBetweenVector3BelowThreshold(Vec3 first, Vec3 second, float threshold) {
        return std::abs(first.x - second.x) < threshold && std::abs(first.y - second.y) < threshold &&
               std::abs(first.z - second.z) < threshold;
    }
    // For any colour with r, g and b channels; opacity is ignored.
    template <class Color>
    static bool DifferenceBetweenColorsBelowThreshold(const Color& c1, const Color& c2, float threshold) {
        return std::abs(c1.r - c2.r) < threshold && std::abs(c1.g - c2.g) < threshold &&
               std::abs(c1.b - c2.b) < threshold;
    }

private:
    std::string Signed(bool negative, bool showPositiveSign, const std::string& amount) const;
    static std::string SignedInReadingOrder(bool negative, bool showPositiveSign, const std::string& amount);
    std::string NumberWithSuffixInReadingOrder(std::int64_t num) const;
    // The magnitude in the chosen notation (reading order), or none when it shows as usual.
    std::optional<std::string> InNotation(std::uint64_t magnitude) const { return InNotation(magnitude, notation_); }
    std::optional<std::string> InNotation(std::uint64_t magnitude, NumberNotation notation) const;
    std::string Scientific(std::uint64_t magnitude) const;
    std::string InCurrency(const std::string& number) const;

    const TranslationManager& translations_;
    const Culture& culture_;
    // The culture's currency and number forms of 12345, which FormatMoneyWithSuffix fills.
    std::string currencyTemplate_;
    std::string numberTemplate_;
    Services* services_ = nullptr;
    NumberNotation notation_ = NumberNotation::Default;
};

}  // namespace bm
