/*
 * Checks the culture layer from both ends: locale settings become a tag, a tag becomes a culture,
 * and that culture turns numbers, money and dates into text. The tests build their culture through
 * CreateCulture with a Log, because an unusable tag is answered with a warning and a US English
 * culture instead of a failure. The expected strings are exact UTF-8 bytes, so invisible
 * characters such as no-break spaces and missing bidi marks count. Case folding and the choice of
 * tag are free functions and need no culture.
 */
#include "platform/culture.h"
#include "engine/game_error.h"
#include "engine/log.h"

#include <gtest/gtest.h>

#include <limits>

namespace bm {
namespace {

// The first non-empty value of lcAll, lcMessages and lang decides, and the later ones are then
// ignored. Its codeset and modifier are cut off and the underscore becomes a hyphen:
// "es_ES.ISO-8859-1@euro" gives "es-ES". "C", "POSIX" and three empty values give en-US, so the
// result is usable in all these cases.
TEST(CultureTagFromPosix, FollowsThePosixPrecedence) {
    struct Case {
        std::string_view lcAll, lcMessages, lang, tag;
    };
    const Case cases[] = {
        {"", "", "de_DE.UTF-8", "de-DE"},
        {"", "fr_FR.UTF-8", "de_DE.UTF-8", "fr-FR"},
        {"ar_EG.UTF-8", "fr_FR", "de_DE", "ar-EG"},
        {"", "", "sr_RS@latin", "sr-RS"},
        {"", "", "es_ES.ISO-8859-1@euro", "es-ES"},
        {"", "", "de", "de"},
        {"C", "", "de_DE.UTF-8", "en-US"},  // LC_ALL=C wins even over a real LANG
        {"", "", "C.UTF-8", "en-US"},
        {"", "", "POSIX", "en-US"},
        {"", "", "", "en-US"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CultureTagFromPosix(c.lcAll, c.lcMessages, c.lang), c.tag)
            << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
    }
}

// A tag without a region is completed, so "de" reports "de-DE" and gets the euro. The language
// name stays English for German and Arabic too, whatever the culture's own language is.
TEST(CreateCulture, NamesTheLanguageInEnglishAndFindsTheRegion) {
    struct Case {
        std::string_view tag, resolved, language, currency;
    };
    const Case cases[] = {
        {"en-US", "en-US", "English", "$"},
        {"de-DE", "de-DE", "German", "\xE2\x82\xAC"},
        {"ar-EG", "ar-EG", "Arabic", "\xD8\xAC.\xD9\x85."},  // EGP without its bidi mark
        {"fr_FR", "fr-FR", "French", "\xE2\x82\xAC"},        // POSIX spelling accepted
        {"de", "de-DE", "German", "\xE2\x82\xAC"},           // the likely region
        {"ar", "ar-EG", "Arabic", "\xD8\xAC.\xD9\x85."},
    };
    for (const Case& c : cases) {
        Log log;
        // The capture has to exist before CreateCulture runs, or a warning logged during creation
        // would be missed.
        LogCapture capture(log);
        const auto culture = CreateCulture(c.tag, log);
        EXPECT_EQ(culture->Tag(), c.resolved) << c.tag;
        EXPECT_EQ(culture->LanguageName(), c.language) << c.tag;
        EXPECT_EQ(culture->CurrencySymbol(), c.currency) << c.tag;
        // Completing a region or accepting an underscore is normal resolution and must not warn.
        EXPECT_TRUE(capture.Lines().empty()) << c.tag;
    }
}

TEST(CreateCulture, UnknownTagFallsBackToUnitedStatesEnglishWithAWarning) {
    // A valid part does not rescue a tag: "de-QQ" does not become de-DE, and "en-US-x-\xFF" still
    // warns although it ends up as en-US. The empty tag takes the same path.
    for (std::string_view tag : {"xx-YY", "klingon", "de-QQ", "", "--", "en-US-x-\xFF"}) {
        Log log;
        LogCapture capture(log);
        const auto culture = CreateCulture(tag, log);
        EXPECT_EQ(culture->Tag(), "en-US") << tag;
        EXPECT_EQ(culture->LanguageName(), "English") << tag;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "using en-US")) << tag;
    }
}

// The forms of one culture for the same values.
struct Forms {
    std::string_view tag;
    std::string_view currency0;  // FormatCurrencyAmount(1234567)
    std::string_view currency2;  // FormatCurrency(1234.565, 2)
    std::string_view integer;    // FormatInteger(-1234567)
    std::string_view number2;    // FormatNumber(1234.5, 2)
    std::string_view percent1;   // FormatPercent(12.45, 1)
    std::string_view suffix;     // FormatCustom(1.25, "0.#M")
    std::string_view date;       // FormatShortDate(2023-03-05)
};

