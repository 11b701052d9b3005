/*
 * Pins down the exact text and rounding of the number, money, distance, percent and duration
 * formatting, and of the static arithmetic helpers beside it. A formatter takes separators and
 * currency form from a culture, and words and suffixes from a translation table; the fixture
 * builds both from a table and a language tag. Large amounts are cut to three digits and given a
 * suffix before they enter the currency form, and under Arabic the text is put in drawing order.
 * The notation is state of the formatter and stays until it is set again.
 */
#include "economy/math_utils.h"

#include "engine/game_error.h"
#include "localization/database_parser.h"
#include "support/engine_fixture.h"
#include "support/translation_fixture.h"
#include "ui/color.h"
#include "ui/text_placeholders.h"

#include <gtest/gtest.h>

#include <limits>

namespace bm {
namespace {

using test::TableRow;
using test::TranslationFixture;
using test::UnitWordsTable;

// Its magnitude, 2^63, does not fit the type, so plain negation would overflow. Formatting has to
// write all its digits, and Abs has to return something else.
constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();

class MathUtilsEnglish : public ::testing::Test {
protected:
    // Declared before math, which refers to an object the fixture holds: members are initialised
    // in this order. GoogleTest builds a new pair for each test.
    TranslationFixture fixture{UnitWordsTable(), "en-US"};
    const MathUtils& math = *fixture.math;
};

TEST_F(MathUtilsEnglish, ConvertSecondsToTimeWorkedExamples) {
    struct Case {
        std::int64_t seconds;
        bool abbreviated;
        // Above this many minutes the seconds are hidden and rounded into the minutes; 0 keeps
        // them at any length. With 4, 239 s still shows its 59 seconds, while 245 s shows only 4
        // minutes.
        std::int64_t maxMinutes;
        std::string_view text;
    };
    // Hidden seconds raise the minutes only when there are more than 30 of them: 270 s is 4 min 30
    // s and stays at 4, 271 s becomes 5. Hours are split off before this rounding, which is how 60
    // minutes can appear. Each part brings its own blank, so a text without seconds ends in one.
    const Case cases[] = {
        {3725, false, 0, "1 Hour 2 Minutes 5 Seconds"},
        {3725, false, 4, "1 Hour 2 Minutes "},   // seconds hidden, trailing blank
        {7199, false, 4, "1 Hour 60 Minutes "},  // 59 min 59 s: no carry into the hours
        {239, false, 4, "3 Minutes 59 Seconds"},
        {245, false, 4, "4 Minutes "},
        {60, false, 0, "1 Minute 0 Seconds"},
        {90000, false, 0, "25 Hours 0 Seconds"},  // a day counts as 24 hours; zero minutes skipped
        {0, false, 0, "0 Seconds"},
        {7200, false, 4, "2 Hours "},
        {1, false, 0, "1 Second"},
        {61, false, 4, "1 Minute 1 Second"},
        {270, false, 4, "4 Minutes "},  // 30 hidden seconds do not round up
        {271, false, 4, "5 Minutes "},
        {119, false, 1, "2 Minute "},  // the word follows the minutes before rounding
        {179 * 60 + 31, false, 4, "2 Hours 60 Minutes "},
        {3725, true, 4, "1 h 2 m "},
        {3725, true, 0, "1 h 2 m 5 s"},
        {-5, false, 4, "-5 Seconds"},  // a negative value keeps only its seconds part
        {-3725, false, 4, "-5 Seconds"},
        {-1, false, 0, "-1 Seconds"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(math.ConvertSecondsToTime(c.seconds, c.abbreviated, c.maxMinutes), c.text)
            << c.seconds << " " << c.abbreviated << " " << c.maxMinutes;
    }
}

TEST_F(MathUtilsEnglish, FormatNumberWithSuffixExamples) {
    struct Case {
        std::int64_t number;
        std::string_view text;
    };
    // The number is first cut, not rounded, to three significant digits, then divided and written
    // with up to two decimals for K and one from M upwards. 1,234,567 becomes 1,230,000 and then
    // 1.2M; 1,059,999,999,999 becomes 1.05 trillion and then 1.1T. T is the last suffix, so the
    // largest value keeps seven ungrouped digits in front of it.
    const Case cases[] = {
        {999, "999"},
        {1'000, "1K"},
        {1'234, "1.23K"},
        {12'345, "12.3K"},
        {99'999, "99.9K"},
        {123'456, "123K"},
        {999'999, "999K"},
        {1'234'567, "1.2M"},
        {1'999'999, "2M"},  // 1.99 rounds to 2
        {999'999'999, "999M"},
        {2'500'000'000, "2.5B"},
        {1'059'999'999'999, "1.1T"},
        {-5'000'000, "-5,000,000"},  // negatives never get a suffix
        {0, "0"},
        {1'050, "1.05K"},
        {std::numeric_limits<std::int64_t>::max(), "9220000T"},
        {kLowest, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(math.FormatNumberWithSuffix(c.number), c.text) << c.number;
}

// The currency form only supplies the sign and its place; the digits in it give way to the
// shortened number.
TEST_F(MathUtilsEnglish, FormatMoneyWithSuffixFillsTheCurrencyForm) {
    EXPECT_EQ(math.FormatMoneyWithSuffix(1'234'567), "$1.2M");
    EXPECT_EQ(math.FormatMoneyWithSuffix(999), "$999");
    EXPECT_EQ(math.FormatMoneyWithSuffix(12'345), "$12.3K");
}

// The flag asks for a plus, and zero gets one too. Integers are written without decimals,
// floating-point amounts with two. The minus is set before the finished currency text, and the
// lowest value must get through this without being negated in 64 bits.
TEST_F(MathUtilsEnglish, FormatMoneyPutsTheSignInFront) {
    EXPECT_EQ(math.FormatMoney(std::int64_t{0}, true), "+$0");
    EXPECT_EQ(math.FormatMoney(-500, false), "-$500");  // not the culture's ($500)
    EXPECT_EQ(math.FormatMoney(-500, true), "-$500");
    EXPECT_EQ(math.FormatMoney(1'234'567), "$1,234,567");
    EXPECT_EQ(math.FormatMoney(kLowest), "-$9,223,372,036,854,775,808");
    EXPECT_EQ(math.FormatMoney(1234.5f), "$1,234.50");
    // The nearest float to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The rounding therefore has to start from the shortest decimal text, 2.675.
    EXPECT_EQ(math.FormatMoney(2.675f), "$2.68");  // the value as the player sees it rounds half up
    EXPECT_EQ(math.FormatMoney(-0.5f, true), "-$0.50");
    EXPECT_EQ(math.FormatMoney(0.0f, true), "+$0.00");
    EXPECT_EQ(math.FormatMoney(12.345, true), "+$12.35");
    EXPECT_EQ(math.GetCurrencySymbol(), "$");
}

TEST_F(MathUtilsEnglish, NumbersDistancesPercentsAndFractions) {
    EXPECT_EQ(math.FormatNumber(std::int64_t{1'234'567}), "1,234,567");
    EXPECT_EQ(math.FormatNumber(std::int64_t{-42}), "-42");
    EXPECT_EQ(math.FormatNumber(1.5f, 1), "1.5");
    EXPECT_EQ(math.FormatNumber(2.675f, 2), "2.68");
    EXPECT_EQ(math.FormatNumber(1234.5f, 0), "1,235");
    struct Distance {
        std::int32_t meters;
        std::string_view text;
    };
    // Whole kilometres, with halves going away from zero: 1500 gives 2, 2500 gives 3 and not the
    // even 2, and -1500 gives -2.
    for (const Distance& d : {Distance{1499, "1"}, Distance{1500, "2"}, Distance{0, "0"}, Distance{123'456, "123"},
                              Distance{-1500, "-2"}, Distance{2'500, "3"}}) {
        EXPECT_EQ(math.FormatDistance(d.meters), d.text) << d.meters;
    }
    // The argument is already in percent, so 12.5 means 12.5% and is not multiplied by 100. Halves
    // go away from zero here as well: 12.5 gives 13 and -3.25 gives -3.3.
    EXPECT_EQ(math.FormatPercent(12.5f, true, 1), "+12.5%");
    EXPECT_EQ(math.FormatPercent(12.5f, false, 0), "13%");
    EXPECT_EQ(math.FormatPercent(-3.25f, true, 1), "-3.3%");
    EXPECT_EQ(math.FormatPercent(0.0f, true, 0), "+0%");
    EXPECT_EQ(math.FormatAsFraction(3, 10), "3/10");
    // In a left-to-right language the text comes back unchanged.
    EXPECT_EQ(math.FixRightLeft("12K"), "12K");
}

TEST(MathUtilsNumeric, DelegatesToTheSharedHelpers) {
    struct Case {
        std::int64_t x, expected;
    };
    // Digits after the third become zeros without rounding: 999,999 gives 999,000. Numbers of up
    // to three digits stay as they are.
    for (const Case& c : {Case{1234, 1230}, Case{999'999, 999'000}, Case{1'059'999'999'999, 1'050'000'000'000},
                          Case{99, 99}, Case{100, 100}, Case{0, 0}, Case{-5, -5}}) {
        EXPECT_EQ(MathUtils::MaxThreeSignificantDigits(c.x), c.expected) << c.x;
    }
    // Keeps two leading digits and rounds ties to the even one: 1250 is 12.5 hundreds and gives
    // 1200, 1350 is 13.5 and gives 1400.
    for (const Case& c : {Case{1250, 1200}, Case{1350, 1400}, Case{98'765, 99'000}, Case{87, 87}}) {
        EXPECT_EQ(MathUtils::RoundAfterSecondDigit(c.x), c.expected) << c.x;
    }
    // Strictly smaller, so 100 gives 10 and only 101 gives 100. The result never drops below 1 in
    // these cases, even for 0, which has no smaller power.
    for (const Case& c : {Case{10, 1}, Case{100, 10}, Case{5, 1}, Case{101, 100}, Case{0, 1}}) {
        EXPECT_EQ(MathUtils::GetLargestPowerOf10SmallerThanNumber(c.x), c.expected) << c.x;
    }
    // Ties go to the even multiple: 2.5 hundreds become 2 and 3.5 become 4.
    EXPECT_EQ(MathUtils::RoundToNearest(250, 100), 200);
    EXPECT_EQ(MathUtils::RoundToNearest(350, 100), 400);
}

TEST(MathUtilsNumeric, SmallHelpers) {
    EXPECT_EQ(MathUtils::Abs(-5), 5);
    // The true result, 2^63, is one more than the type can hold, so the answer stops at the
    // largest value.
    EXPECT_EQ(MathUtils::Abs(kLowest), std::numeric_limits<std::int64_t>::max());
    EXPECT_FLOAT_EQ(MathUtils::MetersPerSecondToKilometersPerHour(10.0f), 36.0f);
    EXPECT_FLOAT_EQ(MathUtils::DifferenceBetweenFloats(1.0f, 3.5f), 2.5f);
    // The threshold itself is not below the threshold: a difference of exactly 1.0 fails on the
    // next line.
    EXPECT_TRUE(MathUtils::DifferenceBetweenVector2BelowThreshold({0, 0}, {0.5f, -0.5f}, 1.0f));
    EXPECT_FALSE(MathUtils::DifferenceBetweenVector2BelowThreshold({0, 0}, {1.0f, 0}, 1.0f));
    EXPECT_TRUE(MathUtils::DifferenceBetweenVector3BelowThreshold({0, 0, 0}, {0.1f, 0.1f, 0.1f}, 0.2f));
    EXPECT_FALSE(MathUtils::DifferenceBetweenVector3BelowThreshold({0, 0, 0}, {0, 0, 0.3f}, 0.2f));
    // Alpha is left out of the comparison: 0 against 1 still counts as equal, while a full
    // difference in green does not.
    EXPECT_TRUE(MathUtils::DifferenceBetweenColorsBelowThreshold(ui::Color{1, 1, 1, 0}, ui::Color{1, 1, 1, 1}, 0.1f));
    EXPECT_FALSE(MathUtils::DifferenceBetweenColorsBelowThreshold(ui::Color{1, 0, 1, 1}, ui::Color{1, 1, 1, 1}, 0.1f));

    // The clock supplies a zone one hour ahead of UTC. The offset is stored beside the Unix
    // seconds and not added to them, so converting back returns the same number.
    ManualClock clock(0, 3600);
    const DateTime moment = MathUtils::UnixTimeStampToDateTime(1'700'000'000, clock);
    EXPECT_EQ(moment.unixSeconds, 1'700'000'000);
    EXPECT_EQ(moment.utcOffsetSeconds, 3600);
    EXPECT_EQ(MathUtils::DateTimeToUnixSeconds(moment), 1'700'000'000);
}

TEST(MathUtilsNumeric, ParseIntegerFromMixedString) {
    struct Case {
        std::string_view text;
        std::int32_t value;
    };
    // Only the first run of digits counts: a7b8 gives 7, not 78. A minus before it is skipped like
    // any other character, and leading zeros do not make the number octal. The last case is the
    // largest 32-bit value.
    for (const Case& c : {Case{"Level12x", 12}, Case{"a7b8", 7}, Case{"0042", 42}, Case{"-5", 5},
                          Case{"ceo2147483647", 2'147'483'647}}) {
        EXPECT_EQ(MathUtils::ParseIntegerFromMixedString(c.text), c.value) << c.text;
    }
    // Without an ASCII digit there is nothing to return, and 2147483648 is one past the range;
    // both throw instead of giving 0 or a wrapped number.
    for (std::string_view text : {"", "no digits", "\xD9\xA1\xD9\xA2", "x2147483648"}) {
        EXPECT_THROW(MathUtils::ParseIntegerFromMixedString(text), GameError) << text;
    }
}

// The German currency sign follows the amount after a no-break space, so a suffix has to land
// between the digits and that space. Signs still lead the whole text.
TEST(MathUtilsGerman, UsesTheCultureAndTheGermanSuffixes) {
    TranslationFixture fixture(UnitWordsTable(), "de-DE");
    const MathUtils& math = *fixture.math;
    EXPECT_EQ(math.FormatMoney(-500, false), "-500\u00A0\u20AC");
    EXPECT_EQ(math.FormatMoney(1234.5f, true), "+1.234,50\u00A0\u20AC");
    EXPECT_EQ(math.FormatNumber(std::int64_t{1'234'567}), "1.234.567");
    EXPECT_EQ(math.FormatNumberWithSuffix(1'234'567), "1,2 Mio.");
    EXPECT_EQ(math.FormatNumberWithSuffix(1'234), "1,23 Tsd.");
    EXPECT_EQ(math.FormatNumberWithSuffix(-5'000'000), "-5.000.000");
    EXPECT_EQ(math.FormatMoneyWithSuffix(1'234'567), "1,2 Mio.\u00A0\u20AC");
    EXPECT_EQ(math.FormatPercent(12.5f, true, 1), "+12,5\u00A0%");
    EXPECT_EQ(math.FormatDistance(1500), "2");
    EXPECT_EQ(math.GetCurrencySymbol(), "\u20AC");
}

// The player's notation reaches every amount the formatting writes; small amounts, percents and
// durations keep their usual form.
TEST(MathUtilsNotation, EveryAmountFollowsTheChosenNotation) {
    // Two formatters, each with its own notation, so the German cases do not depend on what the
    // English ones set.
    TranslationFixture english(UnitWordsTable(), "en-US");
    TranslationFixture german(UnitWordsTable(), "de-DE");
    enum class Kind { Money, MoneyFloat, Number, NumberFloat, MoneySuffix };
    struct Case {
        MathUtils* math;
        NumberNotation notation;
        Kind kind;
        // One type for all kinds. The whole amounts in the table, 4.56e18 included, are exact in a
        // double, so the casts back to 64-bit integers lose nothing.
        double value;
        std::string_view text;
    };
    MathUtils* en = english.math.get();
    MathUtils* de = german.math.get();
    using N = NumberNotation;
    // Scientific leaves 999,999 in full and turns 1,239,999 into 1.23e6. In the short form
    // negative money does get a suffix, -$1.2M, because the sign is set before the shortened
    // magnitude; FormatNumberWithSuffix called directly with a negative number writes it in full.
    const Case cases[] = {
        {en, N::Default, Kind::Money, 1'234'567, "$1,234,567"},
        {en, N::Short, Kind::Money, 1'234'567, "$1.2M"},
        {en, N::Short, Kind::Money, -1'234'567, "-$1.2M"},
        {en, N::Short, Kind::Money, 999, "$999"},
        {en, N::Short, Kind::Money, 12'345, "$12.3K"},
        {en, N::Scientific, Kind::Money, 1'239'999, "$1.23e6"},  // truncated, never more than held
        {en, N::Scientific, Kind::Money, 999'999, "$999,999"},
        {en, N::Scientific, Kind::Money, -2'500'000'000, "-$2.50e9"},
        {en, N::Short, Kind::MoneyFloat, 2.68, "$2.68"},
        {en, N::Short, Kind::MoneyFloat, 12'345.6, "$12.3K"},
        {en, N::Scientific, Kind::MoneyFloat, 4'560'000.5, "$4.56e6"},
        {en, N::Short, Kind::Number, 1'234, "1.23K"},
        {en, N::Short, Kind::Number, -42, "-42"},
        {en, N::Scientific, Kind::Number, 4'560'000'000'000'000'000.0, "4.56e18"},
        {en, N::Short, Kind::NumberFloat, 12'345.5, "12,345.5"},  // prefills a price input: exact
        {en, N::Scientific, Kind::NumberFloat, 2'000'000, "2,000,000.0"},
        {en, N::Scientific, Kind::MoneySuffix, 1'234'567, "$1.23e6"},
        {en, N::Short, Kind::MoneySuffix, 1'234'567, "$1.2M"},
        {de, N::Short, Kind::Money, 1'234'567, "1,2 Mio.\u00A0\u20AC"},
        {de, N::Scientific, Kind::Number, 1'234'567, "1,23e6"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, since the formatter keeps the notation of the case before.
        c.math->SetNumberNotation(c.notation);
        std::string text;
        switch (c.kind) {
            case Kind::Money:
                text = c.math->FormatMoney(static_cast<std::int64_t>(c.value));
                break;
            case Kind::MoneyFloat:
                text = c.math->FormatMoney(c.value);
                break;
            case Kind::Number:
                text = c.math->FormatNumber(static_cast<std::int64_t>(c.value));
                break;
            case Kind::NumberFloat:
                // The cast selects the floating-point overload with a number of decimals. It
                // writes in full whatever the notation; 12,345.5 and 2,000,000 are both exact in a
                // float.
                text = c.math->FormatNumber(static_cast<float>(c.value), 1);
                break;
            case Kind::MoneySuffix:
                text = c.math->FormatMoneyWithSuffix(static_cast<std::int64_t>(c.value));
                break;
        }
        EXPECT_EQ(text, c.text) << c.value << " in notation " << static_cast<int>(c.notation);
    }
    // Left on scientific on purpose: twelve million percent would otherwise be short enough to
    // change form, and both calls must ignore the setting.
    en->SetNumberNotation(N::Scientific);
    EXPECT_EQ(en->FormatPercent(12'345'678.0f, false, 0), "12,345,678%");
    EXPECT_EQ(en->ConvertSecondsToTime(3'725, false, 0), "1 Hour 2 Minutes 5 Seconds");
}

// Under Arabic every value is put in drawing order for the left-to-right renderer: Arabic
// runs come out reversed (and shaped), while digits, Latin words and the number of a suffix keep
// reading left to right. Reversing the whole text turned 197,737,962 into 269,737,791.
TEST(MathUtilsArabic, PutsValuesInDrawingOrder) {
    const std::string hours = "\u0633\u0627\u0639\u0627\u062A";           // "ساعات"
    const std::string minutes = "\u062F\u0642\u0627\u0626\u0642";         // "دقائق"
    const std::string million = " \u0645\u0644\u064A\u0648\u0646";       // " مليون"
    const std::string built = "<var> \u062A\u0645 \u0628\u0646\u0627\u0621";  // "<var> تم بناء"
    // Ahead of the shared words: a key's first row wins.
    const std::string words = UnitWordsTable();
    // The header row has to stay first, so the new rows go between it and the shared ones, where
    // they come before any shared row with the same key.
    std::string table = words.substr(0, words.find('\n') + 1);
    table += TableRow({"Hours", "Hours", "Stunden", hours});
    table += TableRow({"Minutes", "Minutes", "Minuten", minutes});
    table += TableRow({"SuffixMillion", "M", " Mio\\.", million});
    table += TableRow({"Built", "<var> built", "<var> gebaut", built});
    table += words.substr(words.find('\n') + 1);
    TranslationFixture fixture(table, "ar-EG");
    const MathUtils& math = *fixture.math;
    // The shaped words as drawn: last letter first, in their contextual forms.
    const std::string hoursDrawn = "\uFE95\uFE8E\uFECB\uFE8E\uFEB3";    // ﺕﺎﻋﺎﺳ
    const std::string minutesDrawn = "\uFED6\uFE8B\uFE8E\uFED7\uFEA9";  // ﻖﺋﺎﻗﺩ
    const std::string millionDrawn = "\uFEE5\uFEEE\uFEF4\uFEE0\uFEE3";  // ﻥﻮﻴﻠﻣ
    const std::string pound = ".\uFEE1.\uFE9D";                            // the currency sign, ج.م.
    struct Case {
        const char* name;
        std::string shown;
        std::string drawn;
    };
    // The expected strings list characters from left to right as drawn. Money keeps its digit
    // order while the currency sign moves to the left, and a minus or plus ends up on the right.
    // The blank that ends a duration without seconds comes first once drawn. Only the million has
    // an Arabic word in this table, so 12,345 still ends in K. Fractions and durations use Latin
    // digits, the culture's formats Arabic ones.
    const Case cases[] = {
        {"money keeps its digits in order", math.FormatMoney(std::int64_t{197'737'962}),
         pound + "\u00A0\u0661\u0669\u0667\u066C\u0667\u0663\u0667\u066C\u0669\u0666\u0662"},
        {"the sign stands on the right", math.FormatMoney(-500, false), pound + "\u00A0\u0665\u0660\u0660-"},
        {"percent", math.FormatPercent(12.5f, true, 1), "\u066A\u0661\u0662\u066B\u0665+"},
        {"grouped number", math.FormatNumber(std::int64_t{12'345}), "\u0661\u0662\u066C\u0663\u0664\u0665"},
        {"fraction", math.FormatAsFraction(3, 10), "3/10"},
        {"Latin suffix", math.FormatNumberWithSuffix(12'345), "\u0661\u0662\u066B\u0663K"},
        {"Arabic suffix", math.FormatNumberWithSuffix(1'234'567), millionDrawn + " \u0661\u066B\u0662"},
        {"money with an Arabic suffix", math.FormatMoneyWithSuffix(1'234'567),
         pound + "\u00A0" + millionDrawn + " \u0661\u066B\u0662"},
        {"duration of 27 hours 36 minutes", math.ConvertSecondsToTime(27 * 3600 + 36 * 60, false, 4),
         " " + minutesDrawn + " 36 " + hoursDrawn + " 27"},
        {"a Latin text keeps reading left to right", math.FixRightLeft("12K"), "12K"},
        {"a Latin name inside Arabic",
         ui::FillPlaceholder(fixture.translations->GetTranslatedText("Built"), "Tower 7", 0),
         "\u0621\uFE8E\uFEE8\uFE91 \uFEE2\uFE97 Tower 7"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, c.drawn) << c.name;
}

// The direction comes from the culture, not from the table, which has just a key and an English
// column. In the duration the leading 1 is a run of its own and moves to the far right, while the
// later numbers stay with the Latin words around them.
TEST(MathUtilsArabic, MirrorsEvenWithoutAnArabicColumn) {
    TranslationFixture fixture(TableRow({"Key", "English"}) + TableRow({"Yes", "Yes"}), "ar-EG");
    EXPECT_EQ(fixture.math->FormatNumber(std::int64_t{12}), "١٢");
    EXPECT_EQ(fixture.math->FormatDistance(12'000), "١٢");
    EXPECT_EQ(fixture.math->ConvertSecondsToTime(3725, false, 0), "Hour 2 Minutes 5 Seconds 1");
}

// A culture whose currency form groups 12345 unlike its number form.
class SpacedCurrencyCulture final : public Culture {
public:
    const std::string& Tag() const override { return tag_; }
    const std::string& LanguageName() const override { return language_; }
    const std::string& CurrencySymbol() const override { return symbol_; }
    // For 12345 the blank between the groups differs from the dot FormatInteger writes, so
    // searching this text for 12.345 finds nothing.
    std::string FormatCurrencyAmount(std::uint64_t amount) const override {
        return amount == 12345 ? "kr 12 345,-" : "kr " + std::to_string(amount);
    }
    std::string FormatCurrency(double value, int) const override { return "kr " + std::to_string(value); }
    std::string FormatInteger(std::int64_t value) const override {
        return value == 12345 ? "12.345" : std::to_string(value);
    }
    std::string FormatNumber(double value, int) const override { return std::to_string(value); }
    std::string FormatPercent(double percent, int) const override { return std::to_string(percent) + "%"; }
    // Gives tenths cut to a whole number, then whatever follows the last digit placeholder of the
    // pattern, which is where the suffix stands. 1.23 with a pattern ending in M becomes 12/10M. A
    // pattern without placeholders is appended whole, since npos + 1 is 0.
    std::string FormatCustom(double value, std::string_view pattern) const override {
        return std::to_string(static_cast<int>(value * 10)) + "/10" +
               std::string(pattern.substr(pattern.find_last_of("#0") + 1));
    }
    std::string FormatShortDate(const DateTime&) const override { return "today"; }

private:
    std::string tag_ = "nb-NO";
    std::string language_ = "Norwegian";
    std::string symbol_ = "kr";
};

// The formatter writes the sample 12345 as currency and replaces the number in it. Here the number
// form is not found, so the span from the first to the last digit goes instead: kr 12 345,- turns
// into kr 12/10M,-. The ending ,- proves the sample was used, as this culture writes it for 12345
// alone.
TEST(MathUtilsCurrencyForm, ReplacesTheDigitSpanWhenTheNumberFormIsNotInsideTheCurrencyForm) {
    Log log;
    const auto shaper = CreateArabicShaper();
    const SpacedCurrencyCulture culture;
    DatabaseParser parser(*shaper);
    parser.ParseText(UnitWordsTable());
    // The parser must have read the table by now, because its database is moved out and belongs to
    // the manager from here on.
    const TranslationManager translations(std::move(parser.translationDatabase), log, culture);
    const MathUtils math(translations, culture);
    EXPECT_EQ(math.FormatMoneyWithSuffix(1'234'567), "kr 12/10M,-");
}

TEST(MathUtilsScene, RegistersBesideTheTranslationManager) {
    test::EngineFixture engine;
    engine.assets.SetOverride("Translation", UnitWordsTable());
    Log log;
    const auto culture = CreateCulture("en-US", log);
    TranslationManager translations(engine.scene, *culture);
    {
        // Gets nothing but the scene, so it depends on the translation manager created there
        // before it. The inner block ends its life early, and its destruction has to remove the
        // registration; otherwise the last check would find a pointer to a dead object.
        MathUtils math(engine.scene);
        // Compares addresses: the lookup must return this very object, not a copy with its own
        // notation.
        EXPECT_EQ(&MathUtils::FindMathUtils(engine.scene), &math);
        EXPECT_EQ(MathUtils::FindMathUtils(engine.scene).FormatMoneyWithSuffix(2'500'000'000), "$2.5B");
    }
    EXPECT_EQ(engine.scene.GetServices().Find<MathUtils>(), nullptr);
}

}  // namespace
}  // namespace bm
