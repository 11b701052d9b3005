#pragma once

#include "engine/math_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bm::app {

class CityView;

// A script of synthetic SDL events for tests of the real program (--events FILE): the events
// go into SDL's own queue, so they take exactly the path of the player's mouse and keys.
// One step a line, "SECONDS VERB ARGUMENTS", seconds counted from when the city shows:
//   click TARGET     press and release in the same instant (a 0 ms click)
//   press TARGET     the left button goes down over the target
//   move DX DY       the pointer moves by DX, DY window pixels from the last press
//   release          the left button comes up where the pointer is
//   key NAME         a key goes down and up (SDL's key names: Escape, Return, F11, H ...)
//   wheel N          the wheel turns N notches (negative: toward the player)
//   print [PATH...]  prints "events T: windows=[A, B] menu=open|closed camera=X,Z counter=X,Y,W,H"
//                    and " PATH=X,Y,W,H" for each WINDOW/WIDGET named (pixels from the top left)
// TARGET is "plot:NAME" (its building) or "WINDOW/WIDGET" (as the test driver names them).
// Blank lines and lines starting with # are skipped.
class SyntheticEvents {
public:
    struct Step {
        double at = 0.0;
        std::string verb;
        std::string argument;
        Vec2 move;
    };

    // Reads the script; false with a message in error when a line cannot be read.
    bool Load(const std::string& path, std::string& error);
    // Before the frame's events are polled: pushes every step that is due.
    void Frame(double secondsSinceCity, const CityView& city, Vec2 pixelSize, float pixelScale, float pixelsPerUnit,
               std::uint32_t windowId);
    bool Done() const { return next_ >= steps_.size(); }
    // The money counter's rectangle as drawn, for print.
    std::function<Rect()> counterRect;

private:
    void Run(const Step& step, const CityView& city, Vec2 pixelSize, float pixelScale, float pixelsPerUnit,
             std::uint32_t windowId, double now);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    Vec2 pressAt_;   // window coordinates (points, y down)
    Vec2 pointer_;
};

}  // namespace bm::app
