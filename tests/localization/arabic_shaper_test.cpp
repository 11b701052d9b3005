#include "platform/arabic_shaper.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

class ArabicShaperTest : public ::testing::Test {
protected:
    std::unique_ptr<ArabicShaper> shaper = CreateArabicShaper();
};

TEST_F(ArabicShaperTest, GivesContextualFormsAndLigatures) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view shaped;
    };
    const Case cases[] = {
        // lam + alef become the single ligature U+FEFB; its filler U+FEFF is dropped.
        {"lam-alef", "\xD9\x84\xD8\xA7", "\xEF\xBB\xBB"},
        // meem, reh, hah, beh, alef: initial, final, initial, medial, final.
        {"word", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",
         "\xEF\xBB\xA3\xEF\xBA\xAE\xEF\xBA\xA3\xEF\xBA\x92\xEF\xBA\x8E"},
        // A lone letter takes its isolated form (beh U+FE8F).
        {"isolated", "\xD8\xA8", "\xEF\xBA\x8F"},
        // Diacritics (kasra, sukun) stay where they are, between their letters.
        {"diacritics", "\xD8\xA8\xD9\x90\xD8\xB3\xD9\x92\xD9\x85\xD9\x90",
         "\xEF\xBA\x91\xD9\x90\xEF\xBA\xB4\xD9\x92\xEF\xBB\xA2\xD9\x90"},
    };
    for (const Case& c : cases) EXPECT_EQ(shaper->Shape(c.text), c.shaped) << c.name;
}

TEST_F(ArabicShaperTest, LeavesEverythingElseAloneAndMirrorsNothing) {
    for (std::string_view text : {"", "Hello, world", "<var> (x) <br>", "12,345.6"}) {
        EXPECT_EQ(shaper->Shape(text), text);
    }
    // Inside Arabic text the placeholder keeps its brackets: ">rav<" appears only after the
    // table mirrors the text.
    const std::string shaped = shaper->Shape("\xD9\x84\xD9\x83 <var>");
    EXPECT_NE(shaped.find("<var>"), std::string::npos) << shaped;
}

TEST_F(ArabicShaperTest, ShapingTwiceGivesTheSameText) {
    const std::string first = shaper->Shape("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");
    EXPECT_EQ(shaper->Shape("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"), first);
    // Presentation forms are already shaped.
    EXPECT_EQ(shaper->Shape(first), first);
}

}  // namespace
}  // namespace bm
