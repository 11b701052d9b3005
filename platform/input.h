#pragma once

#include "engine/math_types.h"

#include <cstdint>
#include <vector>

namespace bm {

// Keys the city reacts to; the desktop program maps its keyboard onto these.
enum class InputKey : std::uint8_t {
    W, A, S, D, T, H, Escape, Enter, F11, Z,
    // The number row's 0 to 9, in order.
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    // The arrow keys and Space (the developer's test car and street switch).
    Up, Down, Left, Right, Space,
    Count
};

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct TouchPoint {
    std::int64_t fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom-left like the mouse position
    TouchPhase phase = TouchPhase::Began;
};

// What the player did with pointer, keys and fingers during one frame. The desktop program
// fills it before each scene frame; game code only reads it. Screen positions are pixels of
// the drawable with the origin at the bottom-left corner, y up.
struct InputState {
    Vec2 screenSize{1.0f, 1.0f};
    bool touchSupported = false;  // the device reports a touch screen

    Vec2 mousePosition;
    bool mouseHeld[3] = {false, false, false};       // left, right, middle
    bool mouseWentDown[3] = {false, false, false};   // pressed this frame
    bool mouseWentUp[3] = {false, false, false};     // released this frame
    float scrollDelta = 0.0f;                         // wheel steps this frame, positive away from the player

    bool keyHeld[static_cast<int>(InputKey::Count)] = {};
    bool keyWentDown[static_cast<int>(InputKey::Count)] = {};

    std::vector<TouchPoint> touches;
    // The pointer or any finger is over an interface element (the interface takes the input).
    bool pointerOverInterface = false;

    bool KeyHeld(InputKey key) const { return keyHeld[static_cast<int>(key)]; }
    bool KeyWentDown(InputKey key) const { return keyWentDown[static_cast<int>(key)]; }

    // Forgets the one-frame events (presses, wheel) once a frame has used them.
    void EndFrame() {
        for (bool& down : mouseWentDown) down = false;
        for (bool& up : mouseWentUp) up = false;
        for (bool& down : keyWentDown) down = false;
        scrollDelta = 0.0f;
    }
};

}  // namespace bm
