/*
 * Tests game services that keep achievements and best scores in a settings store, and the city
 * code that feeds them. The first test works on the store alone; the leaderboard tests register
 * the services and a config with a city and post scores by a direct call or by letting frames
 * pass. Money, tenants and companies give up to three scores, and too many clicks or a config
 * switch stop the posting.
 */
#include "platform/config.h"
#include "platform/game_services.h"
#include "services/achievements.h"
#include "services/application_utils.h"
#include "support/company_fixture.h"
#include "support/launch_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

TEST(LocalGameServicesTest, RemembersUnlocksRevealsAndBestScoresAcrossInstances) {
    ManualClock clock;
    clock.Set(1'700'000'000.0);
    MemorySettingsStore settings;
    // A store from before the services kept times: its unlocks are taken over.
    settings.SetString(LocalGameServices::kLegacyUnlockedKey, "Shareholder");
    {
        LocalGameServices services(settings, clock);
        EXPECT_TRUE(services.AchievementUnlocked("Shareholder"));
        // False means that nothing changed: the unlock was already taken over from the old key.
        EXPECT_FALSE(services.UnlockAchievement("Shareholder"));
        EXPECT_TRUE(services.RevealAchievement("Entrepreneur"));
        EXPECT_FALSE(services.RevealAchievement("Entrepreneur"));
        EXPECT_TRUE(services.UnlockAchievement("Millionaire"));
        // An id of 100 characters is refused, and it must not show up among the three states
        // below.
        EXPECT_FALSE(services.UnlockAchievement(std::string(100, 'x')));
        services.SubmitScore("RichestPlayers", 500);
        clock.Advance(60.0);
        services.SubmitScore("RichestPlayers", 400);  // lower: the best stays
        services.SubmitScore("BiggestCities", -3);
    }
    LocalGameServices reopened(settings, clock);
    const std::vector<AchievementState> states = reopened.Achievements();
    ASSERT_EQ(states.size(), 3u);
    // The list is in alphabetical order of id, not in the order of the calls.
    EXPECT_EQ(states[0].id, "Entrepreneur");
    EXPECT_TRUE(states[0].Revealed());
    EXPECT_FALSE(states[0].Unlocked());
    EXPECT_EQ(states[1].id, "Millionaire");
    EXPECT_EQ(states[1].unlockedAt, 1'700'000'000);
    EXPECT_EQ(states[2].id, "Shareholder");
    EXPECT_TRUE(states[2].Unlocked());
    EXPECT_FALSE(settings.HasKey(LocalGameServices::kLegacyUnlockedKey));
    const std::optional<BestScore> richest = reopened.BestScoreOf("RichestPlayers");
    ASSERT_TRUE(richest.has_value());
    EXPECT_EQ(richest->score, 500);
    // The time belongs to the best score, so the lower one sent 60 seconds later must not move it.
    EXPECT_EQ(richest->postedAt, 1'700'000'000);
    EXPECT_EQ(reopened.BestScoreOf("BiggestCities")->score, -3);
    EXPECT_EQ(reopened.BestScoreOf("BiggestCompanies"), std::nullopt);

    // A damaged value reads as an empty memory.
    settings.SetString(LocalGameServices::kStoreKey, "{\"achievements\": [1, 2");
    // The open instance sees the damage at once, so it goes back to the store and does not answer
    // from memory. Millionaire was unlocked before, yet it can be unlocked again because that
    // record is lost.
    EXPECT_TRUE(reopened.Achievements().empty());
    EXPECT_TRUE(reopened.UnlockAchievement("Millionaire"));
}

// A city with game services and a config registered. The city must stay the first member: members
// are built in the order they are declared, and services takes its settings and clock from it.
struct LeaderboardCity {
    LeaderboardCity() : services(city.world.settings, city.world.clock) {
        city.City().GetServices().Register<GameServices>(&services);
        city.City().GetServices().Register<GameConfig>(&config);
    }
    test::ChainCity city{6};
    LocalGameServices services;
    GameConfig config;
};

TEST(LeaderboardTest, TwoScoresWithoutACompanyThreeWithOne) {
    LeaderboardCity world;
    world.city.Money().SetMoney(12'345);
    // The fraction is dropped, so 7.9 tenants score 7.
    world.city.Place(BuildingType::RealEstate).tenants = 7.9f;
    using services::LeaderboardScore;
    EXPECT_EQ(services::CurrentLeaderboardScores(world.city.City()),
              (std::vector<LeaderboardScore>{{services::kRichestPlayers, 12'345}, {services::kBiggestCities, 7}}));
    EXPECT_EQ(services::PostLeaderboardScores(world.city.City()), 2u);
    EXPECT_EQ(world.services.BestScoreOf("RichestPlayers")->score, 12'345);
    EXPECT_EQ(world.services.BestScoreOf("BiggestCompanies"), std::nullopt);

    CompanyProperties& goods = world.city.Found(world.city.Place(BuildingType::Warehouse), "Goods");
    world.city.Join(BuildingType::Factory, goods, 0, 30);
    EXPECT_EQ(services::PostLeaderboardScores(world.city.City()), 3u);
    EXPECT_EQ(world.services.BestScoreOf("BiggestCompanies")->score, 30);
}

TEST(LeaderboardTest, ACheaterOrABuildWithoutLeaderboardsPostsNothingButStillEarnsAchievements) {
    test::LaunchWorld world;
    world.Launch(test::PlotRow(1));
    LocalGameServices platform(world.settings, world.clock);
    GameConfig config;
    world.City().GetServices().Register<GameServices>(&platform);
    world.City().GetServices().Register<GameConfig>(&config);
    world.Persistence().SetTimesClicked(10'000'001);
    EXPECT_EQ(services::PostLeaderboardScores(world.City()), 0u);
    // Unlocks while the click count still blocks the scores, which shows that the block covers the
    // leaderboards alone.
    world.Hub().UnlockAndRevealAchievement("Entrepreneur");
    EXPECT_TRUE(platform.AchievementUnlocked("Entrepreneur"));

    // Back to zero first, so that only the config switch can be what stops the posting.
    world.Persistence().SetTimesClicked(0);
    config.leaderboardsActivated = false;
    EXPECT_EQ(services::PostLeaderboardScores(world.City()), 0u);
    EXPECT_TRUE(platform.BestScores().empty());
    config.leaderboardsActivated = true;
    EXPECT_EQ(services::PostLeaderboardScores(world.City()), 2u);
}

TEST(LeaderboardTest, TheHubPostsEveryMinuteFromTheFirstMinuteOn) {
    LeaderboardCity world;
    world.city.Money().SetMoney(1'000);
    // 59 frames of one second must post nothing; the 60th completes the minute.
    for (int i = 0; i < 59; ++i) world.city.City().Frame(1.0);
    EXPECT_TRUE(world.services.BestScores().empty());
    world.city.City().Frame(1.0);
    ASSERT_TRUE(world.services.BestScoreOf("RichestPlayers").has_value());
    world.city.Money().SetMoney(world.city.Money().Money() + 1'000'000);
    for (int i = 0; i < 60; ++i) world.city.City().Frame(1.0);
    // 1,000 + 1,000,000 is the least to expect; a lower bound leaves room for money the city earns
    // meanwhile.
    EXPECT_GE(world.services.BestScoreOf("RichestPlayers")->score, 1'001'000);
}

TEST(AchievementTest, LoadTimeAndDownloadUnlocksStayUnrevealedTapUnlocksAreRevealed) {
    LeaderboardCity world;
    world.city.City().Hub().UnlockAchievement("Millionaire");
    world.city.City().Hub().UnlockAndRevealAchievement("JustGettingStarted");
    const std::vector<AchievementState> states = world.services.Achievements();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].id, "JustGettingStarted");
    // A time of 0 means not revealed, so the two unlocks differ only in this field.
    EXPECT_NE(states[0].revealedAt, 0);
    EXPECT_EQ(states[1].id, "Millionaire");
    EXPECT_EQ(states[1].revealedAt, 0);
}

TEST(ApplicationUtilsTest, SwitchesAndDeviceFacts) {
    test::CityWorld world;
    world.Create(test::PlotRow(1));
    // Before this test registers a config, leaderboards count as on and rating as off.
    EXPECT_TRUE(services::ApplicationUtils::LeaderboardsActivated(world.City()));
    EXPECT_FALSE(services::ApplicationUtils::RateAppActivated(world.City()));
    GameConfig config;
    config.rateAppActivated = true;
    world.City().GetServices().Register<GameConfig>(&config);
    EXPECT_TRUE(services::ApplicationUtils::RateAppActivated(world.City()));
    // The limit is exclusive: 2500 is still too little and 2501 is enough.
    EXPECT_FALSE(services::ApplicationUtils::ShowTerrain(2500));
    EXPECT_TRUE(services::ApplicationUtils::ShowTerrain(2501));
    EXPECT_TRUE(services::ApplicationUtils::DisableWindowAnimations(0));
    EXPECT_FALSE(services::ApplicationUtils::DisableWindowAnimations(1));
    // The diagonal of 300 by 400 pixels is 500 pixels, and at 100 per inch that makes 5 inches. A
    // density of 0 must give 0 and not a division by zero.
    EXPECT_DOUBLE_EQ(services::ApplicationUtils::GetPhysicalScreenSizeInches(300, 400, 100), 5.0);
    EXPECT_EQ(services::ApplicationUtils::GetPhysicalScreenSizeInches(300, 400, 0), 0.0);
}

}  // namespace
}  // namespace bm
