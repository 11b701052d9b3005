/*
 * Folds SDL events into one InputState that lasts across frames. BeginFrame stores the window size
 * and ages the touches, Process applies each polled event, and EndFrame passes on to InputState
 * once the input has been used. Mouse and finger positions both become drawable pixels computed
 * from the stored size, so BeginFrame has to come first. Keys and buttons are reduced to array
 * indices, with -1 for those that are not tracked.
 */
#include "app/input_mapper.h"

#include <SDL.h>

#include <algorithm>

namespace bm::app {
namespace {

// Main and keypad Enter share one slot. Process must test for -1 before it indexes the key arrays.
int KeyIndex(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W:
            return static_cast<int>(InputKey::W);
        case SDL_SCANCODE_A:
            return static_cast<int>(InputKey::A);
        case SDL_SCANCODE_S:
            return static_cast<int>(InputKey::S);
        case SDL_SCANCODE_D:
            return static_cast<int>(InputKey::D);
        case SDL_SCANCODE_T:
            return static_cast<int>(InputKey::T);
        case SDL_SCANCODE_H:
            return static_cast<int>(InputKey::H);
        case SDL_SCANCODE_ESCAPE:
            return static_cast<int>(InputKey::Escape);
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return static_cast<int>(InputKey::Enter);
        case SDL_SCANCODE_F11:
            return static_cast<int>(InputKey::F11);
        case SDL_SCANCODE_Z:
            return static_cast<int>(InputKey::Z);
        case SDL_SCANCODE_UP:
            return static_cast<int>(InputKey::Up);
        case SDL_SCANCODE_DOWN:
            return static_cast<int>(InputKey::Down);
        case SDL_SCANCODE_LEFT:
            return static_cast<int>(InputKey::Left);
        case SDL_SCANCODE_RIGHT:
            return static_cast<int>(InputKey::Right);
        case SDL_SCANCODE_SPACE:
            return static_cast<int>(InputKey::Space);
        case SDL_SCANCODE_0:
            return static_cast<int>(InputKey::Digit0);
        default:
            // The number row runs 1 to 9, then 0.
            if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
                // Works only while Digit1 to Digit9 are consecutive in InputKey: the 4 key lies 3
                // past SDL_SCANCODE_1 and gives Digit1 + 3.
                return static_cast<int>(InputKey::Digit1) + (code - SDL_SCANCODE_1);
            }
            return -1;
    }
}

int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

Vec2 InputMapper::ToPixels(float windowX, float windowY) const {
    // SDL counts window units from the top, so y is scaled and then flipped: with a scale of 2 and
    // 1440 pixels of height, (100, 50) becomes (200, 1340).
    const float scale = size_.PixelScale();
    return {windowX * scale, static_cast<float>(size_.pixelHeight) - windowY * scale};
}

void InputMapper::BeginFrame(const WindowSize& size) {
    size_ = size;
    state_.screenSize = {static_cast<float>(size.pixelWidth), static_cast<float>(size.pixelHeight)};
    state_.touchSupported = SDL_GetNumTouchDevices() > 0;
    // A finger that lifted last frame is gone; the others have not moved until told.
    std::erase_if(state_.touches, [](const TouchPoint& touch) { return touch.phase == TouchPhase::Ended; });
    // Must follow the erase above, or an ended finger would turn Stationary and stay in the list.
    for (auto& touch : state_.touches) touch.phase = TouchPhase::Stationary;
}

void InputMapper::Process(const SDL_Event& event, bool interfaceWantsKeyboard) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; dropping them keeps a finger from being
            // counted twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            state_.mousePosition = ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const int index = ButtonIndex(event.button.button);
            if (index < 0) break;
            state_.mousePosition = ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The flags are raised only when mouseHeld really changes, so a repeated down event
            // gives no second press. A click that starts and ends within one frame still raises
            // both.
            if (down && !state_.mouseHeld[index]) state_.mouseWentDown[index] = true;
            if (!down && state_.mouseHeld[index]) state_.mouseWentUp[index] = true;
            state_.mouseHeld[index] = down;
            break;
        }
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            state_.scrollDelta += event.wheel.preciseY;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int index = KeyIndex(event.key.keysym.scancode);
            if (index < 0) break;
            const bool down = event.type == SDL_KEYDOWN;
            // Only presses are withheld during typing. Releases still pass, so a key held from
            // before does not stay stuck.
            if (down && interfaceWantsKeyboard) break;
            if (down && event.key.repeat == 0) state_.keyWentDown[index] = true;
            state_.keyHeld[index] = down;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates run from 0 to 1 from the top-left, so no PixelScale is needed: y
            // 0.25 on 1000 pixels gives 750.
            const Vec2 at{event.tfinger.x * static_cast<float>(size_.pixelWidth),
                          (1.0f - event.tfinger.y) * static_cast<float>(size_.pixelHeight)};
            const auto id = static_cast<std::int64_t>(event.tfinger.fingerId);
            auto it = std::find_if(state_.touches.begin(), state_.touches.end(),
                                   [id](const TouchPoint& touch) { return touch.fingerId == id; });
            // A known id that goes down again restarts its entry. Motion or release of an unknown
            // finger is ignored.
            if (event.type == SDL_FINGERDOWN) {
                if (it == state_.touches.end()) {
                    state_.touches.push_back({id, at, TouchPhase::Began});
                } else {
                    *it = {id, at, TouchPhase::Began};
                }
            } else if (it != state_.touches.end()) {
                it->position = at;
                if (event.type == SDL_FINGERUP) {
                    it->phase = TouchPhase::Ended;
                } else if (it->phase != TouchPhase::Began) {
                    // A finger that began this frame keeps Began while it moves, so its start is
                    // not hidden.
                    it->phase = TouchPhase::Moved;
                }
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window had focus never reach us.
                for (bool& held : state_.keyHeld) held = false;
                // This raises no mouseWentUp; InterfacePresenter still notices the release because
                // it compares mouseHeld between frames.
                for (bool& held : state_.mouseHeld) held = false;
            }
            break;
        default:
            break;
    }
}

void InputMapper::EndFrame() {
    state_.EndFrame();
}

}  // namespace bm::app
