// The stand-in hooks the persistence owner uses until the city view registers its own.
#include "platform/advertising.h"
#include "platform/memory_analytics.h"
#include "saving/persistence_hooks.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"
#include "saving/save_load_manager.h"
#include "cityview/city_view_manager.h"
#include "ui/city_interface.h"
#include "ui/critical_error_behavior.h"
#include "ui/ui_driver.h"
#include "ui/window_manager.h"

#include "support/launch_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// Returns each key as its own translation and plain digits for numbers, so the interface can run
// without language tables.
class KeyTexts final : public ui::TextSource {
public:
    std::string Translate(std::string_view key) const override { return std::string(key); }
    std::string FormatMoney(std::int64_t amount, bool) const override { return std::to_string(amount); }
    std::string FormatNumber(std::int64_t number) const override { return std::to_string(number); }
    bool RightToLeft() const override { return false; }
};

// A city launched without registered hooks, optionally with the window manager in place.
struct DefaultHooksWorld : test::LaunchWorld {
    // The container and overlay nodes are made first because the window manager's options refer to
    // them. The manager is built before StartPending, so that a load failing during the start
    // already finds somewhere to show its error.
    void LaunchWithoutHooks(bool withWindows) {
        Create(test::PlotRow(1));
        if (withWindows) {
            container = &City().CreateNode("windowContainer");
            overlay = &City().CreateNode("overlay");
            windows = std::make_unique<ui::WindowManager>(
                City(), ui::WindowManager::Options{*container, *overlay, texts, nullptr, analytics, advertising, nullptr});
        }
        Persistence().loadOnStart = true;
        City().StartPending();
        City().StartPending();
    }
    // A derived class's members are destroyed before those of its base. Left to that order, texts,
    // analytics and advertising would be gone while the inherited scene was still alive. The
    // manager goes first because it was built on the city and its nodes.
    ~DefaultHooksWorld() {
        windows.reset();
        scene.reset();
    }

    KeyTexts texts;
    MemoryAnalytics analytics;
    NoAdvertising advertising;
    Node* container = nullptr;
    Node* overlay = nullptr;
    std::unique_ptr<ui::WindowManager> windows;
};

TEST(DefaultHooksTest, AFailedLoadOpensTheCriticalErrorPanelWithMessageAndStackTrace) {
    DefaultHooksWorld world;
    // The Base64 wrapping is valid, but the text inside has a word where a level belongs and stray
    // characters after the brace. The failure therefore comes from decoding the record.
    world.StoreText(kBuildingPropertiesKey, StringExtensions::ToBase64("{\"level\":\"high\"}breakJson"));
    world.LaunchWithoutHooks(true);
    ASSERT_TRUE(world.Persistence().LoadFailed());
    // The panel is looked for under the overlay, not in the container that holds ordinary windows.
    auto* panel = world.overlay->GetBehaviorInDescendants<ui::CriticalErrorBehavior>();
    ASSERT_NE(panel, nullptr);
    // The panel must show the same text that the persistence owner reports as its failure, so the
    // two cannot drift apart.
    EXPECT_EQ(panel->ShownText(), *world.Persistence().LoadFailure());
    EXPECT_NE(panel->exception.message.find("RecordDecodeException"), std::string::npos) << panel->exception.message;
    EXPECT_EQ(world.Persistence().FallbackHooks().MenuReloads(), 1);
}

TEST(DefaultHooksTest, WithoutTemplatesTheLaunchLogsWhatItWouldOpen) {
    DefaultHooksWorld world;
    world.StoreLastSaveSecondsAgo(86'400);
    // The reward window opens for real in this test, so the wheel's sector data is taken from the
    // source assets. The dereference relies on that asset being found.
    world.assets.SetOverride("Scenes/WheelSectors", *AssetStore(BRIGHTMILL_SOURCE_ASSETS).ReadText("Scenes/WheelSectors"));
    world.LaunchWithoutHooks(false);
    world.Run(0.5);
    EXPECT_TRUE(world.Logged("Welcome page opened: WelcomeScreen1"));
    // The daily reward window has its template: the wheel opens for real.
    EXPECT_NE(ui::UiDriver(world.Hub().Interface().Canvas()).FindWindow("DailyRewardWindow"), nullptr);
    EXPECT_TRUE(world.Logged("Main menu rebuilt"));

    // Every city has its window manager, so the restart question is a real one-button dialog.
    world.Persistence().ResetProgress();
    // The dialog needs time to appear after ResetProgress, and the click would find no window
    // without this run.
    world.Run(1.5);
    ui::UiDriver(world.Hub().Interface().Canvas()).Click("TwoChoiceDialog", "buttonUniversal");
    // Pressing the only button leads to a quit request on the fallback hooks. By then the save
    // store must be empty, so the next start begins afresh.
    EXPECT_TRUE(world.Persistence().FallbackHooks().QuitRequested());
    EXPECT_TRUE(world.saveStore.All().empty());
}

TEST(DefaultHooksTest, TheDailyRewardGoesToTheWindowManagerEvenWithAWindowOpen) {
    DefaultHooksWorld world;
    world.StoreLastSaveSecondsAgo(86'400);
    world.LaunchWithoutHooks(true);
    // Fills the container with a child, as an open window would, to check that the reward is not
    // held back by it.
    world.container->CreateChild("SomeOpenWindow");
    world.Run(0.5);
    // No template is registered for it yet: the opening still logs its analytics event.
    const auto& events = world.analytics.events;
    // The event lands in the analytics object given to this window manager, so finding it shows
    // that the request arrived there.
    EXPECT_NE(std::find(events.begin(), events.end(), "opened_daily_reward_window"), events.end());
}

}  // namespace
}  // namespace bm
