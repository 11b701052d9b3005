/*
 * Checks the desktop settings: how stored numbers are read, limited, changed and passed on to a
 * running scene. Reading works on the store alone, while a settings object also holds the current
 * values, writes each change back and, once attached to a scene's services, applies it to the
 * device and the number formatting. The tests therefore compare three places that must agree: the
 * values held, the store and the attached scene. The last test covers window placement, which
 * shares the fullscreen switch with these settings.
 */
#include "cityview/desktop_settings.h"

#include "cityview/window_placement.h"
#include "engine/services.h"
#include "platform/device_info.h"
#include "platform/memory_save_store.h"
#include "support/translation_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bm {
namespace {

TEST(DesktopSettings, MissingKeysGiveTheDefaults) {
    // An empty store must give a complete set of values, so a first start needs nothing written
    // beforehand.
    MemorySettingsStore store;
    const DesktopSettingsValues values = DesktopSettings::Read(store);
    EXPECT_EQ(values.interfaceScalePercent, 100);
    EXPECT_FALSE(values.fullscreen);
    EXPECT_TRUE(values.vsync);
    EXPECT_EQ(values.frameCap, 60);
    EXPECT_TRUE(values.lowPowerWhenUnfocused);
    EXPECT_EQ(values.numberNotation, NumberNotation::Default);
    EXPECT_EQ(values.qualityLevel, 2);
}

// Stored values from an older game, a hand edit or another device are clamped, never refused.
TEST(DesktopSettings, StoredValuesOutOfRangeAreClamped) {
    // One row of the table: the key, the number put in the store, a reader that returns the
    // setting as an integer and the result expected. The readers turn the enum and the switch into
    // numbers so that a single loop can compare them all.
    struct Case {
        const char* key;
        std::int32_t stored;
        std::function<std::int32_t(const DesktopSettingsValues&)> read;
        std::int32_t expected;
    };
    const auto scale = [](const DesktopSettingsValues& v) { return v.interfaceScalePercent; };
    const auto cap = [](const DesktopSettingsValues& v) { return v.frameCap; };
    const auto notation = [](const DesktopSettingsValues& v) { return static_cast<std::int32_t>(v.numberNotation); };
    const auto quality = [](const DesktopSettingsValues& v) { return v.qualityLevel; };
    const auto vsync = [](const DesktopSettingsValues& v) { return v.vsync ? 1 : 0; };
    // The scale is held within 75 to 200, the notation within 0 to 2 and the quality within 0 to
    // 5. The frame cap moves up to the next step of 30, 60 or 120, so 45 becomes 60 and 61 becomes
    // 120; anything above gives 120, and zero or less means 0, no cap. Any number but 0 switches
    // vsync on.
    const Case cases[] = {
        {kInterfaceScaleKey, 10, scale, 75},
        {kInterfaceScaleKey, 500, scale, 200},
        {kInterfaceScaleKey, 130, scale, 130},
        {kInterfaceScaleKey, -5, scale, 75},
        {kFrameCapKey, 0, cap, 0},
        {kFrameCapKey, -30, cap, 0},
        {kFrameCapKey, 10, cap, 30},
        {kFrameCapKey, 45, cap, 60},
        {kFrameCapKey, 61, cap, 120},
        {kFrameCapKey, 1000, cap, 120},
        {kNumberNotationKey, 7, notation, 2},
        {kNumberNotationKey, -1, notation, 0},
        {kQualityLevelKey, 9, quality, 5},
        {kQualityLevelKey, -3, quality, 0},
        {kVsyncKey, 0, vsync, 0},
        {kVsyncKey, 5, vsync, 1},
    };
    for (const Case& c : cases) {
        // A new store for each row, so that no earlier key can influence the result.
        MemorySettingsStore store;
        store.SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(DesktopSettings::Read(store)), c.expected) << c.key << " = " << c.stored;
        // The named operations clamp the same way.
        DesktopSettings settings(store);
        // The key is made a string because comparing two char pointers would compare addresses.
        // The vsync rows match none of these lines and simply check the values the object read
        // when it was made.
        if (std::string(c.key) == kInterfaceScaleKey) settings.SetInterfaceScale(c.stored);
        if (std::string(c.key) == kFrameCapKey) settings.SetFrameCap(c.stored);
        if (std::string(c.key) == kQualityLevelKey) settings.SetQualityLevel(c.stored);
        if (std::string(c.key) == kNumberNotationKey) settings.SetNumberNotation(static_cast<NumberNotation>(c.stored));
        EXPECT_EQ(c.read(settings.Values()), c.expected) << c.key << " set to " << c.stored;
        // Reading the store again shows that the change was written, not just held in memory.
        EXPECT_EQ(c.read(DesktopSettings::Read(store)), c.expected) << c.key << " stored after " << c.stored;
    }
    // A number stored as text reads as missing.
    MemorySettingsStore text;
    text.SetString(kInterfaceScaleKey, "150");
    EXPECT_EQ(DesktopSettings::Read(text).interfaceScalePercent, 100);
}

