#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"
#include "ui/controls.h"
#include "ui/widget.h"
#include "ui/window_environment.h"

#include <functional>
#include <string>

namespace bm::ui {

// The timed message strip at the bottom of the screen. One instance lives as long as the city
// and is reused for every message; a new message simply replaces the one shown.
// Elements by name: "textTitle", "textDescription" (and "button" for the strip with a button).
class PlayerMessage : public Behavior {
public:
    explicit PlayerMessage(const WindowEnvironment& environment) : environment_(environment) {}

    void Start() override;
    void Update(double deltaSeconds) override;

    void OpenWindow(const std::string& title, const std::string& description, float seconds = 3.0f);
    void CloseWindow();
    // Switches both texts off and on, so that their glyphs are built again.
    void ReRenderText();

    Text* textTitle = nullptr;
    Text* textDescription = nullptr;
    float secondsInForeground = 3.0f;
    Vec2 targetPos;
    Vec2 originalPos;
    Vec2 foregroundPosition;
    float animationTimePassed = 0.0f;
    float secondsInForegroundPassed = 0.0f;

protected:
    virtual void BindWidgets();
    // The creation step; runs at the start or at the first opening, whichever comes first.
    void EnsureCreated();
    const WindowEnvironment& Environment() const { return environment_; }

private:
    WindowEnvironment environment_;
    bool created_ = false;
};

class PlayerMessageWithButton final : public PlayerMessage {
public:
    explicit PlayerMessageWithButton(const WindowEnvironment& environment) : PlayerMessage(environment) {}

    using PlayerMessage::OpenWindow;
    // The plain opening, then the button runs buttonAction (in place of any earlier one),
    // carries buttonText and is usable as buttonInteractable says.
    void OpenWindow(const std::string& title, const std::string& description, const std::string& buttonText,
                    std::function<void()> buttonAction, float seconds, bool buttonInteractable = true);

    Button* button = nullptr;

protected:
    void BindWidgets() override;
};

}  // namespace bm::ui
