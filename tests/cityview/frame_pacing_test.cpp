/*
 * Checks, row by row, whether a picture is due for a given focus, kind of change and number of
 * seconds since the last one.
 */
#include "cityview/frame_pacing.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// A changed picture is drawn as soon as its kind of change allows; cars alone wait longest.
TEST(FramePacingTest, WhatChangedAndTheFocusDecideWhenAPictureIsDrawn) {
    const FramePacing pacing;
    // The rows sit on both sides of each limit: with focus, moving things wait at 0.1 s and are
    // drawn at 0.125 s; without it they wait at 2 s and are drawn at 4 s. No change is never due,
    // even after 10 s.
    const struct {
        bool focused;
        PictureChange change;
        double since;
        bool drawn;
    } cases[] = {
        {true, PictureChange::None, 10.0, false},     {false, PictureChange::None, 10.0, false},
        {true, PictureChange::Player, 0.0, true},     {false, PictureChange::Player, 1.5, false},
        {false, PictureChange::Player, 2.0, true},    {true, PictureChange::Still, 0.05, false},
        {true, PictureChange::Still, 0.07, true},     {true, PictureChange::Moving, 0.1, false},
        {true, PictureChange::Moving, 0.125, true},   {false, PictureChange::Still, 2.0, true},
        {false, PictureChange::Moving, 2.0, false},   {false, PictureChange::Moving, 4.0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawDue(pacing, c.focused, c.change, c.since), c.drawn)
            << c.focused << " " << static_cast<int>(c.change) << " " << c.since;
    }
}

}  // namespace
}  // namespace bm
