/*
 * Plays the part of an advertising network with windows inside the game. A Show call opens a
 * window and sends the opening events; the window's behaviour later reports back through
 * VideoFinished, VideoClosed or OfferwallClosed, which send the rest. SetEvents must come before
 * Init, since Init announces availability only to a listener that is already set. Windows and SDK
 * share a flag that the SDK's destructor clears, so a window that outlives the SDK no longer calls
 * it.
 */
#include "ui/demo_advertising.h"

#include "cityview/city_scene.h"
#include "engine/log.h"
#include "engine/node.h"
#include "ui/building_window_behavior.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <cmath>

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
constexpr float kTextHeight = 240.0f;

// The placeholder video: a countdown, then the reward and the close.
class DemoVideoWindowBehavior final : public BuildingWindowBehavior {
public:
    DemoVideoWindowBehavior(const WindowEnvironment& environment, DemoAdvertisingSdk& sdk,
                            std::shared_ptr<const bool> sdkAlive)
        : BuildingWindowBehavior(environment), sdk_(sdk), sdkAlive_(std::move(sdkAlive)) {}

    void Update(double deltaSeconds) override {
        BuildingWindowBehavior::Update(deltaSeconds);
        // A video closed early stops counting here, so it never reaches VideoFinished and gives no
        // reward.
        if (finished_ || IsClosing()) return;
        remaining_ -= deltaSeconds;
        if (remaining_ <= 0.0) {
            finished_ = true;
            // The reward is reported before the window closes, because the closed event follows
            // from OnDestroy and listeners expect it last.
            if (*sdkAlive_) sdk_.VideoFinished();
            CloseWindow();
        }
        ShowCountdown();
    }
    // Reached after a full countdown and after an early close alike, so both release the SDK for
    // the next video.
    void OnDestroy() override {
        BuildingWindowBehavior::OnDestroy();
        if (*sdkAlive_) sdk_.VideoClosed();
    }
    void ShowCountdown() {
        Node* node = GetNode().FindDescendant("textCountdown");
        auto* text = node != nullptr ? node->GetBehavior<Text>() : nullptr;
        if (text == nullptr) return;
        // Rounds up, so 4.2 seconds left shows 5 and 0.3 shows 1; zero appears only when time is
        // up. The last frame can overshoot below zero, hence the clamp.
        const auto seconds = static_cast<std::int64_t>(std::ceil(std::max(remaining_, 0.0)));
        text->SetText(FillPlaceholder(Environment().Texts().Translate("DemoVideoMessage"),
                                      Environment().Texts().FormatNumber(seconds), 0));
    }

private:
    DemoAdvertisingSdk& sdk_;
    std::shared_ptr<const bool> sdkAlive_;
    double remaining_ = DemoAdvertisingSdk::kVideoSeconds;
    bool finished_ = false;
};

// Has no countdown: the credits are earned when the window is destroyed, however long it was open.
class DemoOfferwallWindowBehavior final : public BuildingWindowBehavior {
public:
    DemoOfferwallWindowBehavior(const WindowEnvironment& environment, DemoAdvertisingSdk& sdk,
                                std::shared_ptr<const bool> sdkAlive)
        : BuildingWindowBehavior(environment), sdk_(sdk), sdkAlive_(std::move(sdkAlive)) {}
    void OnDestroy() override {
        BuildingWindowBehavior::OnDestroy();
        if (*sdkAlive_) sdk_.OfferwallClosed();
    }

private:
    DemoAdvertisingSdk& sdk_;
    std::shared_ptr<const bool> sdkAlive_;
};

WindowManager* Windows(CityScene& scene) { return scene.GetServices().Find<WindowManager>(); }

// The text's node name matters to the caller: ShowCountdown finds the video's text again as
// "textCountdown". The content is 280 high, and the text fills it up to a margin of 20.
Node& BuildMessageWindow(WindowManager& windows, std::string_view name, const std::string& title,
                         const std::string& message, std::string_view textName) {
    WindowSkeleton skeleton = BuildWindowSkeleton(windows.Container(), std::string(name), title);
    skeleton.content.Ui().size.y = kTextHeight + 2 * kPadding;
    Text& text = AddText(skeleton.content, std::string(textName), {}, message, 34.0f, TextAlignment::MiddleCenter);
    Stretch(text.GetNode(), {kPadding, kPadding}, {kPadding, kPadding});
    return skeleton.window;
}

}  // namespace

DemoAdvertisingSdk::DemoAdvertisingSdk(CityScene& scene) : scene_(scene), alive_(std::make_shared<bool>(true)) {}

