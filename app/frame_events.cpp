/*
 * Moves SDL's events into a queue of its own and deals them out frame by frame, with pressSeen_
 * carrying the limit between calls of Next.
 */
#include "app/frame_events.h"

namespace bm::app {

void FrameEvents::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) queue_.push_back(event);
}

bool FrameEvents::IsPointer(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERMOTION:
            return true;
        default:
            return IsPressOrRelease(event);
    }
}

bool FrameEvents::IsPressOrRelease(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            return true;
        default:
            return false;
    }
}

const SDL_Event* FrameEvents::Next() {
    // Press, release, motion take three frames: each null return clears pressSeen_. Other events,
    // such as keys, still pass after a press.
    if (queue_.empty() || (pressSeen_ && IsPointer(queue_.front()))) {
        pressSeen_ = false;
        return nullptr;
    }
    // Copied before the pop, so the returned pointer stays valid until the next call.
    current_ = queue_.front();
    queue_.pop_front();
    if (IsPressOrRelease(current_)) pressSeen_ = true;
    return &current_;
}

}  // namespace bm::app
