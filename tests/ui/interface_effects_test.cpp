/*
 * Drives the effects on a bare engine scene, where a test attaches behaviours to nodes, steps the
 * scene by chosen numbers of seconds and reads the resulting opacity, layout or visibility. Time
 * passes through Frame alone, so the expected values follow from speed × seconds. A frame of 0
 * seconds lets new or destroyed behaviours be processed without moving an effect forward. Services
 * that a test registers from its own stack are unregistered at its end, because the scene belongs
 * to the fixture and outlives them.
 */
#include "ui/interface_effects.h"

#include "platform/input.h"
#include "support/engine_fixture.h"
#include "ui/layout.h"
#include "ui/widget.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

using ui::CanvasFading;
using ui::CanvasGroup;
using ui::eFadeType;

class InterfaceEffectsTest : public ::testing::Test {
protected:
    void Frame(double seconds) { engine.scene.Frame(seconds); }

    test::EngineFixture engine;
    // Declared after the engine because its initializer creates the node in that engine's scene.
    Node& panel = engine.scene.CreateNode("Panel");
};

TEST_F(InterfaceEffectsTest, FadingOutEndsJustPastItsThresholdAndTellsItsListeners) {
    auto& group = panel.AddBehavior<CanvasGroup>();
    auto& fading = panel.AddBehavior<CanvasFading>();
    fading.fadeType = eFadeType::fade_out;
    fading.fadingDuration = 2.0f;
    int completed = 0;
    fading.onCompleteEvent.push_back([&] { ++completed; });
    Frame(0.0);
    // 1 / 2.0 s = 0.5 per second.
    EXPECT_FLOAT_EQ(fading.fadeSpeed, 0.5f) << "the speed follows the duration";
    EXPECT_FALSE(fading._isFading);
    fading.StartFading();
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    // Opacity falls by speed × seconds: 1 - 0.5 × 1.0 = 0.5, and the next 0.8 s take off another
    // 0.4.
    Frame(1.0);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    Frame(0.8);  // 0.1: not yet below the threshold
    EXPECT_TRUE(fading._isFading);
    EXPECT_EQ(completed, 0);
    // The last 0.1 goes in 0.2 s. That crosses the threshold, which stops the fade and calls the
    // listeners.
    Frame(0.2);
    EXPECT_FALSE(fading._isFading);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(group.alpha, 0.0f, 1e-4f) << "the last computed opacity is applied";
    // Another second after the end must not call the listeners again.
    Frame(1.0);
    EXPECT_EQ(completed, 1);
}

TEST_F(InterfaceEffectsTest, FadingInStartsTransparentOnAwakeAndWarnsWithoutAGroup) {
    auto& group = panel.AddBehavior<CanvasGroup>();
    auto& fading = panel.AddBehavior<CanvasFading>();
    fading._startFadeOnAwake = true;
    // A duration of 0 can't be turned into a speed by division, so fadeSpeed stays at 4 and the
    // whole range takes 1 / 4 = 0.25 s.
    fading.fadingDuration = 0.0f;  // keeps the given speed
    fading.fadeSpeed = 4.0f;
    Frame(0.0);
    EXPECT_TRUE(fading._isFading);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    Frame(0.25);
    Frame(0.0);
    EXPECT_FALSE(fading._isFading);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);

    Node& bare = engine.scene.CreateNode("Bare");
    bare.AddBehavior<CanvasFading>();
    Frame(0.0);
    EXPECT_TRUE(engine.logCapture.Contains(LogLevel::Error, CanvasFading::kMissingGroupWarning));
}

// A node's opacity is the product of the groups from itself upwards. The leaf has no group and
// gets 0.5 × 0.5 = 0.25, while the panel counts its own 0.5.
TEST_F(InterfaceEffectsTest, GroupOpacitiesMultiplyDownTheTree) {
    panel.AddBehavior<CanvasGroup>().alpha = 0.5f;
    Node& inner = panel.CreateChild("Inner");
    inner.AddBehavior<CanvasGroup>().alpha = 0.5f;
    Node& leaf = inner.CreateChild("Leaf");
    EXPECT_FLOAT_EQ(ui::GroupAlpha(leaf), 0.25f);
    EXPECT_FLOAT_EQ(ui::GroupAlpha(panel), 0.5f);
}

