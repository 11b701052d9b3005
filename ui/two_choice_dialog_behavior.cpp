/*
 * Slides a question dialog in from below the screen, fits its height to the text and slides it out
 * again when it is closed. Start fixes the two ends of the slide, and Update moves the dialog
 * between them each frame. CloseWindow only sets new ends, and Update removes the dialog once it
 * arrives below the screen; without window animations it goes at once. The camera is locked in
 * Start and released on removal.
 */
#include "ui/two_choice_dialog_behavior.h"

#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "ui/layout.h"
#include "ui/slide.h"
#include "ui/text_metrics.h"

#include <exception>

namespace bm::ui {

namespace {

constexpr float kContentMargin = 65.0f;

}  // namespace

void TwoChoiceDialogBehavior::BindWidgets() {
    // Methods that touch the controls call this first, since the dialog can be filled before Start
    // has run. The search happens once: pointers set beforehand are kept, and what is not found
    // stays null, hence the null checks elsewhere.
    if (bound_) return;
    bound_ = true;
    const Node& dialog = GetNode();
    if (buttonYes == nullptr) buttonYes = FindWidget<Button>(dialog, "buttonYes");
    if (buttonNo == nullptr) buttonNo = FindWidget<Button>(dialog, "buttonNo");
    if (buttonUniversal == nullptr) buttonUniversal = FindWidget<Button>(dialog, "buttonUniversal");
    if (textTitle == nullptr) textTitle = FindWidget<Text>(dialog, "textTitle");
    if (textQuestion == nullptr) textQuestion = FindWidget<Text>(dialog, "textQuestion");
}

void TwoChoiceDialogBehavior::Start() {
    BindWidgets();
    Node& dialog = GetNode();
    environment_.SetCameraLocked(true);
    adaptedSize = false;
    // The laid-out position is the resting place, so it must be read before the dialog is moved
    // out of sight. Without animations both ends are equal and the first Update has nothing to
    // slide.
    targetPos = PivotPosition(dialog);
    if (!WindowAnimationsDisabled(GetScene())) SetPivotPosition(dialog, {targetPos.x, kWindowHiddenHeight});
    originalPos = PivotPosition(dialog);
    // Closed before it came up (in the frame it was opened): it goes now.
    if (closeBeforeStart_) CloseWindow();
}

void TwoChoiceDialogBehavior::Update(double deltaSeconds) {
    // Done in the first Update, so text filled in before then is part of the measured height.
    if (!adaptedSize && !adaptSizeManually) AdaptWindowSize();
    Node& dialog = GetNode();
    const Vec2 position = PivotPosition(dialog);
    // Within one unit counts as arrived. Resetting the time lets a later closing slide start from
    // zero, and a target below zero means that the arrival ends a closing slide.
    if (Within(position, targetPos, 1.0f)) {
        animationTimePassed = 0.0f;
        if (targetPos.y < 0.0f) Remove();
        return;
    }
    SetPivotPosition(dialog, SlideBetween(originalPos, targetPos, animationTimePassed, kWindowSlideSpeed));
    animationTimePassed += static_cast<float>(deltaSeconds);
}

void TwoChoiceDialogBehavior::FillUserInterface(const std::string& title, const std::string& question,
                                                const std::string& buttonYesText, const std::string& buttonNoText) {
    BindWidgets();
    if (textTitle != nullptr) textTitle->SetText(title);
    if (textQuestion != nullptr) textQuestion->SetText(question);
    if (buttonYes != nullptr) SetTextButton(*buttonYes, buttonYesText);
    if (buttonNo != nullptr) SetTextButton(*buttonNo, buttonNoText);
    // In one-button mode this button stands in for the yes button, so it gets the same caption.
    if (buttonUniversal != nullptr) SetTextButton(*buttonUniversal, buttonYesText);
}

void TwoChoiceDialogBehavior::SetOnClickButton(Button& button, std::function<void()> action) {
    button.RemoveAllListeners();
    button.AddListener(std::move(action));
}

void TwoChoiceDialogBehavior::SetTextButton(Button& button, const std::string& text) {
    if (Text* caption = button.Caption()) caption->SetText(text);
}

void TwoChoiceDialogBehavior::SetOnlyOneButtonActive() {
    BindWidgets();
    if (buttonYes != nullptr) buttonYes->GetNode().SetActive(false);
    if (buttonNo != nullptr) buttonNo->GetNode().SetActive(false);
    if (buttonUniversal != nullptr) buttonUniversal->GetNode().SetActive(true);
}

void TwoChoiceDialogBehavior::AdaptWindowSize() {
    BindWidgets();
    Node& dialog = GetNode();
    try {
        const auto* scroll = dialog.GetBehaviorInDescendants<ScrollView>();
        if (scroll == nullptr || scroll->content == nullptr) {
            throw GameError(
                "Could not find content rect, neither alone nor as child of scrollRect. Disable adaptWindowSize!");
        }
        Node& content = *scroll->content;
        if (textQuestion != nullptr) {
            // The height is added to what the content already has: 40 with a question of 120
            // becomes 160. A second run would add it again, which adaptedSize prevents in Update.
            SetSizeWithCurrentAnchors(content, Axis::Vertical,
                                      Height(content) + PreferredHeight(*textQuestion, environment_.measurer));
        }
        const float contentHeight = Height(content);
        // The dialog only ever shrinks. At a height of 500, content of 300 is under 435 and gives
        // 365, while content of 450 leaves it at 500.
        if (contentHeight < Height(dialog) - kContentMargin) {
            SetSizeWithCurrentAnchors(dialog, Axis::Vertical, contentHeight + kContentMargin);
        }
    } catch (const std::exception& error) {
        GetScene().GetLog().Error(error);
    }
    // Set after a failure too, so a dialog without a scroll view logs one error instead of one per
    // frame.
    adaptedSize = true;
}

void TwoChoiceDialogBehavior::CloseWindow() {
    if (cannotCancel) return;
    if (!Started()) closeBeforeStart_ = true;
    Node& dialog = GetNode();
    const Vec2 position = PivotPosition(dialog);
    // Starts from the present position, so closing during the opening slide turns around without a
    // jump.
    targetPos = {position.x, kWindowHiddenHeight};
    originalPos = position;
    if (WindowAnimationsDisabled(GetScene())) Remove();
}

bool TwoChoiceDialogBehavior::IsClosing() const {
    return GetNode().IsDestroyed() || targetPos.y <= kWindowHiddenHeight;
}

void TwoChoiceDialogBehavior::Remove() {
    GetNode().Destroy();
    environment_.SetCameraLocked(false);
}

}  // namespace bm::ui
