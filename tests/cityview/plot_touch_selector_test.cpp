/*
 * Plays made-up touch and mouse frames to the plot selector and checks which node each frame
 * selects. The fixture's ray cast ignores the pointer and returns target_, so these tests are
 * about gestures and timing, not geometry. A frame is filled into input_ and passed to Update;
 * EndFrame then closes it before the next one where a gesture spans several frames. The selector
 * remembers the press between calls, so the order of steps within a test matters. The last test
 * leaves the selector out and casts rays at real boxes in a scene of its own.
 */
#include "cityview/plot_touch_selector.h"
#include "cityview/scene_ray_cast.h"
#include "engine/asset_store.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/input.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// A selector with a ray cast that hits `target` wherever the pointer is (unless it is null).
class PlotTouchSelectorTest : public ::testing::Test {
protected:
    // clock_, log_ and assets_ must stay declared above scene_: members are built in declaration
    // order, and the scene's options use all three.
    PlotTouchSelectorTest() : assets_(BRIGHTMILL_SOURCE_ASSETS), scene_(SceneOptions{clock_, log_, assets_}) {
        plot_ = &scene_.CreateNode("Plot (3)");
        // Reads target_ at the moment of the call, so a test can change what the ray hits between
        // frames without setting up the context again.
        context_.rayCast = [this](Vec2) { return target_; };
        context_.stillExists = [this](const Node* node) { return ContainsNode(scene_.Root(), node); };
        target_ = plot_;
    }

    // Plays one frame. The list replaces the touches of the frame before, so a finger left out of
    // it is gone, and Step({}) is a frame with no finger. EndFrame has to come after Update, which
    // needs the frame's input.
    Node* Step(std::initializer_list<TouchPoint> touches) {
        input_.touches = touches;
        Node* selected = selector_.Update(input_, context_);
        input_.EndFrame();
        return selected;
    }
    // A finger pressed at `from`, moved to `to`, then lifted; returns what the lift selected.
    Node* Tap(Vec2 from, Vec2 to) {
        // Press and move must both return null, so every Tap also checks that the selection waits
        // for the lift.
        EXPECT_EQ(Step({{1, from, TouchPhase::Began}}), nullptr);
        EXPECT_EQ(Step({{1, to, TouchPhase::Moved}}), nullptr);
        return Step({{1, to, TouchPhase::Ended}});
    }

    ManualClock clock_;
    Log log_;
    AssetStore assets_;
    Scene scene_;
    InputState input_;
    PlotTouchSelector selector_;
    PlotTouchSelector::Context context_;
    Node* plot_ = nullptr;
    Node* target_ = nullptr;
};

TEST_F(PlotTouchSelectorTest, TapSelectsOnlyWhenTheFingerMovedLessThanTwentyPixels) {
    struct Case {
        Vec2 to;
        bool selects;
    };
    // The limit holds for each axis on its own: (119, 119) is about 26.9 pixels from (100, 100) in
    // a straight line and still selects.
    const Case cases[] = {
        {{119.0f, 119.0f}, true},   // 19 pixels on both axes
        {{120.0f, 100.0f}, false},  // 20 on x
        {{100.0f, 80.0f}, false},   // 20 on y
        {{100.0f, 100.0f}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tap({100.0f, 100.0f}, c.to) == plot_, c.selects) << c.to.x << "," << c.to.y;
        EXPECT_EQ(selector_.FirstTouchPosition(), Vec2{}) << "positions are cleared after every lift";
    }
}

TEST_F(PlotTouchSelectorTest, TapEndingWithASecondFingerSelectsNothing) {
    Step({{1, {100.0f, 100.0f}, TouchPhase::Began}});
    // The first finger has not moved, so only the arrival of the second one can cancel the tap.
    EXPECT_EQ(Step({{1, {100.0f, 100.0f}, TouchPhase::Stationary}, {2, {300.0f, 300.0f}, TouchPhase::Began}}), nullptr);
    EXPECT_EQ(selector_.FirstTouchPosition(), Vec2{});
    EXPECT_EQ(Step({}), nullptr);
}

