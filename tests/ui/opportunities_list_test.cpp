// The opportunities panel on a page of its own, in a launched city with a scripted network.
#include "ui/opportunities_list.h"

#include "economy/money_manager.h"
#include "features/opportunity_reward.h"
#include "platform/clipboard.h"
#include "platform/config.h"
#include "services/ad_manager.h"
#include "support/launch_fixture.h"
#include "support/scripted_advertising.h"
#include "ui/city_interface.h"
#include "ui/clicker_window.h"
#include "ui/layout.h"
#include "ui/ui_driver.h"
#include "ui/window_parts.h"

#include "first_launch_fixture.h"

#include <gtest/gtest.h>

namespace bm::test {
namespace {

struct OpportunityWorld : LaunchWorld {
    OpportunityWorld() {
        StoreMoney(123'456 - 400);  // total wealth 123,456 with the clicker's 400
        LaunchWorld::Launch(PlotRow(1));
        City().GetServices().Register<GameConfig>(&config);
        City().GetServices().Register<Clipboard>(&clipboard);
        manager = std::make_unique<AdManager>(City(), sdk, AdManager::Options{});
        ui::WindowManager& windows = Hub().Interface().Windows();
        ui::WindowSkeleton skeleton = ui::BuildWindowSkeleton(windows.Container(), "OpportunityWindow", "");
        // At 110 units a row, the four rows that the tests show at most take 440 of these 600.
        skeleton.content.Ui().size.y = 600.0f;
        page = &skeleton.content.CreateChild("OpportunitiesPage");
        page->AddBehavior<ui::Panel>();
        ui::Stretch(*page);
        list = &ui::BuildOpportunitiesList(*page, windows.Environment());
        // After this frame the rows are there: the first test reads them without asking for a
        // fill.
        Frame();
    }
    // The manager was built on the city and the SDK, so it goes while both still exist.
    ~OpportunityWorld() { manager.reset(); }
    void Frame() { City().Frame(0.125); }
    ui::UiDriver Driver() { return ui::UiDriver(Hub().Interface().Canvas()); }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const ui::OpportunityItemBehavior* row : list->Rows()) {
            // The node's name gives the row's place and the title is a translation key, so one
            // string such as "Row0 OpportunityItemShareApp" checks order and kind together,
            // whatever the language.
            titles.push_back(row->GetNode().Name() + " " + row->opportunity.title);
        }
        return titles;
    }