TEST_F(InterfaceEffectsTest, FadeInWaitsForItsDelayThenEasesTowardOpaque) {
    auto& text = ui::AddWidget<ui::Text>(panel, "Caption", {}, "Hello");
    text.color = {0.2f, 0.3f, 0.4f, 1.0f};
    auto& fade = text.GetNode().AddBehavior<ui::FadeIn>();
    fade.delay = 1.0f;
    fade.fadeSpeed = 0.5f;
    Frame(0.0);
    EXPECT_FLOAT_EQ(text.color.a, 0.0f);
    EXPECT_FLOAT_EQ(text.color.r, 0.2f) << "the colour is kept";
    // The node carries a text and no image, and the flags show after the first frame that the
    // effect has picked its target accordingly.
    EXPECT_TRUE(fade.fadeText);
    EXPECT_FALSE(fade.fadeImage);
    // This second matches the delay of 1 exactly and is used up by waiting, so it adds nothing to
    // the fade's progress.
    Frame(1.0);
    EXPECT_FLOAT_EQ(text.color.a, 0.0f) << "still within the delay";
    Frame(1.0);  // t = clamp(0.5 x 1) = 0.5 of the way from 0
    EXPECT_FLOAT_EQ(text.color.a, 0.5f);
    Frame(1.0);  // t = 1: all the way
    EXPECT_FLOAT_EQ(text.color.a, 1.0f);
}

TEST_F(InterfaceEffectsTest, ContainersRegisterByModeAndMakeRoomForABanner) {
    ui::ContainerSlots slots;
    engine.scene.GetServices().Register<ui::ContainerSlots>(&slots);
    panel.Ui().size = {1000.0f, 800.0f};
    auto& layer = ui::AddWidget<ui::Panel>(panel, "Content", {});
    ui::Stretch(layer.GetNode());
    auto& content = layer.GetNode().AddBehavior<ui::ContainerBehavior>(ui::ContainerBehavior::Mode::Content);
    Node& bannerNode = panel.CreateChild("Banner");
    auto& banner = bannerNode.AddBehavior<ui::ContainerBehavior>(ui::ContainerBehavior::Mode::Banner);
    Frame(0.0);
    EXPECT_EQ(ui::ContainerBehavior::FindContentContainerBehavior(engine.scene), &content);
    EXPECT_EQ(ui::ContainerBehavior::FindBannerContainerBehavior(engine.scene), &banner);

    content.SetBottomOffsetForBanner(50.0f);
    EXPECT_TRUE(engine.logCapture.Contains(LogLevel::Information, "Banner Height: 50"));
    // The banner's height of 50 plus a further 15 lifts the bottom edge to 65, which leaves 800 -
    // 65 = 735 for the content.
    EXPECT_FLOAT_EQ(ui::LocalRect(layer.GetNode()).y, 65.0f);
    EXPECT_FLOAT_EQ(ui::LocalRect(layer.GetNode()).height, 735.0f);
    EXPECT_FLOAT_EQ(content.BottomOffset(), 65.0f);

    bannerNode.Destroy();
    // The slot is checked after a frame has processed the destruction. A stale pointer there would
    // lead to a destroyed behaviour.
    Frame(0.0);
    EXPECT_EQ(ui::ContainerBehavior::FindBannerContainerBehavior(engine.scene), nullptr);
    engine.scene.GetServices().Unregister<ui::ContainerSlots>(&slots);
}

TEST_F(InterfaceEffectsTest, TheHKeyHidesAndShowsTheLayer) {
    InputState input;
    engine.scene.GetServices().Register<InputState>(&input);
    Node& layer = panel.CreateChild("Menu");
    // The toggle sits on the panel and not on the layer it hides, so hiding the layer leaves the
    // toggle's own node active for the next press.
    auto& toggle = panel.AddBehavior<ui::ToggleElementEnable>(&layer);
    const auto pressH = [&] {
        input.keyWentDown[static_cast<int>(InputKey::H)] = true;
        Frame(0.1);
        // Ends the key's "went down" state. Without this the following frame would count as
        // another press and flip the layer back.
        input.EndFrame();
    };
    Frame(0.1);
    EXPECT_TRUE(layer.IsActiveInHierarchy());
    pressH();
    EXPECT_FALSE(toggle._enabled);
    EXPECT_FALSE(layer.IsActiveInHierarchy());
    input.keyHeld[static_cast<int>(InputKey::H)] = true;  // held, not pressed again
    Frame(0.1);
    EXPECT_FALSE(layer.IsActiveInHierarchy());
    pressH();
    EXPECT_TRUE(layer.IsActiveInHierarchy());
    engine.scene.GetServices().Unregister<InputState>(&input);
}

}  // namespace
}  // namespace bm
