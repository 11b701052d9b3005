#include "ui/player_message.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "ui/layout.h"
#include "ui/slide.h"

namespace bm::ui {

namespace {

void Rebuild(Text* text) {
    if (text == nullptr) return;
    Node& node = text->GetNode();
    const bool shown = node.IsActiveSelf();
    node.SetActive(false);
    node.SetActive(shown);
    text->Invalidate();
}

}  // namespace

void PlayerMessage::BindWidgets() {
    const Node& strip = GetNode();
    if (textTitle == nullptr) textTitle = FindWidget<Text>(strip, "textTitle");
    if (textDescription == nullptr) textDescription = FindWidget<Text>(strip, "textDescription");
}

void PlayerMessage::EnsureCreated() {
    if (created_) return;
    created_ = true;
    BindWidgets();
    Node& strip = GetNode();
    foregroundPosition = PivotPosition(strip);
    SetPivotPosition(strip, {foregroundPosition.x, kMessageHiddenHeight});
    originalPos = PivotPosition(strip);
    targetPos = originalPos;
    GetScene().GetScheduler().Repeat(&strip, 1.0, 1.0, [this] { ReRenderText(); });
}

void PlayerMessage::Start() {
    EnsureCreated();
}

void PlayerMessage::Update(double deltaSeconds) {
    EnsureCreated();
    const auto delta = static_cast<float>(deltaSeconds);
    secondsInForegroundPassed += delta;
    if (secondsInForegroundPassed >= secondsInForeground) CloseWindow();
    Node& strip = GetNode();
    if (Within(PivotPosition(strip), targetPos, 1.0f)) return;
    SetPivotPosition(strip, SlideBetween(originalPos, targetPos, animationTimePassed, kMessageSlideSpeed));
    animationTimePassed += delta;
}

void PlayerMessage::OpenWindow(const std::string& title, const std::string& description, float seconds) {
    EnsureCreated();
    if (textTitle != nullptr) textTitle->SetText(title);
    if (textDescription != nullptr) textDescription->SetText(description);
    secondsInForeground = seconds;
    Node& strip = GetNode();
    targetPos = foregroundPosition;
    originalPos = PivotPosition(strip);
    // The strip shows at once; only leaving is animated.
    SetPivotPosition(strip, targetPos);
    animationTimePassed = 0.0f;
    secondsInForegroundPassed = 0.0f;
}

void PlayerMessage::CloseWindow() {
    EnsureCreated();
    Node& strip = GetNode();
    targetPos = {PivotPosition(strip).x, kMessageHiddenHeight};
    if (WindowAnimationsDisabled(GetScene())) SetPivotPosition(strip, targetPos);
    originalPos = PivotPosition(strip);
    animationTimePassed = 0.0f;
    secondsInForegroundPassed = 0.0f;
}

void PlayerMessage::ReRenderText() {
    Rebuild(textTitle);
    Rebuild(textDescription);
}

void PlayerMessageWithButton::BindWidgets() {
    PlayerMessage::BindWidgets();
    if (button == nullptr) button = FindWidget<Button>(GetNode(), "button");
}

void PlayerMessageWithButton::OpenWindow(const std::string& title, const std::string& description,
                                         const std::string& buttonText, std::function<void()> buttonAction,
                                         float seconds, bool buttonInteractable) {
    PlayerMessage::OpenWindow(title, description, seconds);
    if (button == nullptr) return;
    button->RemoveAllListeners();
    button->AddListener(std::move(buttonAction));
    if (Text* caption = button->Caption()) caption->SetText(buttonText);
    button->interactable = buttonInteractable;
}

}  // namespace bm::ui
