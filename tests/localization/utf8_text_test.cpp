#include "localization/utf8_text.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

TEST(ReverseCharacters, KeepsEveryCharacterWhole) {
    struct Case {
        std::string_view text;
        std::string_view reversed;
    };
    const Case cases[] = {
        {"", ""},
        {"12K", "K21"},
        {"<var>", ">rav<"},
        {"a\xC3\xA4"
         "b",
         "b\xC3\xA4"
         "a"},  // ä stays two bytes in order
        {"\xE2\x82\xAC"
         "5",
         "5\xE2\x82\xAC"},                             // €
        {"x\xF0\x9F\x98\x80y", "y\xF0\x9F\x98\x80x"},  // a four-byte character
        {"\xD9\xA1\xD9\xA2", "\xD9\xA2\xD9\xA1"},      // Arabic-Indic 1 2
        {"a\xFF"
         "b",
         "b\xFF"
         "a"},                             // a stray byte counts as one character
        {"\xE2\x82", "\x82\xE2"},          // a cut-off sequence is two stray bytes
        {"\xE0\x80\xA0", "\xA0\x80\xE0"},  // an overlong form is not a character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReverseCharacters(c.text), c.reversed) << c.text;
        EXPECT_EQ(ReverseCharacters(ReverseCharacters(c.text)), c.text);
    }
}

TEST(IsBlank, CountsOnlyWhiteSpace) {
    struct Case {
        std::string_view text;
        bool blank;
    };
    const Case cases[] = {
        {"", true},
        {"   ", true},
        {" \t\r\n", true},
        {"\xC2\xA0", true},                  // no-break space
        {"\xE2\x80\x83\xE3\x80\x80", true},  // em space, ideographic space
        {"\xE2\x80\xAF", true},              // narrow no-break space
        {" x ", false},
        {"\xE2\x80\x8B", false},  // zero-width space is not white space
        {"\xC2", false},          // a stray byte
        {"\xE0\x80\xA0", false},  // an overlong blank is not a blank
    };
    for (const Case& c : cases) EXPECT_EQ(IsBlank(c.text), c.blank) << c.text;
}

}  // namespace
}  // namespace bm