TEST_F(PlotTouchSelectorTest, TouchOverTheInterfaceNeverRecordsAPosition) {
    input_.pointerOverInterface = true;
    EXPECT_EQ(Tap({100.0f, 100.0f}, {100.0f, 100.0f}), nullptr);
    EXPECT_EQ(selector_.FirstTouchPosition(), Vec2{});
}

TEST_F(PlotTouchSelectorTest, TouchThatHitsNothingSelectsNothing) {
    // The gesture itself is a perfect tap, which leaves the missing hit as the only reason to
    // select nothing.
    target_ = nullptr;
    EXPECT_EQ(Tap({100.0f, 100.0f}, {100.0f, 100.0f}), nullptr);
}

// The mouse selects when its button comes up near where it went down; a longer move is a pan.
TEST_F(PlotTouchSelectorTest, MouseSelectsOnReleaseUnlessThePressTravelled) {
    struct Case {
        const char* name;
        Vec2 releaseAt;
        bool overInterface;
        bool selects;
    };
    const Case cases[] = {
        {"stayed put", {100.0f, 100.0f}, false, true},
        {"19 pixels", {119.0f, 81.0f}, false, true},
        {"20 pixels across", {120.0f, 100.0f}, false, false},
        {"20 pixels down", {100.0f, 80.0f}, false, false},
        {"pressed on the interface", {100.0f, 100.0f}, true, false},
    };
    // Each case is three frames on the same selector: press, move while held, release. State left
    // over from one case would show up in the next.
    for (const Case& c : cases) {
        input_.mousePosition = {100.0f, 100.0f};
        input_.pointerOverInterface = c.overInterface;
        input_.mouseWentDown[0] = input_.mouseHeld[0] = true;
        EXPECT_EQ(selector_.Update(input_, context_), nullptr) << c.name << ": nothing on the press";
        input_.EndFrame();
        input_.mousePosition = c.releaseAt;
        EXPECT_EQ(selector_.Update(input_, context_), nullptr) << c.name << ": nothing while held";
        input_.mouseHeld[0] = false;
        input_.mouseWentUp[0] = true;
        EXPECT_EQ(selector_.Update(input_, context_) == plot_, c.selects) << c.name;
        input_.EndFrame();
    }
    // A press that travelled away and came back is still a drag.
    input_.pointerOverInterface = false;
    input_.mousePosition = {100.0f, 100.0f};
    input_.mouseWentDown[0] = input_.mouseHeld[0] = true;
    selector_.Update(input_, context_);
    input_.EndFrame();
    // This Update in the middle is the only one that sees the pointer 200 pixels away. Press and
    // release share one position, so comparing just those two would wrongly select.
    input_.mousePosition = {300.0f, 100.0f};
    selector_.Update(input_, context_);
    input_.mousePosition = {100.0f, 100.0f};
    input_.mouseHeld[0] = false;
    input_.mouseWentUp[0] = true;
    EXPECT_EQ(selector_.Update(input_, context_), nullptr);
    input_.EndFrame();
}

TEST_F(PlotTouchSelectorTest, MouseClickWithinOneFrameSelectsAndKeepsTheLastHit) {
    // Down and up seen in the same frame.
    input_.mouseWentDown[0] = input_.mouseWentUp[0] = true;
    EXPECT_EQ(selector_.Update(input_, context_), plot_);
    // A click on empty ground selects the object remembered from before.
    target_ = nullptr;
    // No EndFrame has run since the last Update, so both button flags are still set and this is a
    // second click.
    EXPECT_EQ(selector_.Update(input_, context_), plot_);
    // Not while a finger is down.
    input_.touches = {{1, {5.0f, 5.0f}, TouchPhase::Began}};
    // The ray can hit again, so the null result below comes from the finger and not from a miss.
    target_ = plot_;
    EXPECT_EQ(selector_.Update(input_, context_), nullptr);
}

