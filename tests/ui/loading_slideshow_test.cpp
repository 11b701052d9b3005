/*
 * Checks the loading screen's pictures and the canvas scaling by plain calls, with no scene or
 * window. The slideshow is moved on by passing seconds to Update, and its random start comes from
 * a seeded generator, so runs repeat. The scaler gets screen sizes and densities directly and is
 * compared with factors worked out by hand.
 */
#include "engine/random.h"
#include "ui/canvas_scaler.h"
#include "ui/loading_slideshow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace bm::ui {
namespace {

TEST(LoadingSlideshow, BackgroundIsOneOfTheFivePictures) {
    Random random(7);
    std::set<std::string> seen;
    // 200 draws from five pictures make it practically certain that none is missed, and comparing
    // whole sets also rejects a sixth.
    for (int i = 0; i < 200; ++i) seen.insert(PickLoadingBackgroundPicture(random));
    EXPECT_EQ(seen, (std::set<std::string>{"LoadingImages/LoadingScreen1", "LoadingImages/LoadingScreen2",
                                           "LoadingImages/LoadingScreen3", "LoadingImages/LoadingScreen4",
                                           "LoadingImages/LoadingScreen5"}));
}

TEST(LoadingSlideshow, NextPictureSlidesInAfterTenSecondsWrappingAround) {
    Random random(3);
    LoadingSlideshow slideshow;
    slideshow.Start(3, random);
    const int first = slideshow.Current().picture;
    // The starting picture is random, so expectations are relative to it.
    EXPECT_EQ(slideshow.NextPictureIndex(), (first + 1) % 3);
    slideshow.Update(10.0);
    EXPECT_EQ(slideshow.Current().picture, first) << "exactly 10 seconds is not yet past 10";
    slideshow.Update(0.01);
    EXPECT_EQ(slideshow.Current().picture, (first + 1) % 3);
    EXPECT_FLOAT_EQ(slideshow.Current().offset, -1.0f);
    ASSERT_NE(slideshow.Leaving(), nullptr);
    EXPECT_EQ(slideshow.Leaving()->picture, first);
    // The picture slides from -1 to 0 at 1 per second: half a second leaves -0.5. The next 0.6 s
    // would overshoot to 0.1, so the offset is held at 0 and the leaving picture is dropped.
    slideshow.Update(0.5);
    EXPECT_FLOAT_EQ(slideshow.Current().offset, -0.5f);
    slideshow.Update(0.6);
    EXPECT_FLOAT_EQ(slideshow.Current().offset, 0.0f);
    EXPECT_EQ(slideshow.Leaving(), nullptr);
    // A round of 11 s passes the 10-second mark once. Two rounds take the three pictures from
    // first + 1 back to first.
    for (int i = 0; i < 2; ++i) {
        slideshow.Update(10.0);
        slideshow.Update(1.0);
    }
    EXPECT_EQ(slideshow.Current().picture, first) << "the index wraps to 0 after the last picture";

    LoadingSlideshow empty;
    // With no pictures there is no index to wrap, and a remainder by 0 would be undefined.
    empty.Start(0, random);
    EXPECT_NO_THROW(empty.Update(20.0));
}

TEST(CanvasScaler, TabletsScaleByDiagonalOverSixInches) {
    struct Case {
        float width;
        float height;
        float dpi;
        float factor;
    };
    const Case cases[] = {
        {1080.0f, 1920.0f, 400.0f, 1.0f},                         // 5.5-inch phone
        {1600.0f, 2560.0f, 300.0f, 3018.87f / 300.0f / 6.0f},     // 10-inch tablet
        {1000.0f, 1000.0f, 0.0f, 1.0f},                           // unknown density
        {2100.0f, 0.0f, 300.0f, 1.0f},                            // exactly 7 inches is no tablet
    };
    // For the tablet, 3018.87 px / 300 dpi is about 10.06 inches, and / 6 gives about 1.677. The
    // reference width grows from 800 to about 1342.
    for (const auto& c : cases) {
        CanvasScaler scaler({800.0f, 600.0f});
        scaler.ScaleForTablets(c.width, c.height, c.dpi);
        EXPECT_NEAR(scaler.GetScaleFactor(), c.factor, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(scaler.ReferenceResolution().x, 800.0f * c.factor, 0.5f);
        EXPECT_NEAR(scaler.GetScaleFactorY(), c.factor, 1e-3f);
    }
}

// The factor has to be applied to the original resolution, not to the current one, or repeated
// calls would pile up.
TEST(CanvasScaler, SmallerScreenAfterATabletReturnsToTheOriginal) {
    CanvasScaler scaler({800.0f, 600.0f});
    scaler.ScaleForTablets(1600.0f, 2560.0f, 300.0f);
    ASSERT_GT(scaler.GetScaleFactor(), 1.0f);
    scaler.ScaleForTablets(1080.0f, 1920.0f, 400.0f);
    EXPECT_FLOAT_EQ(scaler.GetScaleFactor(), 1.0f);
    EXPECT_EQ(scaler.ReferenceResolution(), (Vec2{800.0f, 600.0f}));
    EXPECT_EQ(scaler.OriginalReferenceResolution(), (Vec2{800.0f, 600.0f}));
    scaler.ScaleForTablets(1600.0f, 2560.0f, 300.0f);
    scaler.RevertToOriginal();
    EXPECT_FLOAT_EQ(scaler.GetScaleFactorY(), 1.0f);
}

}  // namespace
}  // namespace bm::ui
