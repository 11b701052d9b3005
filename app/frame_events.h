#pragma once

#include <SDL.h>

#include <cstddef>
#include <deque>

namespace bm::app {

// SDL's events, handed out so that each frame sees at most one press or release of a mouse
// button or finger, and no pointer movement after it: the game reads the pointer once a frame,
// so a press and its release in the same frame (a tap on a touchpad, a synthetic click) would
// otherwise never be seen as held, and a drag would start where it had already moved to.
// The rest of the queue waits for the next frames, in order.
class FrameEvents {
public:
    // Takes every event SDL has queued.
    void Poll();
    // The next event of this frame, or null when the frame has had its press or release (or
    // the queue is empty); starts the next frame's count when it returns null.
    const SDL_Event* Next();
    bool Pending() const { return !queue_.empty(); }

    // Whether an event presses or releases a mouse button or a finger.
    static bool IsPressOrRelease(const SDL_Event& event);
    // Any event of the pointer or a finger (presses, releases, motion, wheel).
    static bool IsPointer(const SDL_Event& event);

private:
    std::deque<SDL_Event> queue_;
    SDL_Event current_{};
    bool pressSeen_ = false;
};

}  // namespace bm::app