// Windows hold their own shared copy of the flag, so they can still read it after the SDK is gone.
DemoAdvertisingSdk::~DemoAdvertisingSdk() { *alive_ = false; }

void DemoAdvertisingSdk::SetUserId(const std::string& userId) {
    scene_.GetLog().Info("Demo advertising: user id " + userId);
}

void DemoAdvertisingSdk::ValidateIntegration() {
    scene_.GetLog().Info("Demo advertising: integration valid (placeholder videos and offers, no network)");
}

void DemoAdvertisingSdk::Init(const std::string& /*applicationKey*/) {
    if (events_ == nullptr) return;
    events_->RewardedVideoAvailabilityChanged(true);
    events_->OfferwallAvailable(true);
}

void DemoAdvertisingSdk::ShowRewardedVideo() {
    if (events_ == nullptr) return;
    WindowManager* windows = Windows(scene_);
    if (videoShowing_ || windows == nullptr) {
        events_->RewardedVideoShowFailed(videoShowing_ ? "a video is already playing" : "no screen to play on");
        return;
    }
    // Set before any event goes out, so a listener that asks for another video from inside its
    // handler is refused instead of opening a second window.
    videoShowing_ = true;
    events_->RewardedVideoAvailabilityChanged(false);
    const TextSource& texts = windows->Environment().Texts();
    Node& window = BuildMessageWindow(*windows, kDemoVideoWindowName, texts.Translate("DemoVideoTitle"), "",
                                      "textCountdown");
    // The window is built with an empty message; this call fills in the countdown before the first
    // Update.
    window.AddBehavior<DemoVideoWindowBehavior>(windows->Environment(), *this, alive_).ShowCountdown();
    events_->RewardedVideoOpened();
    events_->RewardedVideoStarted();
}

void DemoAdvertisingSdk::VideoFinished() {
    if (events_ == nullptr) return;
    events_->RewardedVideoEnded();
    events_->RewardedVideoRewarded();
}

void DemoAdvertisingSdk::VideoClosed() {
    // Cleared even without a listener, and before the events, so a handler may start the next
    // video at once.
    videoShowing_ = false;
    if (events_ == nullptr) return;
    events_->RewardedVideoClosed();
    events_->RewardedVideoAvailabilityChanged(true);
}

bool DemoAdvertisingSdk::IsOfferwallAvailable() { return !offerwallShowing_ && Windows(scene_) != nullptr; }

void DemoAdvertisingSdk::ShowOfferwall() {
    if (events_ == nullptr) return;
    WindowManager* windows = Windows(scene_);
    if (offerwallShowing_ || windows == nullptr) {
        events_->OfferwallShowFailed(offerwallShowing_ ? "the offerwall is already open" : "no screen to show on");
        return;
    }
    offerwallShowing_ = true;
    const TextSource& texts = windows->Environment().Texts();
    Node& window = BuildMessageWindow(*windows, kDemoOfferwallWindowName, texts.Translate("DemoOfferwallTitle"),
                                      texts.Translate("DemoOfferwallMessage"), "textOffer");
    window.AddBehavior<DemoOfferwallWindowBehavior>(windows->Environment(), *this, alive_);
    events_->OfferwallOpened();
}

void DemoAdvertisingSdk::OfferwallClosed() {
    offerwallShowing_ = false;
    // Added before the event, so a listener that asks for its credits inside OfferwallClosed
    // already gets these 100.
    pendingCredits_ += kCreditsPerOfferwall;
    if (events_ != nullptr) events_->OfferwallClosed();
}

void DemoAdvertisingSdk::GetOfferwallCredits() {
    if (events_ == nullptr) return;
    // A refusal leaves the pending credits untouched, so they can still be collected once
    // callbacks are on.
    if (!clientSideCallbacks_) {
        events_->OfferwallCreditsFailed("client-side callbacks are off");
        return;
    }
    const std::int64_t credits = pendingCredits_;
    // Emptied before the event, so credits are handed out once even if the handler asks again.
    // After two closed offerwalls the first call reports credits 200 and total 200, the next one 0
    // and 200.
    pendingCredits_ = 0;
    totalCredits_ += credits;
    events_->OfferwallCredited({{"credits", std::to_string(credits)}, {"totalCredits", std::to_string(totalCredits_)}});
}

std::unique_ptr<AdvertisingSdk> MakeAdvertisingSdk(std::string_view provider, CityScene& scene) {
    // The match is exact, so "Demo" gets the network without advertising. The demo SDK keeps a
    // reference to the scene, which must outlive it.
    if (provider == "demo") return std::make_unique<DemoAdvertisingSdk>(scene);
    return std::make_unique<NoAdvertisingSdk>();
}

}  // namespace bm::ui
