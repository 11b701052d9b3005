// The settings window's desktop switches over a launched city, and what the credits tell about
// the program and its installation.
#include "ui/desktop_settings_section.h"
#include "cityview/desktop_settings.h"
#include "economy/math_utils.h"
#include "platform/installation_id.h"
#include "platform/runtime_info.h"
#include "ui/controls.h"
#include "ui/credits_window.h"
#include "ui/layout.h"
#include "ui/settings_window.h"

#include "first_launch_fixture.h"
#include "support/translation_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bm::ui {
namespace {

struct FakeRuntime final : RuntimeInfo {
    std::string SdlVersion() const override { return "2.26.5"; }
    std::string ImGuiVersion() const override { return "1.86"; }
    // An empty version is shown in the credits by the same sign as a library without any runtime
    // registered.
    std::string OpenGlVersion() const override { return ""; }
};

struct DesktopSectionTest : ::testing::Test, test::FirstLaunchWorld {
    // The city's services hold plain pointers to desktop and formats, which are members here and
    // die before the base class. The scene therefore has to go first.
    ~DesktopSectionTest() override { scene.reset(); }
    // Tests that need stored switches write them to settings before calling this, since the
    // desktop settings are created here.
    void Launch() {
        StoreCity();
        StoreMoney(2'500'000);
        CityScene& city = Create(Plots());
        city.GetServices().Register<DeviceInfo>(&device);
        city.GetServices().Register<MathUtils>(formats.math.get());
        desktop = std::make_unique<DesktopSettings>(settings);
        city.GetServices().Register<DesktopSettings>(desktop.get());
        // Attached only after the device and the number formats are registered, so that both can
        // be found through the services it is handed.
        desktop->Attach(&city.GetServices());
        // Set before the first frames run, so that the stored city and its money are loaded when
        // the scene starts.
        city.Persistence().loadOnStart = true;
        Frames(2);
    }
    void OpenSettings() {
        Interface().OpenSettingsWindow();
        Frames(2);
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Shown(kSettingsWindowName));
    }
    // The cast is unchecked, so the name must be that of a dropdown; toggles are fetched with
    // Switch.
    Dropdown& Choice(std::string_view name) { return static_cast<Dropdown&>(Driver().Get(kSettingsWindowName, name)); }
    // The credits' text with the placeholders the program fills (the fixture's texts are keys).
    std::string OpenCredits() {
        EXPECT_TRUE(Driver().Click(kSettingsWindowName, "buttonCredits"));
        // Replaces the text after the window has opened. The frames that follow fill the
        // placeholders, so reading at once would return them unfilled.
        static_cast<Text&>(Driver().Get(kCreditsWindowName, "text")).SetText("<var2>|<var3>|<var4>|<var6>");
        Frames(2);
        return Driver().ReadText(kCreditsWindowName, "text");
    }
    Toggle& Switch(std::string_view name) { return static_cast<Toggle&>(Driver().Get(kSettingsWindowName, name)); }

    test::TranslationFixture formats{test::UnitWordsTable(), "en-US"};
    std::unique_ptr<DesktopSettings> desktop;
};

TEST_F(DesktopSectionTest, ShowsTheStoredSwitchesClampedWithoutWritingThem) {
    // None of these values fits the lists as it stands: 130 lies 5 from 125 but 20 from 150, so
    // the entry for 125 is selected, and 500 falls back to the highest rate, 120.
    settings.SetInt(kInterfaceScaleKey, 130);
    settings.SetInt(kFrameCapKey, 500);
    settings.SetInt(kLowPowerKey, 0);
    Launch();
    OpenSettings();
    EXPECT_EQ(Choice("interfaceScaleDropdown").Value(), 4) << "130 % shows as the nearest choice, 125 %";
    EXPECT_EQ(Choice("interfaceScaleDropdown").options.at(4), "125%");
    EXPECT_EQ(Choice("frameCapDropdown").Value(), 2) << "beyond 120 is 120";
    EXPECT_FALSE(Switch("toggleLowPower").IsOn());
    // Neither this switch nor full screen was stored, so these two lines check the defaults.
    EXPECT_TRUE(Switch("toggleVsync").IsOn());
    EXPECT_FALSE(Switch("toggleFullscreen").IsOn());
    EXPECT_EQ(Choice("numberNotationDropdown").options.at(2), "NumberNotationScientific ($1.23e6)");
    EXPECT_EQ(settings.GetInt(kInterfaceScaleKey), 130) << "showing a value writes nothing";
    // Full screen switched with F11 shows in the open window.
    desktop->SetFullscreen(true);
    Frame();
    EXPECT_TRUE(Switch("toggleFullscreen").IsOn());
}

