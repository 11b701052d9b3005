/*
 * Runs small interface effects: fades, the lookup of the two containers and a key that hides a
 * layer. CanvasFading drives the opacity of a CanvasGroup, which GroupAlpha multiplies with the
 * groups above it, while FadeIn changes the colour alpha of its own image and text. Both do their
 * setup in an Awake that takes effect once, called by hand or by Start. Containers enter
 * themselves in the scene's shared ContainerSlots at Start and leave at OnDestroy, and the static
 * finders read those slots.
 */
#include "ui/interface_effects.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/input.h"
#include "ui/building_window_behavior.h"
#include "ui/layout.h"
#include "ui/widget.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace bm::ui {

// Nodes without a group count as 1, so groups of 0.5 and 0.5 on the path to the root give 0.25.
float GroupAlpha(const Node& node) {
    float alpha = 1.0f;
    for (const Node* at = &node; at != nullptr; at = at->Parent()) {
        if (const auto* group = at->GetBehavior<CanvasGroup>()) alpha *= group->alpha;
    }
    return alpha;
}

void CanvasFading::Awake() {
    // Keeps Start from resetting a fade that an earlier Awake has already begun. The fade type and
    // duration must be set before the first call.
    if (awake_) return;
    awake_ = true;
    _alpha = fadeType == eFadeType::fade_in ? 0.0f : 1.0f;
    group_ = GetNode().GetBehavior<CanvasGroup>();
    // Only logged: without a group the fade still counts and runs its listeners, but Apply changes
    // nothing.
    if (group_ == nullptr) GetScene().GetLog().Error(kMissingGroupWarning);
    // A duration of 0.5 gives a speed of 2 per second; zero or less leaves fadeSpeed as it was set
    // and avoids the division.
    if (fadingDuration > 0.0f) fadeSpeed = 1.0f / fadingDuration;
    if (_startFadeOnAwake) StartFading();
}

void CanvasFading::Start() {
    Awake();
}

void CanvasFading::Apply() {
    if (group_ != nullptr) group_->alpha = _alpha;
}

// Goes on from the present _alpha and doesn't reset it, so starting again after a completed fade
// completes at the next update.
void CanvasFading::StartFading() {
    Apply();
    _isFading = true;
}

void CanvasFading::onFadeCompleted() {
    // Cleared before the listeners run, so a listener that calls StartFading keeps the new fade
    // going.
    _isFading = false;
    for (const auto& listener : onCompleteEvent) {
        if (listener) listener();
    }
}

void CanvasFading::Update(double deltaSeconds) {
    if (!_isFading) return;
    // With a speed of 1 and updates of 0.25 seconds, a fade in goes 0.25, 0.5, 0.75, 1 and
    // completes at the fourth.
    const float step = static_cast<float>(deltaSeconds) * fadeSpeed;
    bool complete = false;
    if (fadeType == eFadeType::fade_out) {
        _alpha -= step;
        complete = _alpha < 0.05f;
    } else {
        _alpha += step;
        complete = _alpha > 0.95f;
    }
    if (complete) {
        // The opacity ends just past the threshold, as computed.
        onFadeCompleted();
    }
    // Runs after the listeners, which therefore still see the group's opacity from the step
    // before.
    Apply();
}

namespace {

Text* OwnText(Node& node) { return node.GetBehavior<Text>(); }
Image* OwnImage(Node& node) { return node.GetBehavior<Image>(); }

}  // namespace

void FadeIn::Awake() {
    if (awake_) return;
    awake_ = true;
    if (Image* image = OwnImage(GetNode())) image->color.a = 0.0f;
    if (Text* text = OwnText(GetNode())) text->color.a = 0.0f;
}

void FadeIn::Start() {
    Awake();
    fadeImage = OwnImage(GetNode()) != nullptr;
    fadeText = OwnText(GetNode()) != nullptr;
    // Replaces any target set before Start, and the delay counts from here.
    targetAlpha = 1.0f;
    time = 0.0f;
}

void FadeIn::Update(double deltaSeconds) {
    time += static_cast<float>(deltaSeconds);
    if (time <= delay) return;
    // This is a share of the remaining distance, not a step: at speed 0.1 it reaches 1 ten seconds
    // after the delay, and the alpha is then at its target.
    const float t = std::clamp(fadeSpeed * (time - delay), 0.0f, 1.0f);
    const auto fade = [&](Color& color) { color.a = color.a + (targetAlpha - color.a) * t; };
    if (fadeImage) {
        if (Image* image = OwnImage(GetNode())) fade(image->color);
    }
    if (fadeText) {
        if (Text* text = OwnText(GetNode())) fade(text->color);
    }
}

void ContainerBehavior::Start() {
    auto* slots = GetScene().GetServices().Find<ContainerSlots>();
    if (slots == nullptr) return;
    (mode == Mode::Content ? slots->contentContainerBehavior : slots->bannerContainerBehavior) = this;
}

void ContainerBehavior::OnDestroy() {
    auto* slots = GetScene().GetServices().Find<ContainerSlots>();
    if (slots == nullptr) return;
    // Clears a slot only if it still holds this container, so destroying an older one doesn't
    // remove its successor.
    if (slots->contentContainerBehavior == this) slots->contentContainerBehavior = nullptr;
    if (slots->bannerContainerBehavior == this) slots->bannerContainerBehavior = nullptr;
}

ContainerBehavior* ContainerBehavior::FindContentContainerBehavior(Scene& scene) {
    const auto* slots = scene.GetServices().Find<ContainerSlots>();
    return slots == nullptr ? nullptr : slots->contentContainerBehavior;
}

ContainerBehavior* ContainerBehavior::FindBannerContainerBehavior(Scene& scene) {
    const auto* slots = scene.GetServices().Find<ContainerSlots>();
    return slots == nullptr ? nullptr : slots->bannerContainerBehavior;
}

void ContainerBehavior::SetBottomOffsetForBanner(float bannerHeight) {
    std::ostringstream message;
    message << "Banner Height: " << bannerHeight;
    GetScene().GetLog().Info(message.str());
    // Replaces the former offset instead of adding to it: a height of 50 gives 65, and a later 0
    // gives 15.
    bottomOffset_ = bannerHeight + 15.0f;
    Node& container = GetNode();
    SetOffsets(container, {OffsetMin(container).x, bottomOffset_}, OffsetMax(container));
    for (const auto& child : container.Children()) {
        if (child->IsDestroyed()) continue;
        if (auto* window = child->GetBehaviorInDescendants<BuildingWindowBehavior>()) {
            window->RefitToArea();
            break;
        }
    }
}

void ToggleElementEnable::Update(double /*deltaSeconds*/) {
    const auto* input = GetScene().GetServices().Find<InputState>();
    if (input == nullptr || !input->KeyWentDown(InputKey::H)) return;
    // The flag is kept here and not read from the element, so a layer hidden by other code may
    // need two presses to show.
    _enabled = !_enabled;
    if (element != nullptr) element->SetActive(_enabled);
}

}  // namespace bm::ui
