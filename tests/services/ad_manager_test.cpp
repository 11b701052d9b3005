/*
 * Drives the ad manager through a scripted advertising SDK and checks what reaches the player:
 * money, sounds, messages and log lines. The tests raise SDK events by hand, and these take effect
 * only in the next city frame, so their results are checked after a Frame call. A request made
 * with ShowRewardedVideo waits for one reward event, which uses it up; a video that closes without
 * that event pays nothing.
 */
#include "services/ad_manager.h"

#include "economy/money_manager.h"
#include "features/opportunity_reward.h"
#include "saving/save_load_manager.h"
#include "support/launch_fixture.h"
#include "support/scripted_advertising.h"
#include "ui/city_interface.h"
#include "ui/player_message.h"
#include "ui/ui_driver.h"
#include "ui/window_parts.h"

#include <gtest/gtest.h>

#include <thread>

namespace bm::test {
namespace {

// A launched city with one row of plots, an SDK that records its calls, and the manager between
// them. The settings and the money have to be stored before the launch that loads them, and the
// manager can be made only once there is a city.
struct AdWorld : LaunchWorld {
    explicit AdWorld(bool music = true, bool environmentSounds = true) {
        SettingsProperties settingsRecord;
        settingsRecord.playMusic = music;
        settingsRecord.playEnvironmentSounds = environmentSounds;
        StoreRecord(kSettingsPropertiesKey, settingsRecord);
        StoreMoney(123'456 - 400);  // total wealth 123,456 with the clicker's 400
        LaunchWorld::Launch(PlotRow(1));
        manager = std::make_unique<AdManager>(City(), sdk, AdManager::Options{"a1b2c3d4", "com.example.city"});
    }
    // The manager goes first, while the SDK and the city it was built on still exist; it detaches
    // itself from the SDK as it ends.
    ~AdWorld() { manager.reset(); }
    void Frame() { City().Frame(0.125); }
    AdvertisingSdkEvents& Events() { return *sdk.events; }
    ui::UiDriver Driver() { return ui::UiDriver(Hub().Interface().Canvas()); }

    ScriptedAdvertisingSdk sdk;
    std::unique_ptr<AdManager> manager;
};

TEST(AdManagerTest, StartsTheSdkInOrderAndBecomesTheCitysAdvertising) {
    AdWorld world;
    // Compares the whole list, so an extra call or a changed order fails too. The receiver is set
    // ahead of Init, so events raised while the SDK starts have somewhere to go.
    EXPECT_EQ(world.sdk.calls, (std::vector<std::string>{"SetEvents", "SetUserId com.example.city",
                                                         "ValidateIntegration", "Init a1b2c3d4",
                                                         "SetClientSideCallbacks true"}));
    EXPECT_EQ(AdManager::FindAdManager(world.City()), world.manager.get());
    EXPECT_EQ(world.City().GetServices().Find<Advertising>(), world.manager.get());
    world.manager.reset();
    // After the manager is gone the SDK must hold no pointer to it, or a late event would reach a
    // destroyed object.
    EXPECT_EQ(world.sdk.calls.back(), "SetEvents(null)");
    EXPECT_EQ(world.City().GetServices().Find<AdManager>(), nullptr);
}

TEST(AdManagerTest, EventsFromAnyThreadTakeEffectOnTheNextFrame) {
    AdWorld world;
    std::thread network([&world] {
        world.Events().RewardedVideoAvailabilityChanged(true);
        world.Events().OfferwallAvailable(true);
    });
    network.join();
    // The join above makes sure both events have been raised, so false here means that they wait
    // for a frame and not that the thread is slow.
    EXPECT_FALSE(world.manager->IsRewardedVideoAvailable());
    world.Frame();
    EXPECT_TRUE(world.manager->IsRewardedVideoAvailable());
    EXPECT_TRUE(world.manager->OfferwallState().available);
    world.Events().RewardedVideoAvailabilityChanged(false);
    world.Frame();
    EXPECT_FALSE(world.manager->IsRewardedVideoAvailable());
}

TEST(AdManagerTest, EachRequestPaysOnceEvenWhenTheRewardIsReportedTwice) {
    AdWorld world;
    int paid = 0;
    world.manager->ShowRewardedVideo([&paid] { ++paid; });
    EXPECT_EQ(world.sdk.Count("ShowRewardedVideo"), 1);
    world.Events().RewardedVideoOpened();
    world.Events().RewardedVideoStarted();
    world.Events().RewardedVideoEnded();
    world.Events().RewardedVideoRewarded();
    // The whole course of a video arrives in one frame with the reward doubled: the first reward
    // takes the request, and the second finds none.
    world.Events().RewardedVideoRewarded();
    world.Events().RewardedVideoClicked();
    world.Events().RewardedVideoClosed();
    world.Frame();
    EXPECT_EQ(paid, 1);
    // A later stray reward without a new request pays nothing either.
    world.Events().RewardedVideoRewarded();
    world.Frame();
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "without a request"));
    // A new request pays again.
    world.manager->ShowRewardedVideo([&paid] { ++paid; });
    world.Events().RewardedVideoRewarded();
    world.Frame();
    EXPECT_EQ(paid, 2);
}

TEST(AdManagerTest, AVideoClosedEarlyPaysNothingAndGivesTheSoundsBack) {
    AdWorld world;
    int paid = 0;
    world.manager->ShowRewardedVideo([&paid] { ++paid; });
    world.Events().RewardedVideoOpened();
    world.Frame();
    // Looked at between opening and closing, since both events in one frame would leave nothing to
    // see.
    EXPECT_FALSE(world.Hub().MusicEnabled());
    EXPECT_FALSE(world.Hub().EnvironmentSoundsEnabled());
    world.Events().RewardedVideoClosed();
    world.Frame();
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(world.Hub().MusicEnabled());
    EXPECT_TRUE(world.Hub().EnvironmentSoundsEnabled());

    // A video that fails to show is logged, and its request can no longer pay.
    world.manager->ShowRewardedVideo([&paid] { ++paid; });
    world.Events().RewardedVideoShowFailed("no fill");
    // Raised in the same frame as the failure, so events must be handled in the order they came
    // for the request to be gone by now.
    world.Events().RewardedVideoRewarded();
    world.Frame();
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(world.Logged(LogLevel::Error, "Error Loading Rewarded Video: no fill"));
}

TEST(AdManagerTest, SoundsSwitchedOffInTheSettingsStayOff) {
    AdWorld world(false, false);
    world.Events().RewardedVideoOpened();
    world.Frame();
    world.Events().RewardedVideoClosed();
    world.Frame();
    ASSERT_TRUE(world.Persistence().settingsProperties);
    // The saved wish and the hub's switch are separate: the record stays false through the video,
    // while the hub's switch ends at true.
    EXPECT_FALSE(world.Persistence().settingsProperties->playMusic);
    EXPECT_FALSE(world.Persistence().settingsProperties->playEnvironmentSounds);
    // Nothing was held off, so nothing is switched on.
    EXPECT_TRUE(world.Hub().MusicEnabled());
    EXPECT_TRUE(world.Hub().EnvironmentSoundsEnabled());
}

TEST(AdManagerTest, TheNoMoneyMessageOffersAVideoExactlyWhenOneIsAvailable) {
    AdWorld world;
    world.Frame();
    auto& windows = world.Hub().Interface().Windows();
    windows.OpenNoMoneyDialog(1'000'000);
    world.Frame();
    const std::string strip(ui::kPlayerMessageWithButtonName);
    EXPECT_FALSE(world.Driver().Click(strip, "button")) << "no video available";

    world.Events().RewardedVideoAvailabilityChanged(true);
    world.Frame();
    windows.OpenNoMoneyDialog(1'000'000);
    world.Frame();
    // Both amounts are read before the click, as the payment itself changes the player's money.
    // The reward is 10,000 here, and two reward events must add it once.
    const std::int64_t before = world.Money().Money();
    const std::int64_t reward = OpportunityReward::GetRewardRewardedVideo(world.Hub());
    EXPECT_EQ(reward, 10'000);
    ASSERT_TRUE(world.Driver().Click(strip, "button"));
    EXPECT_EQ(world.sdk.Count("ShowRewardedVideo"), 1);
    world.Events().RewardedVideoRewarded();
    world.Events().RewardedVideoRewarded();
    world.Frame();
    EXPECT_EQ(world.Money().Money(), before + reward);
    EXPECT_EQ(world.Driver().ReadText(std::string(ui::kPlayerMessageName), "textTitle"), "MoneyEarnedTitle");
}

TEST(AdManagerTest, OfferwallCreditsPayOnlyForAWholeNumberOfNewCredits) {
    AdWorld world;
    world.Frame();
    world.Events().OfferwallAvailable(true);
    world.Events().OfferwallOpened();
    world.Events().OfferwallClosed();
    world.Frame();
    EXPECT_EQ(world.sdk.Count("GetOfferwallCredits"), 1);
    const std::int64_t before = world.Money().Money();
    // These are two different questions: the state keeps what the last event said, while
    // IsOfferwallAvailable does not go by that event and still says no.
    EXPECT_TRUE(world.manager->OfferwallState().available);
    EXPECT_FALSE(world.manager->IsOfferwallAvailable()) << "the panel asks the network itself";

    // Closed with no new credits: the request is made and nothing is paid.
    for (const std::map<std::string, std::string>& bad :
         {std::map<std::string, std::string>{{"totalCredits", "40"}}, {{"credits", "12.5"}, {"totalCredits", "52"}},
          {{"credits", "-4"}}, {{"credits", "lots"}}, {{"credits", "99999999999999999999"}}, {{"credits", "0"}}}) {
        // The cases are no credits entry, a fraction, a negative, a word, a number beyond 64 bits
        // and zero. Each gets its own frame, so it is handled alone.
        world.Events().OfferwallCredited(bad);
        world.Frame();
    }
    world.Events().OfferwallCreditsFailed("timeout");
    world.Frame();
    EXPECT_EQ(world.Money().Money(), before);
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "Cannot retrieve offerwall credits: timeout"));
    EXPECT_EQ(world.Driver().FindWindow(ui::kTwoChoiceDialogName), nullptr);

    // 250 credits with a total wealth of 123,456: 308,640 → 300,000.
    const std::int64_t wealth = world.Hub().GetTotalWealth();
    // The payment rests on this number: 123,456 × 250 / 100 is 308,640, which is then brought down
    // to 300,000.
    EXPECT_EQ(wealth, 123'456);
    world.Events().OfferwallCredited({{"credits", "250"}, {"totalCredits", "250"}});
    world.Frame();
    EXPECT_EQ(world.Money().Money(), before + 300'000);
    EXPECT_TRUE(world.Logged("I got OfferwallAdCreditedEvent, current credits = 250totalCredits = 250"));
    EXPECT_TRUE(world.Logged("REWARD: 300000"));
    EXPECT_EQ(world.Driver().ReadText(std::string(ui::kTwoChoiceDialogName), "textTitle"), "OpportunityCompletedTitle");

    world.Events().OfferwallShowFailed("closed network");
    world.Frame();
    EXPECT_TRUE(world.Logged(LogLevel::Error, "Error loading Offer Wall: closed network"));
}

}  // namespace
}  // namespace bm::test
