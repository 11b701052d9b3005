#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"
#include "ui/controls.h"
#include "ui/lifetime.h"
#include "ui/widget.h"
#include "ui/window_environment.h"

#include <functional>
#include <string>

namespace bm::ui {

// The modal question with two answers (or one, in one-button mode). It never closes itself
// when a button is pressed: each bound action decides whether to call CloseWindow.
// Elements by name: "textTitle", "textQuestion", "buttonYes", "buttonNo", "buttonUniversal",
// and a scroll view whose content holds the question.
class TwoChoiceDialogBehavior : public Behavior {
public:
    explicit TwoChoiceDialogBehavior(const WindowEnvironment& environment) : environment_(environment) {}

    void Start() override;
    void Update(double deltaSeconds) override;
    void OnDestroy() override { lifetime_.End(); }

    void BindWidgets();
    void FillUserInterface(const std::string& title, const std::string& question, const std::string& buttonYesText,
                           const std::string& buttonNoText);
    // Replaces every action bound to the button with this one.
    static void SetOnClickButton(Button& button, std::function<void()> action);
    static void SetTextButton(Button& button, const std::string& text);
    void SetOnlyOneButtonActive();
    void SetNotCancelable() { cannotCancel = true; }
    // Grows the content by the question's height, then shrinks the dialog to content + 65.
    void AdaptWindowSize();
    // Ignored while cannotCancel is set.
    void CloseWindow();
    // The closing slide has begun (the dialog still shows until it ends).
    bool IsClosing() const;
    BehaviorHandle<TwoChoiceDialogBehavior> Handle() { return {this, lifetime_.Token()}; }

    Button* buttonYes = nullptr;
    Button* buttonNo = nullptr;
    Button* buttonUniversal = nullptr;
    Text* textTitle = nullptr;
    Text* textQuestion = nullptr;
    bool adaptSizeManually = false;
    Vec2 targetPos;
    Vec2 originalPos;
    float animationTimePassed = 0.0f;
    bool cannotCancel = false;
    bool adaptedSize = false;

private:
    void Remove();

    WindowEnvironment environment_;
    bool bound_ = false;
    bool closeBeforeStart_ = false;
    Lifetime lifetime_;
};

using DialogHandle = BehaviorHandle<TwoChoiceDialogBehavior>;

}  // namespace bm::ui
