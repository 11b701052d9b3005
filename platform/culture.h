#pragma once

#include "engine/clock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

class Log;

// A decimal number in the invariant form ("-12.5"), surrounding white space ignored; none when
// the whole text is not one number.
std::optional<double> ParseInvariantNumber(std::string_view text);

// The device's culture: how numbers, money, percentages and dates are written, and which
// language the player reads. Every form comes from the platform's locale data; nothing here
// is a table of our own. Results are UTF-8 without bidi control marks (the text renderer
// draws them as boxes), and every value rounds half away from zero.
class Culture {
public:
    virtual ~Culture() = default;

    // BCP 47 tag of the culture in use, e.g. "de-DE".
    virtual const std::string& Tag() const = 0;
    // English name of the culture's language, as the translation table's header names
    // languages: "English", "German", "Arabic".
    virtual const std::string& LanguageName() const = 0;
    virtual const std::string& CurrencySymbol() const = 0;

    // Currency form of a whole, non-negative amount ("C0"): $12,345 / 12.345 € in en-US / de-DE.
    virtual std::string FormatCurrencyAmount(std::uint64_t amount) const = 0;
    // Currency form with a fixed number of decimals ("C2" for decimals 2).
    virtual std::string FormatCurrency(double value, int decimals) const = 0;
    // Grouped whole number ("N0"), exact for every 64-bit value.
    virtual std::string FormatInteger(std::int64_t value) const = 0;
    // Grouped number with a fixed number of decimals ("N" + decimals).
    virtual std::string FormatNumber(double value, int decimals) const = 0;
    // Percent form ("P" + decimals) of a value already given in percent: 12.5 -> 12.5%.
    virtual std::string FormatPercent(double percent, int decimals) const = 0;
    // One of the custom patterns "#,0" (grouped integer), "0" (integer), "0.#" and "0.##" (at
    // most one or two decimals, trailing zeros dropped), immediately followed by literal text
    // that prints as itself (a backslash escapes one character, text in single or double
    // quotes is copied without the quotes). An unknown pattern is a GameError.
    virtual std::string FormatCustom(double value, std::string_view pattern) const = 0;
    // Short date ("d"): 3/5/2023 in en-US, 5.3.2023 in de-DE, of the moment's local calendar day.
    virtual std::string FormatShortDate(const DateTime& moment) const = 0;
    // A decimal number as the player types it in this culture ("12.5" in en-US, "12,5" in
    // de-DE; group separators allowed, surrounding white space ignored). None when the whole
    // text is not one number. By default the invariant form.
    virtual std::optional<double> ParseNumber(std::string_view text) const { return ParseInvariantNumber(text); }
};

// The culture tag the POSIX locale variables name, by their precedence (LC_ALL, then
// LC_MESSAGES, then LANG; empty ones are skipped): "de_DE.UTF-8" -> "de-DE". "C", "POSIX" and
// no setting at all give "en-US".
std::string CultureTagFromPosix(std::string_view lcAll, std::string_view lcMessages, std::string_view lang);
// The same, read from the process environment.
std::string CultureTagFromEnvironment();

// The culture of a BCP 47 tag. A tag the platform has no locale data for falls back to en-US
// with a warning in the log. A tag naming only a language takes its most likely region
// ("de" -> de-DE), so every culture has a currency.
std::unique_ptr<Culture> CreateCulture(std::string_view tag, Log& log);
// The forced tag when not empty (--culture), otherwise the environment's.
std::unique_ptr<Culture> SelectCulture(std::string_view forcedTag, Log& log);

// Culture-invariant simple case folding of UTF-8 text, for comparisons that ignore case the
// same way in every culture ("Straße" and "STRASSE" stay different; "Ä" and "ä" match).
std::string FoldCaseInvariant(std::string_view text);

}  // namespace bm
