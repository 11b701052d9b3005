/*
 * Checks the source of the interface's texts over a bare scene: without registered services it
 * falls back to keys and plain digits, and once a translation manager and formats are registered
 * it answers through them.
 */
#include "ui/scene_text_source.h"

#include "support/engine_fixture.h"
#include "support/translation_fixture.h"

#include <gtest/gtest.h>

namespace bm::ui {
namespace {

struct SceneTextSourceTest : ::testing::Test, test::EngineFixture {};

TEST_F(SceneTextSourceTest, WithoutTranslationsKeysShowAsThemselvesAndAmountsAsDigits) {
    const SceneTextSource texts(scene);
    EXPECT_EQ(texts.Translate("NoMoneyTitle"), "NoMoneyTitle");
    EXPECT_EQ(texts.FormatMoney(1500, true), "+1500");
    EXPECT_EQ(texts.FormatMoney(-20, true), "-20");
    EXPECT_EQ(texts.FormatNumber(42), "42");
    EXPECT_FALSE(texts.RightToLeft());
}

TEST_F(SceneTextSourceTest, UsesTheTranslationManagerAndFormatsRegisteredLater) {
    // Built before the services are registered, so the later answers are right only if it looks
    // them up at each call instead of keeping what it found at construction.
    const SceneTextSource texts(scene);
    test::TranslationFixture german(test::TableRow({"Key", "English", "German"}) + test::TableRow({"Yes", "Yes", "Ja"}),
                                    "de-DE");
    scene.GetServices().Register<TranslationManager>(german.translations.get());
    scene.GetServices().Register<MathUtils>(german.math.get());
    EXPECT_EQ(texts.Translate("Yes"), "Ja");
    EXPECT_EQ(texts.FormatMoney(1500, false), german.math->FormatMoney(std::int64_t{1500}, false));
    // The translations are local to this test while the scene outlives it, so both pointers are
    // taken out before their objects are destroyed.
    scene.GetServices().Unregister<MathUtils>(german.math.get());
    scene.GetServices().Unregister<TranslationManager>(german.translations.get());
}

}  // namespace
}  // namespace bm::ui
