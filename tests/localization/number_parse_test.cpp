// Reading a number the player typed, in the device's culture.
#include "engine/log.h"
#include "platform/culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace bm {
namespace {

// The whole text has to be a number in the culture's notation. Blanks around it are ignored, but
// "12.5 coins" gives no value instead of 12.5.
TEST(NumberParseTest, TypedNumbersFollowTheCulture) {
    Log log(false, "");
    struct Case {
        std::string culture, text;
        std::optional<double> value;
    };
    // The same signs swap roles between cultures: "1,234.5" in en-US and "1.234,5" in de-DE are
    // both 1234.5.
    for (const Case& c : std::vector<Case>{{"en-US", "12.5", 12.5},
                                           {"en-US", " -12.5 ", -12.5},
                                           {"en-US", "1,234.5", 1234.5},
                                           {"en-US", "4", 4.0},
                                           {"de-DE", "12,5", 12.5},
                                           {"de-DE", "1.234,5", 1234.5},
                                           {"en-US", "", std::nullopt},
                                           {"en-US", "abc", std::nullopt},
                                           {"en-US", "12.5 coins", std::nullopt},
                                           {"de-DE", "12,5x", std::nullopt}}) {
        const auto culture = CreateCulture(c.culture, log);
        EXPECT_EQ(culture->ParseNumber(c.text), c.value) << c.culture << " \"" << c.text << '"';
    }
}

// "Whole" means that the entire text must be a number, not that it must be an integer: 4.25 is
// read. There is no grouping and no decimal comma, so "4,25" gives no value in any culture.
TEST(NumberParseTest, TheInvariantFormReadsWholeNumbersOnly) {
    EXPECT_EQ(ParseInvariantNumber(" 4.25 "), 4.25);
    EXPECT_EQ(ParseInvariantNumber("+3"), 3.0);
    EXPECT_EQ(ParseInvariantNumber("4,25"), std::nullopt);
    EXPECT_EQ(ParseInvariantNumber(""), std::nullopt);
    // What a price field must then refuse itself: not a finite single-precision number.
    EXPECT_TRUE(std::isnan(*ParseInvariantNumber("nan")));
    EXPECT_TRUE(std::isinf(*ParseInvariantNumber("1e400")) || !ParseInvariantNumber("1e400"));
}

}  // namespace
}  // namespace bm
