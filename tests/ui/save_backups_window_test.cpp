// The settings window's block of its own: the money counter's income line and the backups
// window, whose restore asks first and goes through the persistence owner.
#include "cityview/city_view_persistence_hooks.h"
#include "economy/money_manager.h"
#include "engine/game_error.h"
#include "platform/input.h"
#include "platform/night_mode.h"
#include "platform/save_backups.h"
#include "ui/save_backups_window.h"
#include "ui/settings_window.h"
#include "ui/two_choice_dialog_behavior.h"

#include "first_launch_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace bm::ui {
namespace {

// A backup service held in memory. It lists two entries, accepts the first and refuses the second
// by throwing, and keeps the ids it accepted so that a test can tell whether a restore really
// reached it.
struct ListedBackups final : SaveBackupService {
    void BackUpNow(std::string_view) override {}
    std::vector<SaveBackup> ListBackups() const override { return backups; }
    std::optional<SaveBackup> RestoreBackup(std::string_view id) override {
        // Thrown before the id is recorded, so a refused backup never appears in the restored
        // list.
        if (id == "20261224-080000") throw GameError("SaveBackupException: the backup 20261224-080000 is damaged");
        restored.emplace_back(id);
        return std::nullopt;
    }
    // The order is the order of the rows in the window: Row0 is the entry that can be restored,
    // Row1 the damaged one. Neither path exists, and the times are 72,000 s apart, the same 20
    // hours as between the two ids.
    std::vector<SaveBackup> backups{{"20261225-040000", "/nowhere/a.db", 1'798'171'200},
                                    {"20261224-080000", "/nowhere/b.db", 1'798'099'200}};
    std::vector<std::string> restored;
};

struct BackupsWorld : ::testing::Test, test::FirstLaunchWorld {
    // The scene has to go while the hooks, inputs and backups registered with it still exist. Left
    // to the language, the members of this struct would be destroyed before the inherited scene,
    // whose services would then hold pointers to dead objects.
    ~BackupsWorld() override {
        scene.reset();
        hooks.reset();
    }
    // The services are registered before the first frames run, because the load in those frames
    // works through the hooks. It ends with the settings window open, where each test of this
    // fixture begins.
    void Launch() {
        StoreCity();
        CityScene& city = Create(Plots());
        hooks = std::make_unique<CityViewPersistenceHooks>(city);
        city.GetServices().Register<PersistenceHooks>(hooks.get());
        city.GetServices().Register<DeviceInfo>(&device);
        city.GetServices().Register<NightMode>(&night);
        city.GetServices().Register<InputState>(&input);
        city.GetServices().Register<SaveBackupService>(&backups);
        city.Persistence().loadOnStart = true;
        Frames(2);
        Interface().OpenSettingsWindow();
        Frames(2);
    }
    // Returns the first open window that carries the dialog behavior, or null when there is none,
    // so a test can also use it to see whether a question is showing at all.
    TwoChoiceDialogBehavior* Dialog() {
        for (Node* node : Driver().OpenWindows()) {
            if (auto* dialog = node->GetBehavior<TwoChoiceDialogBehavior>()) return dialog;
        }
        return nullptr;
    }
    FixedNightMode night{false};
    InputState input;
    std::unique_ptr<CityViewPersistenceHooks> hooks;
    ListedBackups backups;
};

TEST_F(BackupsWorld, TheIncomeLineIsThePlayersChoiceKeptInTheSettings) {
    Launch();
    MoneyCounter& counter = City().MoneyLedger().Counter();
    // Only this first text needs an explicit update. After the clicks below the line is checked
    // straight away, so the toggle itself has to refresh the counter.
    counter.UpdateCounter();
    EXPECT_FALSE(counter.IncomeText().empty()) << "on by default";
    auto& toggle = static_cast<Toggle&>(Driver().Get(kSettingsWindowName, "toggleShowIncomePerHour"));
    EXPECT_TRUE(toggle.IsOn());
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "toggleShowIncomePerHour"));
    // The fallback is 1, so reading 0 proves that the click wrote the setting and that it is not
    // merely missing.
    EXPECT_EQ(settings.GetInt(std::string(kShowIncomePerHourSetting), 1), 0);
    EXPECT_TRUE(counter.IncomeText().empty());
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "toggleShowIncomePerHour"));
    EXPECT_FALSE(counter.IncomeText().empty());
}

// The path runs from the row's button to the question, and only Yes passes the id to the service.
// After that the persistence owner refuses further saves and a second dialog offers nothing but
// the way out.
TEST_F(BackupsWorld, ARestoreAsksFirstThenStopsTheSavesAndAsksForARestart) {
    Launch();
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "buttonSaveBackups"));
    Frames(2);
    ASSERT_TRUE(Shown(kSaveBackupsWindowName));
    EXPECT_NE(Driver().ReadText(kSaveBackupsWindowName, "Row1/textBackup").find("BackupUnreadable"), std::string::npos)
        << "a file that is not there reads as unreadable";

    ASSERT_TRUE(Driver().Click(kSaveBackupsWindowName, "Row0/buttonRestore"));
    Frame();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(Driver().Click("TwoChoiceDialog", "buttonNo"));
    // Plenty of frames after No, so that a restore started late would still be caught by the next
    // check.
    Frames(20);
    EXPECT_TRUE(backups.restored.empty());

    ASSERT_TRUE(Driver().Click(kSaveBackupsWindowName, "Row0/buttonRestore"));
    Frame();
    ASSERT_TRUE(Driver().Click("TwoChoiceDialog", "buttonYes"));
    Frames(30);
    EXPECT_EQ(backups.restored, (std::vector<std::string>{"20261225-040000"}));
    // The city in memory is the old one: it is never written over the restored save.
    Persistence().OnApplicationFocus(false);
    // Losing the focus is a moment at which the game saves. The log line shows that the attempt
    // was made and turned away.
    EXPECT_TRUE(Logged("Not saved"));
    TwoChoiceDialogBehavior* restart = Dialog();
    ASSERT_NE(restart, nullptr);
    // The button is looked up inside this very dialog, since the earlier question may have used
    // the same window name.
    Node* quit = restart->GetNode().FindDescendant("buttonUniversal");
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(quit->GetBehavior<Button>()->Click());
    EXPECT_TRUE(hooks->QuitRequested());
}

// The service throws for this row. The error has to be caught and logged, the list stays open, and
// saving stays switched on: the same loss of focus that was turned away after a successful restore
// must not log a refusal here.
TEST_F(BackupsWorld, ARefusedBackupChangesNothingAndPlayGoesOn) {
    Launch();
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "buttonSaveBackups"));
    Frames(2);
    ASSERT_TRUE(Driver().Click(kSaveBackupsWindowName, "Row1/buttonRestore"));
    Frame();
    ASSERT_TRUE(Driver().Click("TwoChoiceDialog", "buttonYes"));
    Frames(5);
    EXPECT_TRUE(backups.restored.empty());
    EXPECT_TRUE(Shown(kSaveBackupsWindowName));
    EXPECT_TRUE(Logged("The backup 20261224-080000 was not restored"));
    Persistence().OnApplicationFocus(false);
    EXPECT_FALSE(Logged("Not saved"));
}

}  // namespace
}  // namespace bm::ui
