// The in-game stand-in network: its placeholder video and offerwall fire the events a real SDK
// does, so the whole reward flow runs through the advertising manager.
#include "ui/demo_advertising.h"

#include "economy/money_manager.h"
#include "features/opportunity_reward.h"
#include "services/ad_manager.h"
#include "support/launch_fixture.h"
#include "ui/city_interface.h"
#include "ui/ui_driver.h"
#include "ui/window_parts.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

// Runs its own AdManager over the demo network in a launched city, so a test can follow an event
// from the placeholder window to the money.
struct DemoWorld : LaunchWorld {
    DemoWorld() {
        StoreMoney(1'000'000);
        LaunchWorld::Launch(PlotRow(1));
        sdk = ui::MakeAdvertisingSdk("demo", City());
        manager = std::make_unique<AdManager>(City(), *sdk, AdManager::Options{});
        Frames(1);
    }
    ~DemoWorld() {
        // The manager was built over the network and goes first. Both go before the base class
        // takes down the city they were given.
        manager.reset();
        sdk.reset();
    }
    void Frames(int count) {
        // An eighth of a second is exact in binary, so eight frames add up to one second without
        // rounding.
        for (int i = 0; i < count; ++i) City().Frame(0.125);
    }
    ui::UiDriver Driver() { return ui::UiDriver(Hub().Interface().Canvas()); }
    bool Shown(std::string_view window) { return Driver().FindWindow(window) != nullptr; }

    std::unique_ptr<AdvertisingSdk> sdk;
    std::unique_ptr<AdManager> manager;
};

TEST(DemoAdvertisingTest, ThePlaceholderVideoPaysAfterFiveSeconds) {
    DemoWorld world;
    ASSERT_TRUE(world.manager->IsRewardedVideoAvailable());
    int paid = 0;
    world.manager->ShowRewardedVideo([&paid] { ++paid; });
    world.Frames(1);
    ASSERT_TRUE(world.Shown(ui::kDemoVideoWindowName));
    EXPECT_FALSE(world.manager->IsRewardedVideoAvailable()) << "one video at a time";
    EXPECT_FALSE(world.Hub().MusicEnabled());
    // With the frame above this is 37 frames, 4.625 s, still short of five seconds. Eight more
    // make 5.625 s, and the reward has been paid once.
    world.Frames(36);
    EXPECT_EQ(paid, 0);
    world.Frames(8);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(world.Shown(ui::kDemoVideoWindowName));
    EXPECT_TRUE(world.Hub().MusicEnabled());
    EXPECT_TRUE(world.manager->IsRewardedVideoAvailable());

    // Closed early: nothing paid.
    world.manager->ShowRewardedVideo([&paid] { ++paid; });
    world.Frames(2);
    ASSERT_TRUE(world.Driver().Click(std::string(ui::kDemoVideoWindowName), "buttonClose"));
    // 50 frames are 6.25 s, longer than a whole video, so a countdown that outlived its closed
    // window would show up as a second payment.
    world.Frames(50);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(world.Hub().MusicEnabled());
}

TEST(DemoAdvertisingTest, TheOfferwallCreditsOneHundredWhenClosed) {
    DemoWorld world;
    ASSERT_TRUE(world.manager->IsOfferwallAvailable());
    world.manager->ShowOfferwall();
    world.Frames(1);
    ASSERT_TRUE(world.Shown(ui::kDemoOfferwallWindowName));
    EXPECT_FALSE(world.manager->IsOfferwallAvailable());
    // Worked out before the click, because the reward depends on total wealth and the credit
    // itself changes that.
    const std::int64_t reward = OpportunityReward::GetOfferwallReward(100, world.Hub().GetTotalWealth());
    const std::int64_t before = world.Money().Money();
    ASSERT_TRUE(world.Driver().Click(std::string(ui::kDemoOfferwallWindowName), "buttonClose"));
    world.Frames(6);
    EXPECT_EQ(world.Money().Money(), before + reward);
    // The credit is also announced to the player in a dialog, which opens within the same six
    // frames.
    EXPECT_TRUE(world.Shown(ui::kTwoChoiceDialogName));
    EXPECT_TRUE(world.manager->IsOfferwallAvailable());
}

}  // namespace
}  // namespace bm::test