TEST_F(DesktopSectionTest, EveryChoiceIsStoredAndCountsAtOnce) {
    Launch();
    OpenSettings();
    const Vec2 canvasBefore = Interface().Canvas().Ui().size;
    // Entry 5 is 150 %, which reaches the device as the factor 1.5 before any frame has run.
    ASSERT_TRUE(Driver().SetValue(kSettingsWindowName, "interfaceScaleDropdown", 5));
    EXPECT_FLOAT_EQ(device.interfaceScale, 1.5f);
    Frame();
    const Vec2 canvasAfter = Interface().Canvas().Ui().size;
    // The canvas is measured in interface units, so a width of 1200 would shrink to 800 at 150 %.
    EXPECT_NEAR(canvasAfter.x, canvasBefore.x / 1.5f, 0.5f) << "larger elements: fewer units on the screen";
    // The open window fits the smaller area again instead of reaching past the screen's top.
    Node& window = *Driver().FindWindow(kSettingsWindowName);
    Frames(3);
    const Rect inContainer = LocalRect(window);
    // The window must lie within its parent at both ends; half a unit is allowed for rounding.
    EXPECT_LE(inContainer.y + inContainer.height, LocalRect(*window.Parent()).height + 0.5f);
    EXPECT_GE(inContainer.y, -0.5f);

    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "toggleVsync"));
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "toggleLowPower"));
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "toggleFullscreen"));
    // The last entry is stored as 0 and not as a rate, as the check of the stored values shows.
    ASSERT_TRUE(Driver().SetValue(kSettingsWindowName, "frameCapDropdown", 3));
    // Read just before the notation changes. No frame runs between the two readings, so the change
    // itself must have rewritten the counter.
    EXPECT_EQ(Money().Counter().Text(), "$2,500,000");
    ASSERT_TRUE(Driver().SetValue(kSettingsWindowName, "numberNotationDropdown", 1));
    EXPECT_EQ(Money().Counter().Text(), "$2.5M") << "the counter is written anew";

    // Read back from the store and not from the running object, which proves that each choice was
    // written and not merely applied.
    const DesktopSettingsValues stored = DesktopSettings::Read(settings);
    EXPECT_EQ(stored.interfaceScalePercent, 150);
    EXPECT_FALSE(stored.vsync);
    EXPECT_FALSE(stored.lowPowerWhenUnfocused);
    EXPECT_TRUE(stored.fullscreen);
    EXPECT_EQ(stored.frameCap, 0);
    EXPECT_EQ(stored.numberNotation, NumberNotation::Short);

    // The quality list goes through the same switches.
    ASSERT_TRUE(Driver().SetValue(kSettingsWindowName, "qualityDropdown", 0));
    Frames(3, 0.1);
    EXPECT_EQ(device.qualityLevel, 0);
    EXPECT_EQ(desktop->Values().qualityLevel, 0);
    // The fallback of -1 tells a key that was never written from a stored quality of 0.
    EXPECT_EQ(settings.GetInt(kQualityLevelKey, -1), 0);
}

TEST_F(DesktopSectionTest, CreditsNameTheProgramItsLibrariesAndAStableInstallation) {
    Launch();
    OpenSettings();
    // No runtime is registered yet, so the library names appear without versions.
    const std::string first = OpenCredits();
    EXPECT_NE(first.find("org.brightmill.Brightmill"), std::string::npos) << first;
    EXPECT_NE(first.find("SDL \xE2\x80\x94 \xC2\xB7 Dear ImGui \xE2\x80\x94 \xC2\xB7 OpenGL \xE2\x80\x94"),
              std::string::npos)
        << "without a window there are no libraries to name: " << first;
    EXPECT_NE(first.find("Linux"), std::string::npos);
    // The credits have been opened by now, so an id must already be in the store, and the text
    // must show that same one.
    const std::string id = settings.GetString(kInstallationIdSetting, "");
    EXPECT_TRUE(IsInstallationId(id)) << id;
    EXPECT_NE(first.find(id), std::string::npos);

    FakeRuntime runtime;
    City().GetServices().Register<RuntimeInfo>(&runtime);
    // Closes windows from the top until none is left to close. The frames after it let them slide
    // away, so the second look at the credits builds its text anew.
    while (Interface().Windows().CloseTopmostWindow()) {
    }
    Frames(20);
    OpenSettings();
    const std::string again = OpenCredits();
    EXPECT_NE(again.find("SDL 2.26.5 \xC2\xB7 Dear ImGui 1.86 \xC2\xB7 OpenGL \xE2\x80\x94"), std::string::npos)
        << again;
    EXPECT_NE(again.find(id), std::string::npos) << "the same id every time";
    // The runtime is a local of this test while the city lives until the fixture's destructor, so
    // the pointer must be taken out before the function returns.
    City().GetServices().Unregister<RuntimeInfo>(&runtime);
}

TEST(InstallationId, IsMadeOnceAndAStoredValueOfAnotherFormIsReplaced) {
    MemorySettingsStore store;
    const std::string made = EnsureInstallationId(store);
    EXPECT_TRUE(IsInstallationId(made)) << made;
    EXPECT_EQ(EnsureInstallationId(store), made);
    MemorySettingsStore other;
    // Ids are random and not derived from the machine, so two stores on the same machine get
    // different ones.
    EXPECT_NE(EnsureInstallationId(other), made);
    // A machine-id (32 hex digits) or anything else is never shown: a new random id replaces it.
    for (const char* stored : {"0123456789abcdef0123456789abcdef", "", "ZZZZZZZZ-ZZZZ-4ZZZ-8ZZZ-ZZZZZZZZZZZZ"}) {
        store.SetString(kInstallationIdSetting, stored);
        const std::string replaced = EnsureInstallationId(store);
        EXPECT_TRUE(IsInstallationId(replaced)) << stored;
        // The replacement is written back; otherwise each call would make another id.
        EXPECT_EQ(store.GetString(kInstallationIdSetting), replaced);
    }
}

}  // namespace
}  // namespace bm::ui