// Runs one test body for each row of Forms, so a new culture needs just another row below.
class CultureForms : public ::testing::TestWithParam<Forms> {};

TEST_P(CultureForms, MatchTheCulture) {
    const Forms& forms = GetParam();
    Log log;
    const auto culture = CreateCulture(forms.tag, log);
    EXPECT_EQ(culture->FormatCurrencyAmount(1234567), forms.currency0);
    // A value halfway between two cents goes up: 1234.565 becomes 1,234.57.
    EXPECT_EQ(culture->FormatCurrency(1234.565, 2), forms.currency2);
    EXPECT_EQ(culture->FormatInteger(-1234567), forms.integer);
    EXPECT_EQ(culture->FormatNumber(1234.5, 2), forms.number2);
    // The argument is already a percentage and is not multiplied by 100: 12.45 gives "12.5%", not
    // "1245%".
    EXPECT_EQ(culture->FormatPercent(12.45, 1), forms.percent1);
    EXPECT_EQ(culture->FormatCustom(1.25, "0.#M"), forms.suffix);
    // 1678000000 is 07:06:40 UTC on March 5, and the offset of 0 keeps that day.
    EXPECT_EQ(culture->FormatShortDate(DateTime{1678000000, 0}), forms.date);
}

// The last argument names each case by the first two letters of its tag, because a hyphen is not
// allowed in a test name; two cultures sharing those letters would collide. The French strings are
// split after \xAF because a hex escape swallows every hex digit that follows, so "\xAF234" would
// be read as one escape. French groups with U+202F, while U+00A0 stands before the euro and
// percent signs.
INSTANTIATE_TEST_SUITE_P(
    Cultures, CultureForms,
    ::testing::Values(
        Forms{"en-US", "$1,234,567", "$1,234.57", "-1,234,567", "1,234.50", "12.5%", "1.3M", "3/5/2023"},
        Forms{"de-DE", "1.234.567\xC2\xA0\xE2\x82\xAC", "1.234,57\xC2\xA0\xE2\x82\xAC", "-1.234.567", "1.234,50",
              "12,5\xC2\xA0%", "1,3M", "5.3.2023"},
        // Arabic-Indic digits, the Arabic separators, and no bidi marks.
        Forms{"ar-EG",
              "\xD9\xA1\xD9\xAC\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xAC\xD9\xA5\xD9\xA6\xD9\xA7\xC2\xA0\xD8\xAC.\xD9\x85.",
              "\xD9\xA1\xD9\xAC\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xAB\xD9\xA5\xD9\xA7\xC2\xA0\xD8\xAC.\xD9\x85.",
              "-\xD9\xA1\xD9\xAC\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xAC\xD9\xA5\xD9\xA6\xD9\xA7",
              "\xD9\xA1\xD9\xAC\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xAB\xD9\xA5\xD9\xA0",
              "\xD9\xA1\xD9\xA2\xD9\xAB\xD9\xA5\xD9\xAA", "\xD9\xA1\xD9\xAB\xD9\xA3M",
              "\xD9\xA5/\xD9\xA3/\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA3"},
        Forms{"fr-FR",
              "1\xE2\x80\xAF"
              "234\xE2\x80\xAF"
              "567\xC2\xA0\xE2\x82\xAC",
              "1\xE2\x80\xAF"
              "234,57\xC2\xA0\xE2\x82\xAC",
              "-1\xE2\x80\xAF"
              "234\xE2\x80\xAF"
              "567",
              "1\xE2\x80\xAF"
              "234,50",
              "12,5\xC2\xA0%", "1,3M", "05/03/2023"}),
    [](const ::testing::TestParamInfo<Forms>& param) { return std::string(param.param.tag.substr(0, 2)); });

