#include "platform/game_services.h"
#include "ui/city_ui_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

class GameServicesWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Launch(100'000);
        ui.City().GetServices().Register<GameServices>(&platform);
    }
    test::CityUiWorld ui;
    LocalGameServices platform{ui.world.settings, ui.world.clock};
};

TEST_F(GameServicesWindowsTest, TheMenuOpensTheAchievementsWithHiddenRevealedAndUnlockedRows) {
    ui.Hub().UnlockAndRevealAchievement("JustGettingStarted");
    ui.Hub().UnlockAchievement("Millionaire");
    platform.RevealAchievement("Shareholder");
    ASSERT_TRUE(ui.Driver().Click("Menu", "OpenAchievements"));
    ui.Frames(3);
    ui::UiDriver driver = ui.Driver();
    ASSERT_NE(driver.FindWindow("AchievementsWindow"), nullptr);
    EXPECT_EQ(driver.ReadText("AchievementsWindow", "textAchievementJustGettingStartedLabel"), "JustGettingStarted");
    EXPECT_EQ(driver.ReadText("AchievementsWindow", "textAchievementJustGettingStarted"), "AchievementUnlocked");
    // Unlocked without a reveal still shows: unlocking makes it known.
    EXPECT_EQ(driver.ReadText("AchievementsWindow", "textAchievementMillionaireLabel"), "Millionaire");
    EXPECT_EQ(driver.ReadText("AchievementsWindow", "textAchievementShareholderLabel"), "Shareholder");
    EXPECT_EQ(driver.ReadText("AchievementsWindow", "textAchievementShareholder"), "AchievementLocked");
    EXPECT_EQ(driver.ReadText("AchievementsWindow", "textAchievementBillionaireLabel"), "AchievementHidden");
    ASSERT_TRUE(driver.Click("AchievementsWindow", "buttonClose"));
}

TEST_F(GameServicesWindowsTest, TheMenuOpensTheLeaderboardsWithTheBestScores) {
    ui.Frames(600, 0.1);  // the first posting after a minute
    ASSERT_TRUE(ui.Driver().Click("Menu", "OpenLeaderboards"));
    ui.Frames(3);
    ui::UiDriver driver = ui.Driver();
    ASSERT_NE(driver.FindWindow("LeaderboardsWindow"), nullptr);
    EXPECT_EQ(driver.ReadText("LeaderboardsWindow", "textLeaderboardRichestPlayersLabel"), "RichestPlayers");
    EXPECT_EQ(driver.ReadText("LeaderboardsWindow", "textLeaderboardRichestPlayers"),
              std::to_string(platform.BestScoreOf("RichestPlayers")->score));
    EXPECT_EQ(driver.ReadText("LeaderboardsWindow", "textLeaderboardBiggestCompanies"), "LeaderboardNoScore");
}

}  // namespace
}  // namespace bm
