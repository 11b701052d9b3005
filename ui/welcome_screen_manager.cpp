/*
 * Runs a sequence of full-screen pages and the movement they share. The manager holds the page
 * factories and an index; OpenFirstSlide resets the index and NextPage builds the following page
 * into the container. Each page then drives itself: Start puts it off to the right, Update slides
 * it in and starts the text fades, and CloseWindow turns the slide around until Update destroys
 * the node. A derived page must fill textToFadeIn before it calls the base Start.
 */
#include "ui/welcome_screen_manager.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "ui/layout.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bm::ui {

WelcomeScreenManager::WelcomeScreenManager(Node& container) : container_(container) {
    // Registered under both types, so it can be found through the interface as well as by
    // FindWelcomeManager. The destructor removes both entries, or a lookup would return a dead
    // manager.
    container_.GetScene().GetServices().Register<WelcomeSequence>(this);
    container_.GetScene().GetServices().Register<WelcomeScreenManager>(this);
}

WelcomeScreenManager::~WelcomeScreenManager() {
    container_.GetScene().GetServices().Unregister<WelcomeSequence>(this);
    container_.GetScene().GetServices().Unregister<WelcomeScreenManager>(this);
}

WelcomeScreenManager* WelcomeScreenManager::FindWelcomeManager(Scene& scene) {
    return scene.GetServices().Find<WelcomeScreenManager>();
}

void WelcomeScreenManager::OpenFirstSlide() {
    welcomeScreenRunning = true;
    // NextPage raises the index before using it, so -1 leads to page 0.
    i = -1;
    NextPage();
}

void WelcomeScreenManager::NextPage() {
    ++i;
    if (i < 0 || static_cast<std::size_t>(i) >= pages.size()) {
        container_.GetScene().GetLog().Warning("There is no welcome page " + std::to_string(i));
        return;
    }
    Node& page = pages[static_cast<std::size_t>(i)](container_);
    page.AddTag(kWindowTag);
    container_.GetScene().GetLog().Info("Welcome page opened: " + page.Name());
}

// ----------------------------------------------------------------------------------- pages

float WelcomeScreenPageBehavior::TravelDistance() const {
    // 1000 on the phone's canvas; wider canvases need the whole width to hide the page.
    const Node* parent = GetNode().Parent();
    const float width = parent == nullptr ? 0.0f : Width(*parent);
    return std::max(1000.0f, width);
}

void WelcomeScreenPageBehavior::Start() {
    // The resting place is recorded before the page is moved aside; Update needs it to lay the
    // page out again after a resize.
    restOffsetMin_ = OffsetMin(GetNode());
    restOffsetMax_ = OffsetMax(GetNode());
    if (const Node* parent = GetNode().Parent()) restParentSize_ = SizeOf(*parent);
    targetPos = PivotPosition(GetNode());
    SetPivotPosition(GetNode(), {targetPos.x + TravelDistance(), targetPos.y});
    originalPos = PivotPosition(GetNode());
    environment_.SetCameraLocked(true);
    SetTextTransparent();
    // Already on its target, the page counts as arrived at the first Update, which still fades the
    // texts.
    if (WindowAnimationsDisabled(GetScene())) SetPivotPosition(GetNode(), targetPos);
}

void WelcomeScreenPageBehavior::Update(double deltaSeconds) {
    AdvanceFade(static_cast<float>(deltaSeconds));
    Node& node = GetNode();
    const Vec2 position = PivotPosition(node);
    // The screen turned or the window changed size: a page that has come in fills it again.
    const Node* parent = node.Parent();
    // A resize during the slide in is handled once the page has arrived, because restParentSize_
    // still holds the old size then.
    if (loaded && !closing && parent != nullptr && SizeOf(*parent) != restParentSize_) {
        restParentSize_ = SizeOf(*parent);
        SetOffsets(node, restOffsetMin_, restOffsetMax_);
        targetPos = PivotPosition(node);
        return;
    }
    if (std::abs(position.x - targetPos.x) <= 1.0f && std::abs(position.y - targetPos.y) <= 1.0f) {
        animationTimePassed = 0.0f;
        if (!loaded && !closing) {
            loaded = true;
            FadeInText();
        }
        if (closing) node.Destroy();
        return;
    }
    // The slide takes a quarter of a second: after 0.1 seconds t is 0.4. The time is raised after
    // the move, so the first frame shows the starting position.
    const float t = std::clamp(animationTimePassed * 4.0f, 0.0f, 1.0f);
    SetPivotPosition(node, originalPos + (targetPos - originalPos) * t);
    animationTimePassed += static_cast<float>(deltaSeconds);
    if (closing && t >= 1.0f) node.Destroy();
}

void WelcomeScreenPageBehavior::CloseWindow() {
    // A second call would restart the slide from the current position.
    if (closing) return;
    const Vec2 position = PivotPosition(GetNode());
    targetPos = {position.x - TravelDistance(), position.y};
    originalPos = position;
    animationTimePassed = 0.0f;
    environment_.SetCameraLocked(false);
    closing = true;
    if (WindowAnimationsDisabled(GetScene())) GetNode().Destroy();
}

void WelcomeScreenPageBehavior::SetTextTransparent() {
    for (Text* text : textToFadeIn) {
        if (text != nullptr) text->color.a = 0.0f;
    }
}

void WelcomeScreenPageBehavior::FadeInText() {
    nextFade_ = 0;
    fading_ = nullptr;
    // A null text leaves fading_ null, so the loop goes on to the next entry.
    while (nextFade_ < textToFadeIn.size() && fading_ == nullptr) {
        FadeTextToFullAlpha(kFadeSeconds, textToFadeIn[nextFade_++]);
    }
}

void WelcomeScreenPageBehavior::SetTargetPosAsCurrentPos() {
    // With target and position equal, the next Update treats the page as arrived.
    targetPos = PivotPosition(GetNode());
}

void WelcomeScreenPageBehavior::SetRedInputField(InputField& input) {
    input.invalid = true;
}

void WelcomeScreenPageBehavior::FadeTextToFullAlpha(float seconds, Text* text) {
    if (text == nullptr) return;
    text->color.a = 0.0f;
    fading_ = text;
    // AdvanceFade divides by this, so zero or less falls back to the default.
    fadeSeconds_ = seconds > 0.0f ? seconds : kFadeSeconds;
}

void WelcomeScreenPageBehavior::AdvanceFade(float deltaSeconds) {
    if (fading_ == nullptr) return;
    fading_->color.a = std::min(1.0f, fading_->color.a + deltaSeconds / fadeSeconds_);
    if (fading_->color.a < 1.0f) return;
    fading_ = nullptr;
    // The next text of the list starts once this one is fully there.
    while (nextFade_ < textToFadeIn.size() && fading_ == nullptr) {
        FadeTextToFullAlpha(kFadeSeconds, textToFadeIn[nextFade_++]);
    }
}

}  // namespace bm::ui