// Halves move away from zero instead of to the even neighbour, so 2.5 gives 3 and -2.5 gives -3.
// 1.005 is the delicate row: the nearest double lies slightly below it, yet the result must be
// 1.01, so rounding the exact binary value would fail here.
TEST(CultureRounding, HalvesRoundAwayFromZero) {
    Log log;
    const auto culture = CreateCulture("en-US", log);
    struct Case {
        double value;
        int decimals;
        std::string_view number;
    };
    const Case cases[] = {
        {0.5, 0, "1"},      {1.5, 0, "2"},      {2.5, 0, "3"},      {-2.5, 0, "-3"},
        {0.125, 2, "0.13"}, {0.375, 2, "0.38"}, {1.005, 2, "1.01"}, {2.4999, 0, "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(culture->FormatNumber(c.value, c.decimals), c.number) << c.value;
    EXPECT_EQ(culture->FormatCurrency(0.125, 2), "$0.13");
    EXPECT_EQ(culture->FormatPercent(12.25, 1), "12.3%");
    EXPECT_EQ(culture->FormatCustom(2.5, "0"), "3");
    // Rounding comes before dropping zeros: 1.995 becomes 2.00, and the optional places then
    // vanish.
    EXPECT_EQ(culture->FormatCustom(1.995, "0.##K"), "2K");
}

// 9,223,372,036,854,775,808 is 2^63, one more than a signed 64-bit integer holds, so currency
// amounts need the unsigned range. The smallest signed value has that same magnitude and cannot
// simply be negated. 9,007,199,254,740,993 is 2^53 + 1, which a detour through double would
// change.
TEST(CultureFormats, WholeAmountsAreExactAcrossTheSixtyFourBitRange) {
    Log log;
    const auto culture = CreateCulture("en-US", log);
    EXPECT_EQ(culture->FormatCurrencyAmount(0), "$0");
    EXPECT_EQ(culture->FormatCurrencyAmount(9'223'372'036'854'775'808ULL), "$9,223,372,036,854,775,808");
    EXPECT_EQ(culture->FormatInteger(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
    EXPECT_EQ(culture->FormatInteger(9'007'199'254'740'993), "9,007,199,254,740,993");  // not a double
}

TEST(CultureFormats, CustomPatternsAndTheirLiteralText) {
    Log log;
    // German makes it visible that the point and comma in a pattern are placeholders: "#,0" prints
    // points between groups and "0.#" prints a comma.
    const auto culture = CreateCulture("de-DE", log);
    struct Case {
        double value;
        std::string_view pattern, text;
    };
    const Case cases[] = {
        {1234567, "#,0", "1.234.567"},
        {-5000000, "#,0", "-5.000.000"},
        {1234567, "0", "1234567"},
        {1.2, "0.#", "1,2"},
        {1.0, "0.##", "1"},  // trailing zeros dropped
        {1.5, "0.##", "1,5"},
        {1.23, "0.## Tsd\\.", "1,23 Tsd."},  // a backslash escapes a pattern character
        {1.2, "0.#'.M.'", "1,2.M."},         // quoted text is copied without its quotes
        {2.0, "0.#\"%\"", "2%"},
        {2.0, "0.#\\", "2\\"},  // a lone backslash at the end prints itself
    };
    for (const Case& c : cases) EXPECT_EQ(culture->FormatCustom(c.value, c.pattern), c.text) << c.pattern;
    // A pattern that is not accepted throws instead of printing something odd; this holds for "N0"
    // and for an empty pattern.
    EXPECT_THROW(culture->FormatCustom(1, "N0"), GameError);
    EXPECT_THROW(culture->FormatCustom(1, ""), GameError);
}

// A negative count acts as 0, so 1.5 rounds to 2, and 40 is cut to 15 decimals. Neither is an
// error.
TEST(CultureFormats, DecimalsOutsideTheUsefulRangeAreClamped) {
    Log log;
    const auto culture = CreateCulture("en-US", log);
    EXPECT_EQ(culture->FormatNumber(1.5, -3), "2");
    EXPECT_EQ(culture->FormatNumber(0.1, 40), "0.100000000000000");
}

// DateTime holds seconds since 1970 in UTC and an offset in seconds, and the day is taken after
// adding the offset: 23:06:40 plus 7200 seconds is 01:06:40 on the next day.
TEST(CultureFormats, ShortDateIsTheMomentsLocalDay) {
    Log log;
    const auto culture = CreateCulture("en-US", log);
    // Late on March 5 in Greenwich is already March 6 two hours further east.
    const std::int64_t lateEvening = 1678000000 + 16 * 3600;  // 23:06:40 UTC
    EXPECT_EQ(culture->FormatShortDate(DateTime{lateEvening, 0}), "3/5/2023");
    EXPECT_EQ(culture->FormatShortDate(DateTime{lateEvening, 2 * 3600}), "3/6/2023");
    EXPECT_EQ(culture->FormatShortDate(DateTime{0, 0}), "1/1/1970");
}

// Folding has to reach beyond ASCII, since the accented and Greek pairs differ in their bytes. For
// those pairs just the equality of both results is fixed, not the folded bytes themselves.
TEST(FoldCaseInvariant, MatchesCaseVariantsOnly) {
    EXPECT_EQ(FoldCaseInvariant("ResidentialSuburbsTitle"), "residentialsuburbstitle");
    EXPECT_EQ(FoldCaseInvariant("\xC3\x84rger"), FoldCaseInvariant("\xC3\xA4RGER"));  // Ärger / äRGER
    EXPECT_EQ(FoldCaseInvariant("\xCE\xA3"), FoldCaseInvariant("\xCF\x83"));          // Greek sigma
    EXPECT_NE(FoldCaseInvariant("a"), FoldCaseInvariant("b"));
}

}  // namespace
}  // namespace bm