TEST_F(PlotTouchSelectorTest, LowestQualityIgnoresInputRightAfterAWindowCloses) {
    context_.qualityLevel = 0;
    context_.timeSinceLastWindowClosed = 0.29;
    // mouseHeld stays false, so the press is already over and can select within the same Update.
    input_.mouseWentDown[0] = true;
    EXPECT_EQ(selector_.Update(input_, context_), nullptr);
    // The wait ends at exactly 0.3: 0.29 is still ignored, 0.3 is accepted. Quality level 1 has no
    // wait, so even 0.0 selects.
    context_.timeSinceLastWindowClosed = 0.3;
    EXPECT_EQ(selector_.Update(input_, context_), plot_);
    context_.qualityLevel = 1;
    context_.timeSinceLastWindowClosed = 0.0;
    EXPECT_EQ(selector_.Update(input_, context_), plot_);
}

TEST_F(PlotTouchSelectorTest, ObjectDestroyedDuringTheTapIsNotSelected) {
    Node& building = plot_->CreateChild("Suburbs_1_a(Clone)");
    target_ = &building;
    Step({{1, {100.0f, 100.0f}, TouchPhase::Began}});
    building.Destroy();
    // Runs the scene once between Destroy and the lift. target_ keeps the old address, so the
    // selector has to ask stillExists before it hands the node out.
    scene_.Frame(0.016);
    EXPECT_EQ(Step({{1, {100.0f, 100.0f}, TouchPhase::Ended}}), nullptr);
}

TEST(SceneRayCast, HitsTheNearestActiveBoxAndHonoursRotation) {
    ManualClock clock;
    Log log;
    AssetStore assets(BRIGHTMILL_SOURCE_ASSETS);
    Scene scene(SceneOptions{clock, log, assets});
    Node& ground = scene.CreateNode("Plot (1)");
    ground.SetLocalBounds(Bounds{{-10.0f, -0.1f, -10.0f}, {10.0f, 0.0f, 10.0f}});
    Node& tower = ground.CreateChild("Tower");
    tower.World().position = {0.0f, 0.0f, 0.0f};
    tower.SetLocalBounds(Bounds{{-1.0f, 0.0f, -1.0f}, {1.0f, 30.0f, 1.0f}});
    // The slab's top at y = 41 would be hit after 59 units, before the tower's top at 100 - 30 =
    // 70, if inactive nodes counted.
    Node& hidden = scene.CreateNode("Hidden");
    hidden.SetLocalBounds(Bounds{{-100.0f, 40.0f, -100.0f}, {100.0f, 41.0f, 100.0f}});
    hidden.SetActive(false);

    const Ray down{{0.0f, 100.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    RayHit hit = RayCastScene(scene.Root(), down);
    ASSERT_EQ(hit.node, &tower);
    EXPECT_NEAR(hit.distance, 70.0f, 1e-4f);
    // x = 5 is outside the tower's half width of 1 but inside the ground's 10. The ray at x = 50
    // misses both and passes only through the hidden slab.
    const Ray beside{{5.0f, 100.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    EXPECT_EQ(RayCastScene(scene.Root(), beside).node, &ground);
    EXPECT_EQ(RayCastScene(scene.Root(), Ray{{50.0f, 100.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}).node, nullptr);

    // A long thin box turned by 90 degrees covers z instead of x.
    Node& bar = scene.CreateNode("Bar");
    bar.World().position = {100.0f, 0.0f, 100.0f};
    bar.World().rotation = Quat::FromEulerDegrees({0.0f, 90.0f, 0.0f});
    bar.SetLocalBounds(Bounds{{-20.0f, 0.0f, -1.0f}, {20.0f, 2.0f, 1.0f}});
    // Turned, the bar covers z from 80 to 120 and x from 99 to 101, so z = 115 hits and x = 115
    // misses. Without the rotation the two results would swap.
    EXPECT_EQ(RayCastScene(scene.Root(), Ray{{100.0f, 10.0f, 115.0f}, {0.0f, -1.0f, 0.0f}}).node, &bar);
    EXPECT_EQ(RayCastScene(scene.Root(), Ray{{115.0f, 10.0f, 100.0f}, {0.0f, -1.0f, 0.0f}}).node, nullptr);
}

}  // namespace
}  // namespace bm
