#include "economy/building_properties_list.h"
#include "platform/notifications.h"
#include "services/notification_utils.h"
#include "support/city_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bm {
namespace {

struct RecordingNotifications final : LocalNotifications {
    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    void Send(const LocalNotification& notification) override { sent.push_back(notification); }
    void Cancel(std::int32_t id) override { cancelled.push_back(id); }
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> sent;
    std::vector<std::int32_t> cancelled;
};

struct RecordingPresenter final : NotificationPresenter {
    bool Show(const std::string& title, const std::string& text) override {
        shown.push_back(title + "|" + text);
        return true;
    }
    std::vector<std::string> shown;
};

class ReminderTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Create(test::PlotRow(3));
        world.clock.Set(1'700'000'000.0);
        world.City().GetServices().Register<LocalNotifications>(&notifications);
    }
    BuildingProperties Building(const std::string& plotId, std::int64_t upgradeLeft) {
        BuildingProperties record(plotId, plotId + " homes", 1, 1000, BuildingType::RealEstate);
        record.upgradeTimeRemaining = upgradeLeft;
        return record;
    }
    test::CityWorld world;
    RecordingNotifications notifications;
};

TEST_F(ReminderTest, OnlyTheLongestUpgradeIsRemindedAtOnePointTwoTimesItsTimeLeft) {
    BuildingPropertiesList buildings;
    buildings.Add(Building("Plot (1)", 100));
    buildings.Add(Building("Plot (2)", 0));
    buildings.Add(Building("Plot (110)", 500));
    buildings.Add(Building("Plot (3)", 500));  // a tie: the earlier stays
    services::NotificationUtils::SetLongestBuildingFinishedReminder(world.City(), buildings);
    EXPECT_EQ(notifications.cancelled, (std::vector<std::int32_t>{1, 110, 3}));
    ASSERT_EQ(notifications.sent.size(), 1u);
    EXPECT_EQ(notifications.sent[0].id, 110);
    EXPECT_EQ(notifications.sent[0].channelId, "bm_default");
    EXPECT_EQ(notifications.sent[0].fireTime, 1'700'000'000 + 600);
    EXPECT_EQ(notifications.sent[0].title, "NotificationBuildingUpgradeFinishedTitle");

    // Nothing in upgrade: nothing sent or cancelled.
    notifications = {};
    BuildingPropertiesList idle;
    idle.Add(Building("Plot (1)", 0));
    services::NotificationUtils::SetLongestBuildingFinishedReminder(world.City(), idle);
    services::NotificationUtils::SetLongestBuildingFinishedReminder(world.City(), BuildingPropertiesList{});
    EXPECT_TRUE(notifications.sent.empty());
    EXPECT_TRUE(notifications.cancelled.empty());
}

TEST_F(ReminderTest, TheChannelAndTheIdFromThePlotName) {
    services::NotificationUtils::SetNotificationChannel(world.City());
    ASSERT_EQ(notifications.channels.size(), 1u);
    EXPECT_EQ(notifications.channels[0].id, "bm_default");
    EXPECT_EQ(notifications.channels[0].name, "Brightmill");
    EXPECT_EQ(notifications.channels[0].importance, 3);
    EXPECT_EQ(notifications.channels[0].description, "Notifications Concerning Brightmill");
    using services::NotificationUtils;
    EXPECT_EQ(NotificationUtils::NotificationId("Plot (110)"), 110);
    EXPECT_EQ(NotificationUtils::NotificationId("A12b34"), 12);
    EXPECT_EQ(NotificationUtils::NotificationId("Plot"), std::nullopt);
    EXPECT_EQ(NotificationUtils::NotificationId("Plot (99999999999)"), std::nullopt);
    // No reminder for a plot without a number; cancelling it is harmless.
    services::NotificationUtils::SendBuildingFinishedReminder(world.City(), Building("Plot", 50));
    services::NotificationUtils::CancelBuildingFinishedReminder(world.City(), "Plot");
    EXPECT_TRUE(notifications.sent.empty());
    EXPECT_TRUE(notifications.cancelled.empty());
}

TEST(DesktopNotificationsTest, ASameIdReplacesCancelRemovesAndDueOnesShowOnce) {
    Log log;
    LogCapture capture(log);
    RecordingPresenter presenter;
    DesktopNotifications desktop(log, &presenter);
    desktop.Send({110, "bm_default", "Upgrade finished", "Homes are done", 1'000});
    desktop.Send({110, "bm_default", "Upgrade finished", "Homes again", 1'600});
    desktop.Send({3, "bm_default", "Upgrade finished", "Shop", 1'200});
    desktop.Cancel(3);
    desktop.Cancel(42);
    EXPECT_EQ(desktop.Pending().size(), 1u);
    EXPECT_EQ(desktop.FireDue(1'599), 0u);
    EXPECT_EQ(desktop.FireDue(1'600), 1u);
    EXPECT_EQ(desktop.FireDue(5'000), 0u);
    EXPECT_EQ(presenter.shown, std::vector<std::string>{"Upgrade finished|Homes again"});
    EXPECT_TRUE(capture.Contains("Notification: Upgrade finished - Homes again"));
}

TEST(NotifySendPresenterTest, PassesTheTextsAsPlainArgumentsWithoutAShell) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bm-notify-send-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path recorded = folder / "arguments";
    {
        std::ofstream script(folder / "notify-send");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << recorded.string() << "'; done\n";
    }
    std::filesystem::permissions(folder / "notify-send", std::filesystem::perms::all);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    setenv("PATH", folder.c_str(), 1);
    {
        NotifySendPresenter presenter;
        EXPECT_TRUE(presenter.Show("Done $(touch injected)", "-n; `touch injected`"));
    }  // waits for the run
    setenv("PATH", savedPath.c_str(), 1);
    std::ifstream in(recorded);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"--app-name=Brightmill", "--", "Done $(touch injected)",
                                               "-n; `touch injected`"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
    EXPECT_FALSE(std::filesystem::exists("injected"));
    std::filesystem::remove_all(folder);

    // Not installed: nothing shown, no failure.
    setenv("PATH", "/nonexistent-bm-folder", 1);
    NotifySendPresenter missing;
    EXPECT_FALSE(missing.Show("a", "b"));
    setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
}  // namespace bm
