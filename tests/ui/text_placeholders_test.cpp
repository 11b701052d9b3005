/*
 * Table-driven tests of the placeholder and page-break replacement in interface texts. Every row
 * goes through the function that returns a new string and through its in-place twin, and both must
 * give the same result. Right-to-left texts are held with their characters reversed, so the
 * markers must be found in mirrored spelling as well.
 */
#include "ui/text_placeholders.h"

#include <gtest/gtest.h>

namespace bm::ui {
namespace {

TEST(TextPlaceholders, FillPlaceholderReplacesThePlaceholderAndItsMirroredForm) {
    struct Case {
        std::string_view text;
        std::string_view value;
        // Number 0 stands for the bare "<var>"; 1, 2, 7 and 12 pick the marker that carries that
        // number.
        int varNb;
        std::string_view filled;
    };
    const Case cases[] = {
        {"You need <var> more.", "$50", 0, "You need $50 more."},
        {"<var> and <var>", "x", 0, "x and x"},
        {".ةيفاضإ >rav< ىلإ جاتحت", "50", 0, ".ةيفاضإ 50 ىلإ جاتحت"},  // as stored for Arabic
        {"Buy <var1> for <var2>?", "Park", 1, "Buy Park for <var2>?"},
        {"Buy <var1> for <var2>?", "$5", 2, "Buy <var1> for $5?"},
        {">2rav< >1rav<", "A", 1, ">2rav< A"},
        {"<var> <var1>", "A", 1, "<var> A"},  // number 1 leaves number 0 alone
        {"<var1> <var12>", "A", 12, "<var1> A"},
        {">21rav< <var1>", "A", 12, "A <var1>"},  // "<var12>" mirrored
        {"no placeholder", "A", 0, "no placeholder"},
        {"<var>", "", 0, ""},
        {"<var>", "<var>", 0, "<var>"},  // the new text is not filled again
        {"<VAR>", "A", 0, "<VAR>"},      // exact spelling only
        {"<var7>", "A", 7, "A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillPlaceholder(c.text, c.value, c.varNb), c.filled) << c.text << " #" << c.varNb;
        std::string inPlace(c.text);
        FillPlaceholderInPlace(inPlace, c.value, c.varNb);
        EXPECT_EQ(inPlace, c.filled);
    }
}

TEST(TextPlaceholders, MakePageBreakReplacesBothBreakForms) {
    struct Case {
        std::string_view text, broken;
    };
    // In the second row the mirrored marker ">rb<" turns into one "\n" while the reversed letters
    // around it stay as they are. "<BR>" is left alone because the spelling is case-sensitive.
    const Case cases[] = {
        {"Increase multiplier<br>$10", "Increase multiplier\n$10"},
        {"01$>rb<reilpitlum", "01$\nreilpitlum"},
        {"<br><br>", "\n\n"},
        {"<BR>", "<BR>"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakePageBreak(c.text), c.broken) << c.text;
        std::string inPlace(c.text);
        MakePageBreakInPlace(inPlace);
        EXPECT_EQ(inPlace, c.broken);
    }
}

}  // namespace
}  // namespace bm::ui