    GameConfig config;
    MemoryClipboard clipboard;
    ScriptedAdvertisingSdk sdk;
    std::unique_ptr<AdManager> manager;
    Node* page = nullptr;
    ui::OpportuniesListBehavior* list = nullptr;
};

TEST(OpportunitiesListTest, WithoutVideoOrOfferwallOnlyTheShareRowShows) {
    OpportunityWorld world;
    EXPECT_EQ(world.Titles(), std::vector<std::string>{"Row0 OpportunityItemShareApp"});
    const ui::OpportunityItemBehavior& share = *world.list->Rows()[0];
    // The test pins the figure for a wealth of 123,456; the watched video brings 10,000 at the
    // same wealth.
    EXPECT_EQ(share.opportunity.reward.moneyReward, 60'000);
    EXPECT_EQ(share.reward->GetText(), world.Hub().Interface().Texts().FormatMoney(60'000, false));
    EXPECT_FLOAT_EQ(share.title->color.b, 1.0f);
    EXPECT_FLOAT_EQ(share.title->color.g, 213.0f / 255.0f);

    // Sharing copies the invitation and pays nothing.
    const std::int64_t before = world.Money().Money();
    ASSERT_TRUE(world.Driver().Click("OpportunityWindow", "Row0"));
    EXPECT_FALSE(world.clipboard.text.empty());
    EXPECT_EQ(world.Money().Money(), before);
}

TEST(OpportunitiesListTest, RowsFollowTheirConditionsInOrderAndRefillOnUpdate) {
    OpportunityWorld world;
    world.config.rateAppActivated = true;
    world.sdk.offerwallAvailable = true;
    // Video availability arrives as an event, while the offerwall's is a flag on the SDK, so the
    // list has to follow both kinds of source.
    world.sdk.events->RewardedVideoAvailabilityChanged(true);
    world.Frame();
    // This static form is given only the city, not the list; the later refills call
    // FillUserInterface() on the list itself.
    ui::OpportuniesListBehavior::UpdateUserInterface(world.City());
    EXPECT_EQ(world.Titles(), (std::vector<std::string>{"Row0 OpportunityItemRateApp", "Row1 OpportunityItemShareApp",
                                                        "Row2 OpportunityItemWatchAd",
                                                        "Row3 OpportunityItemOfferwall"}));
    const auto& rows = world.list->Rows();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // y grows upwards, so each row lies 110 below the one before it, and the difference is
        // taken as previous minus current.
        EXPECT_FLOAT_EQ(rows[i - 1]->GetNode().Ui().position.y - rows[i]->GetNode().Ui().position.y, 110.0f);
    }
    EXPECT_EQ(rows[0]->opportunity.reward.moneyReward, 60'000);
    EXPECT_EQ(rows[2]->opportunity.reward.moneyReward, 10'000);
    EXPECT_EQ(rows[3]->reward->GetText(), "") << "the offerwall shows no figure";
    EXPECT_FLOAT_EQ(rows[2]->title->color.r, 179.0f / 255.0f);

    // A player who answered a rating prompt sees no rate row.
    world.settings.SetString("reviewed", "true");
    world.sdk.offerwallAvailable = false;
    world.list->FillUserInterface();
    world.Frame();
    EXPECT_EQ(world.Titles(), (std::vector<std::string>{"Row0 OpportunityItemShareApp", "Row1 OpportunityItemWatchAd"}));
    // A refill uses the names Row0, Row1 and so on again. The list went from four rows to two, so
    // a Row2 found now could only be left over from the earlier fill.
    EXPECT_EQ(world.Driver().Find("OpportunityWindow", "Row2"), nullptr) << "old rows are gone";
}

TEST(OpportunitiesListTest, AWatchedVideoPaysTheShareOfTheWealthAtRewardTime) {
    OpportunityWorld world;
    world.sdk.events->RewardedVideoAvailabilityChanged(true);
    world.sdk.offerwallAvailable = true;
    world.Frame();
    world.list->FillUserInterface();
    world.Frame();
    // The rate row is not activated in this test, so the numbering is Row0 share, Row1 video, Row2
    // offerwall.
    ASSERT_TRUE(world.Driver().Click("OpportunityWindow", "Row1"));
    EXPECT_EQ(world.sdk.Count("ShowRewardedVideo"), 1);
    // The wealth grows while the video plays: the reward follows it.
    world.Money().AddMoney(1'000'000, true);
    // The wealth is now 1,123,456, which gives 100,000 where the row was filled at 123,456, worth
    // 10,000. Pinning the number as well keeps the test from merely comparing the function with
    // itself.
    const std::int64_t reward = OpportunityReward::GetRewardRewardedVideo(world.Hub());
    EXPECT_EQ(reward, 100'000);
    // Read after the million was added, so the difference checked below is the reward alone.
    const std::int64_t before = world.Money().Money();
    // Showing the video pays nothing by itself; the money is expected once the SDK reports the
    // reward.
    world.sdk.events->RewardedVideoRewarded();
    world.Frame();
    EXPECT_EQ(world.Money().Money(), before + reward);
    EXPECT_EQ(world.Driver().ReadText(std::string(ui::kTwoChoiceDialogName), "textTitle"), "OpportunityCompletedTitle");

    ASSERT_TRUE(world.Driver().Click("OpportunityWindow", "Row2"));
    EXPECT_EQ(world.sdk.Count("ShowOfferwall"), 1);
}

struct ClickerOpportunitiesTest : ::testing::Test, FirstLaunchWorld {};

TEST_F(ClickerOpportunitiesTest, TheClickerWindowsOpportunitiesTabHoldsThePanel) {
    StoreCity();
    // The same wealth as in OpportunityWorld, so the share row must again offer 60,000. The save
    // has to be in place before Start().
    StoreMoney(123'456 - 400);
    Start();
    Hub().OpenClickerWindow("Clicker", false);
    Frames(2);
    const std::string window(ui::kClickerWindowName);
    ASSERT_TRUE(Driver().Click(window, "buttonOpportunities"));
    Frames(2);
    // The long path proves that the list hangs under this tab's page. Here the title is compared
    // in translated form, not as a key.
    EXPECT_EQ(Driver().ReadText(window, "OpportunitiesPage/OpportunitiesList/Row0/title"),
              Interface().Texts().Translate("OpportunityItemShareApp"));
    EXPECT_EQ(Driver().ReadText(window, "Row0/reward"), Interface().Texts().FormatMoney(60'000, false));
    EXPECT_EQ(Driver().Find(window, "Row1"), nullptr) << "no video and no offerwall on the desktop";
}

}  // namespace
}  // namespace bm::test
