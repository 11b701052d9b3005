#pragma once

#include "app/game_window.h"
#include "platform/input.h"

union SDL_Event;

namespace bm::app {

// Turns SDL's events into the game's InputState: pixels of the drawable with the origin at
// the bottom-left, wheel notches, held and pressed keys, and fingers with their phases.
class InputMapper {
public:
    // Call before polling the frame's events.
    void BeginFrame(const WindowSize& size);
    void Process(const SDL_Event& event, bool interfaceWantsKeyboard);
    // Call after polling: fills in the phases of fingers that did not move.
    InputState& State() { return state_; }
    // Call after the scene used the frame's input.
    void EndFrame();

private:
    Vec2 ToPixels(float windowX, float windowY) const;
    InputState state_;
    WindowSize size_;
};

}  // namespace bm::app