TEST(DesktopSettings, OperationsStoreAndApplyToTheAttachedScene) {
    test::TranslationFixture fixture(test::UnitWordsTable(), "en-US");
    MemorySettingsStore store;
    DeviceInfo device;
    Services services;
    services.Register<DeviceInfo>(&device);
    services.Register<MathUtils>(fixture.math.get());
    // Stored before the settings object exists, so both values must come from reading and not from
    // a setter.
    store.SetInt(kQualityLevelKey, 4);
    store.SetInt(kNumberNotationKey, 1);
    DesktopSettings settings(store);
    settings.Attach(&services);
    // What was stored counts as soon as the scene is attached.
    EXPECT_EQ(device.qualityLevel, 4);
    EXPECT_EQ(fixture.math->FormatMoney(std::int64_t{2'500'000}), "$2.5M");

    settings.SetInterfaceScale(150);
    // The setting is a percentage and the device wants a factor: 150 becomes 1.5.
    EXPECT_FLOAT_EQ(device.interfaceScale, 1.5f);
    settings.SetNumberNotation(NumberNotation::Scientific);
    EXPECT_EQ(fixture.math->FormatMoney(std::int64_t{2'500'000}), "$2.50e6");
    settings.SetQualityLevel(0);
    EXPECT_EQ(device.qualityLevel, 0);
    settings.SetFullscreen(true);
    settings.SetVsync(false);
    settings.SetFrameCap(0);
    settings.SetLowPowerWhenUnfocused(false);
    EXPECT_EQ(store.GetInt(kWindowFullscreenKey), 1);
    // A cap of 0 means no waiting between frames, so the frame length is 0; dividing by the cap
    // would have no meaning here.
    EXPECT_DOUBLE_EQ(settings.FrameSeconds(), 0.0);

    const DesktopSettingsValues stored = DesktopSettings::Read(store);
    EXPECT_EQ(stored, settings.Values());
    EXPECT_EQ(stored.interfaceScalePercent, 150);
    EXPECT_TRUE(stored.fullscreen);
    EXPECT_FALSE(stored.vsync);
    EXPECT_FALSE(stored.lowPowerWhenUnfocused);
    EXPECT_EQ(stored.numberNotation, NumberNotation::Scientific);

    // Once detached, a change must no longer reach the scene: the device stays at 1.5 and does not
    // go to 0.75.
    settings.Attach(nullptr);
    settings.SetInterfaceScale(75);
    EXPECT_FLOAT_EQ(device.interfaceScale, 1.5f);
}

// Window placements stored before the keys moved under "desktop." still come back.
TEST(DesktopSettings, EarlierWindowKeysStillCount) {
    MemorySettingsStore store;
    store.SetInt("windowWidth", 1500);
    store.SetInt("windowHeight", 900);
    store.SetInt("windowFullscreen", 1);
    // The stored 1500 by 900 fits into the 2560 by 1400 given here, so the width comes back
    // unchanged.
    const WindowPlacement placement = LoadWindowPlacement(store, 2560, 1400);
    EXPECT_EQ(placement.width, 1500);
    EXPECT_TRUE(placement.fullscreen);
    EXPECT_TRUE(DesktopSettings::Read(store).fullscreen);
    // The earlier keys are still in the store at this point. The newly stored placement must win
    // over them, giving 1200 instead of 1500 and no fullscreen.
    StoreWindowPlacement(store, {0, 0, 1200, 800, false, false, false});
    EXPECT_FALSE(DesktopSettings::Read(store).fullscreen);
    EXPECT_EQ(LoadWindowPlacement(store, 2560, 1400).width, 1200);
}

}  // namespace
}  // namespace bm
