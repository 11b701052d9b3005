// The drifting text colours: five seconds a change, the cosmetic random stream only, and the
// text's own colour back when switched off.
#include "ui/rainbow_text.h"

#include "engine/node.h"
#include "engine/random.h"
#include "support/engine_fixture.h"
#include "ui/user_interface_manager.h"
#include "ui/widget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bm::ui {
namespace {

bool Near(Color a, Color b, float within = 1e-4f) {
    return std::abs(a.r - b.r) < within && std::abs(a.g - b.g) < within && std::abs(a.b - b.b) < within &&
           std::abs(a.a - b.a) < within;
}

struct RainbowTextTest : ::testing::Test, test::EngineFixture {
    RainbowTextTest() {
        Node& node = scene.CreateNode("textTitle");
        text = &node.AddBehavior<Text>("Developer");
        text->color = {0.2f, 0.3f, 0.4f, 1.0f};
        rainbow = &node.AddBehavior<RainbowText>(*text);
    }
    Text* text = nullptr;
    RainbowText* rainbow = nullptr;
};

TEST_F(RainbowTextTest, CornersDriftFromTheTextsColourToRandomOpaqueTargetsInFiveSeconds) {
    Random gameBefore = scene.GetRandom();
    Step(0);
    EXPECT_EQ(rainbow->defaultColor, (Color{0.2f, 0.3f, 0.4f, 1.0f}));
    for (const Color& start : rainbow->currentColors) EXPECT_EQ(start, rainbow->defaultColor);
    const auto targets = rainbow->targetColors;
    for (const Color& target : targets) EXPECT_EQ(target.a, 1.0f);
    EXPECT_NE(targets[0], targets[1]);
    // The game's own stream is untouched: its next number is what it was going to be.
    EXPECT_EQ(scene.GetRandom().NextFloat(), gameBefore.NextFloat());

    Step(2.5, 0.125);
    EXPECT_TRUE(text->gradient);
    for (std::size_t corner = 0; corner < 4; ++corner) {
        EXPECT_TRUE(Near(text->corners[corner], Mix(rainbow->defaultColor, targets[corner], rainbow->timeCurrentColor -
                                                                                            0.125f / 5.0f)))
            << corner;
    }
    Step(3.0, 0.125);
    EXPECT_NE(rainbow->targetColors[0], targets[0]) << "new targets after five seconds";
    // Starting where the last change ended (its last frame, a fortieth short of the end).
    EXPECT_TRUE(Near(rainbow->currentColors[0], targets[0], 0.03f));

    rainbow->Disable();
    Step(1.0);
    EXPECT_FALSE(text->gradient);
    EXPECT_EQ(text->color, rainbow->defaultColor);
    rainbow->Enable();
    Step(0.2);
    EXPECT_TRUE(text->gradient);
}

TEST(ColorFromHsv, HuesGoRoundTheWheel) {
    EXPECT_TRUE(Near(ColorFromHsv(0.0f, 1.0f, 1.0f), {1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Near(ColorFromHsv(1.0f / 3.0f, 1.0f, 1.0f), {0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Near(ColorFromHsv(2.0f / 3.0f, 1.0f, 1.0f), {0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(Near(ColorFromHsv(1.0f, 1.0f, 1.0f), {1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(Near(ColorFromHsv(0.5f, 0.0f, 0.5f), Color::Gray(0.5f)));
}

}  // namespace
}  // namespace bm::ui
