#include "cityview/window_placement.h"

#include "platform/memory_save_store.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

TEST(WindowPlacement, FirstWindowIsThreeQuartersOfTheDisplayWithinItsLimits) {
    struct Case {
        int usableWidth, usableHeight;
        int width, height;
    };
    const Case cases[] = {
        {2560, 1400, 1920, 1050},  // three quarters
        {1280, 720, 960, 540},     // three quarters is the minimum
        {1024, 600, 960, 540},     // at least the minimum
        {800, 600, 800, 540},      // but never larger than the display
        {3840, 2100, 2880, 1575},
    };
    for (const Case& c : cases) {
        const WindowPlacement placement = DefaultWindowPlacement(c.usableWidth, c.usableHeight);
        EXPECT_EQ(placement.width, c.width) << c.usableWidth;
        EXPECT_EQ(placement.height, c.height) << c.usableHeight;
        EXPECT_FALSE(placement.positioned);
    }
}

TEST(WindowPlacement, StoredPlacementComesBackAndFitsTheDisplay) {
    MemorySettingsStore settings;
    EXPECT_EQ(LoadWindowPlacement(settings, 2560, 1400).width, 1920);

    WindowPlacement moved{40, 30, 1500, 900, true, false, false};
    StoreWindowPlacement(settings, moved);
    WindowPlacement loaded = LoadWindowPlacement(settings, 2560, 1400);
    EXPECT_EQ(loaded.x, 40);
    EXPECT_EQ(loaded.y, 30);
    EXPECT_EQ(loaded.width, 1500);
    EXPECT_EQ(loaded.height, 900);
    EXPECT_TRUE(loaded.positioned);

    // Going full screen keeps the size the window had before, to come back to.
    WindowPlacement fullscreen = loaded;
    fullscreen.width = 2560;
    fullscreen.fullscreen = true;
    StoreWindowPlacement(settings, fullscreen);
    loaded = LoadWindowPlacement(settings, 2560, 1400);
    EXPECT_TRUE(loaded.fullscreen);
    EXPECT_FALSE(loaded.maximised);
    EXPECT_EQ(loaded.width, 1500);

    // On a smaller display the stored size is cut to it.
    loaded = LoadWindowPlacement(settings, 1280, 720);
    EXPECT_EQ(loaded.width, 1280);
    EXPECT_EQ(loaded.height, 720);
}

}  // namespace
}  // namespace bm
