/*
 * Checks when a player may be asked for a rating and what each answer leaves behind. The
 * eligibility rule is first tested alone on a settings store and a manual clock, then through the
 * window and its dialogs, and last through the city view's hook. The stars given pick the dialog
 * that follows, and the dialog's buttons write the reviewed state and the time of asking.
 * Eligibility is then read back from those two stored strings, so the window tests and the rule
 * tests meet in the settings store.
 */
#include "cityview/city_view_persistence_hooks.h"
#include "economy/numeric.h"
#include "platform/browser.h"
#include "platform/config.h"
#include "services/rating.h"
#include "ui/city_ui_fixture.h"
#include "ui/rating_window.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

constexpr std::int64_t kDay = 86'400;

TEST(RatingEligibilityTest, ReviewedStateAndTheFourDayPause) {
    ManualClock clock;
    clock.Set(1'700'000'000.0);
    const std::int64_t now = clock.UnixSeconds();
    struct Case {
        const char* reviewed;  // nullptr: not stored
        const char* lastAsked;
        bool timeLimit;
        bool eligible;
    };
    // One hour short of the pause: 3 * 86,400 + 23 * 3,600 = 342,000 seconds, against 345,600 for
    // four full days. The pair pins the limit as inclusive, since exactly four days is eligible
    // again. Both strings must outlive the table, which keeps only their c_str() pointers.
    const std::string threeDays23h = std::to_string(now - 3 * kDay - 23 * 3600);
    const std::string fourDays = std::to_string(now - 4 * kDay);
    // Only a missing state or "false" allows the prompt; an unknown word such as "something"
    // blocks it just like "true". A last time that can't be parsed doesn't hold the prompt back,
    // even with the time limit on.
    const std::vector<Case> cases{
        {nullptr, nullptr, true, true},
        {"false", "0", true, true},
        {"true", "0", false, false},
        {"badReview", "0", false, false},
        {"something", "0", false, false},
        {"false", threeDays23h.c_str(), true, false},
        {"false", threeDays23h.c_str(), false, true},
        {"false", fourDays.c_str(), true, true},
        {"false", "not a number", true, true},
    };
    for (const Case& c : cases) {
        // A new store per case, so that a nullptr entry really means an absent key and not a value
        // left by the case before.
        MemorySettingsStore settings;
        if (c.reviewed != nullptr) settings.SetString(services::kReviewedKey, c.reviewed);
        if (c.lastAsked != nullptr) settings.SetString(services::kLastTimeRequestedReviewKey, c.lastAsked);
        EXPECT_EQ(services::RatingUtils::EligibleForReview(settings, clock, c.timeLimit), c.eligible)
            << (c.reviewed ? c.reviewed : "-") << " " << (c.lastAsked ? c.lastAsked : "-") << " " << c.timeLimit;
    }
}

// Reports success without opening anything and keeps the addresses in order, so tests can count
// the visits as well as compare them.
struct RecordingBrowser final : Browser {
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class RatingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Launch(100'000);
        config.services["store_page_url"] = "https://store.example/brightmill";
        config.services["support_email"] = "help@example.org";
        ui.City().GetServices().Register<GameConfig>(&config);
        ui.City().GetServices().Register<Browser>(&browser);
        ui.world.clock.Set(1'700'000'000.0);
    }
    SettingsStore& Settings() { return ui.world.settings; }
    // Leaves the follow-up dialog on screen for the caller to answer. The first click on the
    // continue button must fail, as it is off until a star is chosen. A failed ASSERT here returns
    // from this helper only, and the calling test runs on.
    void OpenAndRate(int stars) {
        ASSERT_NE(ui.interface->Windows().OpenRatingWindow(), nullptr);
        ui.Frames(3);
        EXPECT_FALSE(ui.Driver().Click("RatingWindow", "buttonContinue")) << "continue is off before a rating";
        ASSERT_TRUE(ui.Driver().Click("RatingWindow", "buttonStar" + std::to_string(stars)));
        ui.Frame();
        ASSERT_TRUE(ui.Driver().Click("RatingWindow", "buttonContinue"));
        ui.Frames(10);

    }
    std::string DialogTitle() { return ui.Driver().ReadText("TwoChoiceDialog", "textTitle"); }

    test::CityUiWorld ui;
    GameConfig config;
    RecordingBrowser browser;
};

TEST_F(RatingWindowTest, StarsFillUpToTheRatingAndContinueWaitsForOne) {
    ASSERT_NE(ui.interface->Windows().OpenRatingWindow(), nullptr);
    ui.Frames(3);
    Node* window = ui.Driver().FindWindow("RatingWindow");
    ASSERT_NE(window, nullptr);
    auto* stars = window->GetBehavior<ui::RatingDialogWindowBehavior>();
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(stars->buttonContinue, nullptr);
    EXPECT_FALSE(stars->buttonContinue->interactable);
    stars->SetRating(3);
    EXPECT_TRUE(stars->StarFilled(3));
    EXPECT_FALSE(stars->StarFilled(4));
    // The array counts from 0 while StarFilled counts from 1: stars[2] is the third star, the last
    // one filled, and stars[3] the fourth, the first one left empty.
    EXPECT_NE(stars->stars[2]->colors.normalColor, stars->stars[3]->colors.normalColor);
    EXPECT_TRUE(stars->buttonContinue->interactable);
}

TEST_F(RatingWindowTest, ThreeStarsLeadToTheSupportAddressAndEndThePromptForGood) {
    OpenAndRate(3);
    EXPECT_EQ(ui.Driver().FindWindow("RatingWindow"), nullptr);
    EXPECT_EQ(DialogTitle(), "RatingDialogNegativeTitle");
    EXPECT_EQ(services::RatingUtils::SupportEmail(ui.City()), "help@example.org");
    // Continuing leaves the stored state alone; the bad-review button writes it.
    EXPECT_FALSE(Settings().HasKey(services::kReviewedKey));
    ASSERT_TRUE(ui.Driver().Click("TwoChoiceDialog", "buttonUniversal"));
    EXPECT_EQ(Settings().GetString(services::kReviewedKey), "badReview");
    // Asked without the time limit, so the refusal can only come from the stored "badReview" and
    // not from the pause.
    EXPECT_FALSE(services::RatingUtils::EligibleForReview(Settings(), ui.world.clock, false));
    EXPECT_TRUE(browser.opened.empty());
}

TEST_F(RatingWindowTest, FourAndFiveStarsOpenTheStorePageAndPayOnce) {
    for (const int stars : {4, 5}) {
        // The four-star pass leaves "true" stored; clearing it makes the check further down prove
        // that the five-star pass wrote its own.
        Settings().DeleteAll();
        const std::int64_t before = ui.Money();
        SCOPED_TRACE(stars);
        OpenAndRate(stars);
        EXPECT_EQ(DialogTitle(), "RatingDialogPositiveTitle");
        // Read before the click, because the reward depends on the city's wealth and the payout
        // itself changes the money.
        const std::int64_t reward = services::RatingUtils::Reward(ui.City());
        ASSERT_TRUE(ui.Driver().Click("TwoChoiceDialog", "buttonYes"));
        ui.Frames(10);

        EXPECT_EQ(ui.Money(), before + reward) << stars;
        EXPECT_EQ(Settings().GetString(services::kReviewedKey), "true");
        EXPECT_EQ(DialogTitle(), "RatingDialogRewardReceivedTitle");
        ASSERT_TRUE(ui.Driver().Click("TwoChoiceDialog", "buttonUniversal"));
        ui.Frames(10);
    }
    // One visit per pass of the loop, so two equal addresses; a second opening within a pass would
    // make the list longer.
    EXPECT_EQ(browser.opened, (std::vector<std::string>(2, "https://store.example/brightmill")));
}

TEST_F(RatingWindowTest, NotNowAndTheCloseControlStartTheWait) {
    OpenAndRate(5);
    ASSERT_TRUE(ui.Driver().Click("TwoChoiceDialog", "buttonNo"));
    EXPECT_EQ(Settings().GetString(services::kReviewedKey), "false");
    EXPECT_EQ(Settings().GetString(services::kLastTimeRequestedReviewKey), std::to_string(ui.world.clock.UnixSeconds()));
    ui.Frames(10);

    // Moves the clock on, so the time stored by the close button can't be mistaken for the one
    // that buttonNo stored at 1,700,000,000.
    ui.world.clock.Set(1'800'000'000.0);
    ASSERT_NE(ui.interface->Windows().OpenRatingWindow(), nullptr);
    ui.Frames(3);
    ASSERT_TRUE(ui.Driver().Click("RatingWindow", "buttonClose"));
    EXPECT_EQ(Settings().GetString(services::kLastTimeRequestedReviewKey), std::to_string(ui.world.clock.UnixSeconds()));
    EXPECT_FALSE(services::RatingUtils::EligibleForReview(Settings(), ui.world.clock, true));
    EXPECT_TRUE(services::RatingUtils::EligibleForReview(Settings(), ui.world.clock, false));
}

TEST(RatingRewardTest, HalfTheWealthAtLeastFiveThousandRoundedToTheLeadingDigit) {
    test::CityUiWorld ui;
    ui.Launch(0);
    const std::int64_t small = services::RatingUtils::Reward(ui.City());
    EXPECT_GE(small, 5'000);
    ui.world.Money().SetMoney(2'460'000);
    // Taken from the hub instead of the amount just set, so the expected reward holds whatever
    // else the city counts as wealth.
    const std::int64_t wealth = ui.Hub().GetTotalWealth();
    EXPECT_EQ(services::RatingUtils::Reward(ui.City()), numeric::RoundToLeadingDigit(wealth / 2));
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

TEST(RatingLaunchTriggerTest, TheCityViewAsksTheStoredSettingsWithTheTimeLimit) {
    test::CityUiWorld ui;
    ui.Launch(0);
    ui.world.clock.Set(1'700'000'000.0);
    CityViewPersistenceHooks hooks(ui.City());
    EXPECT_TRUE(hooks.EligibleForReviewPrompt());
    // Three days back is inside the pause. Moving the clock on by one day below makes it exactly
    // four, which is eligible again and shows that the hook applies the time limit. The
    // "badReview" stored after that blocks the prompt although the pause is over.
    ui.world.settings.SetString(services::kLastTimeRequestedReviewKey, std::to_string(1'700'000'000 - 3 * kDay));
    EXPECT_FALSE(hooks.EligibleForReviewPrompt());
    ui.world.clock.Set(1'700'000'000.0 + kDay);
    EXPECT_TRUE(hooks.EligibleForReviewPrompt());
    ui.world.settings.SetString(services::kReviewedKey, "badReview");
    EXPECT_FALSE(hooks.EligibleForReviewPrompt());
    // The launch prompt stays off in this build.
    EXPECT_FALSE(hooks.RateAppActivated());
}

}  // namespace
}  // namespace bm
