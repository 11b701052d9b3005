#pragma once

namespace bm {

// What changed in the picture since the one on screen, by who changed it.
enum class PictureChange {
    None,
    Moving,  // only what moves by itself (cars)
    Still,   // the still city or the interface, by itself (a slide, the counter, a pulsing plot)
    Player,  // the player did something (input, a moving camera, an open editor), or a first frame
};

// How often the program draws, by what changed and whether its window has the focus. Game
// time runs at wall time whatever is drawn; these only decide which changed pictures are shown.
struct FramePacing {
    // With focus, a picture that changed by itself is shown at most this often...
    double ambientSeconds = 1.0 / 15.0;
    // ...and one where only the cars moved at most this often.
    double movingSeconds = 1.0 / 8.0;
    // Without focus (a window left open beside others for hours), a changed picture is shown
    // at most this often: the counter then moves in steps of two seconds' earnings.
    double unfocusedSeconds = 2.0;
    // ...and one where only the cars moved at most this often.
    double unfocusedMovingSeconds = 4.0;
};

// Whether a frame with this change, secondsSinceDrawn after the last picture shown, is drawn.
constexpr bool DrawDue(const FramePacing& pacing, bool focused, PictureChange change, double secondsSinceDrawn) {
    switch (change) {
        case PictureChange::None:
            return false;
        case PictureChange::Moving:
            return secondsSinceDrawn >= (focused ? pacing.movingSeconds : pacing.unfocusedMovingSeconds);
        case PictureChange::Still:
            return secondsSinceDrawn >= (focused ? pacing.ambientSeconds : pacing.unfocusedSeconds);
        case PictureChange::Player:
            return focused || secondsSinceDrawn >= pacing.unfocusedSeconds;
    }
    return false;
}

}  // namespace bm
