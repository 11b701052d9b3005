/*
 * Connects an advertising SDK to the game: it pays for watched videos and completed offers, and
 * holds the city's sound off while a video is open. SDK events enter through the nested listener,
 * which queues them on the scene's main-thread queue; from there they reach the manager's
 * handlers. A video request stores its reward action first, and the later rewarded event takes
 * that action out and runs it. Offerwall money takes a longer way: closing the wall asks the SDK
 * for credits, and its answer is parsed, converted and added to the ledger.
 */
#include "services/ad_manager.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/money_manager.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "features/opportunity_reward.h"
#include "saving/save_load_manager.h"

namespace bm {

// Moves every SDK call onto the scene's main-thread queue; a call that arrives after the
// manager is gone is dropped.
class AdManager::Events final : public AdvertisingSdkEvents {
public:
    explicit Events(AdManager& manager) : manager_(manager), alive_(std::make_shared<bool>(true)) {}
    // Queued calls hold their own share of this flag, so they can still read it after this object
    // is gone.
    ~Events() override { *alive_ = false; }
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    bool videoHandlers = false;
    bool offerwallHandlers = false;

    void RewardedVideoAvailabilityChanged(bool available) override {
        Video([available](AdManager& m) { m.rewardedVideo_.available = available; });
    }
    void RewardedVideoOpened() override {
        Video([](AdManager& m) { m.OnVideoOpened(); });
    }
    // Closing leaves the reward action in place, so a rewarded event that arrives after the close
    // still pays.
    void RewardedVideoClosed() override {
        Video([](AdManager& m) { m.OnVideoClosed(); });
    }
    void RewardedVideoStarted() override {}
    void RewardedVideoEnded() override {}
    void RewardedVideoClicked() override {}
    void RewardedVideoRewarded() override {
        Video([](AdManager& m) { m.OnVideoRewarded(); });
    }
    void RewardedVideoShowFailed(const std::string& error) override {
        Video([error](AdManager& m) {
            // A failed video drops its action, so a later rewarded event cannot pay for it.
            m.rewardedVideo_.onReward = nullptr;
            m.scene_.GetLog().Error("Error Loading Rewarded Video: " + error);
        });
    }
    void OfferwallAvailable(bool available) override {
        Wall([available](AdManager& m) { m.offerwall_.available = available; });
    }
    void OfferwallOpened() override {}
    void OfferwallShowFailed(const std::string& error) override {
        Wall([error](AdManager& m) { m.scene_.GetLog().Error("Error loading Offer Wall: " + error); });
    }
    void OfferwallClosed() override {
        // Credits are requested only after the wall closes; the answer comes back as a separate
        // credited or failed event.
        Wall([](AdManager& m) { m.sdk_.GetOfferwallCredits(); });
    }
    void OfferwallCredited(const std::map<std::string, std::string>& credits) override {
        Wall([credits](AdManager& m) { m.OnOfferwallCredited(credits); });
    }
    void OfferwallCreditsFailed(const std::string& error) override {
        Wall([error](AdManager& m) { m.scene_.GetLog().Warning("Cannot retrieve offerwall credits: " + error); });
    }

private:
    void Video(std::function<void(AdManager&)> handler) { Post(&Events::videoHandlers, std::move(handler)); }
    void Wall(std::function<void(AdManager&)> handler) { Post(&Events::offerwallHandlers, std::move(handler)); }
    // Handled on the main thread when its handlers are registered by then (an SDK may report
    // availability during its initialisation, before the game registers them).
    void Post(bool Events::*registered, std::function<void(AdManager&)> handler) {
        // Raw pointers are enough here because the queued call tests the alive flag before
        // touching either of them. That order must stay: once the flag is false, both may point to
        // destroyed objects. The registration flag is read when the call runs, not when it is
        // posted.
        AdManager* manager = &manager_;
        Events* self = this;
        manager_.scene_.Queue().Post([manager, self, registered, alive = alive_, handler = std::move(handler)] {
            if (*alive && self->*registered) handler(*manager);
        });
    }

    AdManager& manager_;
    std::shared_ptr<bool> alive_;
};

AdManager::AdManager(CityScene& scene, AdvertisingSdk& sdk, Options options)
    : scene_(scene), sdk_(sdk), options_(std::move(options)), events_(std::make_unique<Events>(*this)) {
    Services& services = scene_.GetServices();
    services.Register<AdManager>(this);
    services.Register<Advertising>(this);
    // The listener is set before initialisation so that events reported during it are not lost.
    // They wait in the queue, and by the time the main thread gets to them the two Load calls
    // below have normally switched their handlers on.
    sdk_.SetEvents(events_.get());
    sdk_.SetUserId(options_.packageIdentifier);
    sdk_.ValidateIntegration();
    sdk_.Init(options_.applicationKey);
    sdk_.SetClientSideCallbacks(true);
    LoadRewardedVideo();
    LoadOfferwall();
}

AdManager::~AdManager() {
    // Detached first, because the listener is destroyed with the members right after this body and
    // the SDK must not keep a pointer to it.
    sdk_.SetEvents(nullptr);
    scene_.GetServices().Unregister<Advertising>(this);
    scene_.GetServices().Unregister<AdManager>(this);
}

AdManager* AdManager::FindAdManager(Scene& scene) { return scene.GetServices().Find<AdManager>(); }

void AdManager::LoadRewardedVideo() { events_->videoHandlers = true; }
void AdManager::LoadOfferwall() { events_->offerwallHandlers = true; }

void AdManager::ShowRewardedVideo(std::function<std::string()> onReward) {
    // Stored before the SDK is asked, so the action is in place however soon the reward arrives.
    // An earlier request's unpaid action is replaced.
    rewardedVideo_.onReward = std::move(onReward);
    sdk_.ShowRewardedVideo();
}

void AdManager::ShowRewardedVideo(std::function<void()> onRewarded) {
    // The explicit function type selects the other overload; a bare lambda would fit both and be
    // ambiguous. An empty action still becomes a callable wrapper, so its reward runs quietly
    // instead of logging the missing-request warning.
    ShowRewardedVideo(std::function<std::string()>([action = std::move(onRewarded)]() -> std::string {
        if (action) action();
        return {};
    }));
}

bool AdManager::IsOfferwallAvailable() const { return sdk_.IsOfferwallAvailable(); }

void AdManager::ShowOfferwall() { sdk_.ShowOfferwall(); }

// Only sounds whose setting is on are held. With music on and environment sounds off, the close
// gives back the music alone.
void AdManager::OnVideoOpened() {
    const SaveLoadManager& persistence = scene_.Persistence();
    const bool music = persistence.settingsProperties && persistence.settingsProperties->playMusic;
    const bool environment = persistence.settingsProperties && persistence.settingsProperties->playEnvironmentSounds;
    CityViewManager& hub = scene_.Hub();
    if (music) {
        hub.SetMusicEnabled(false);
        musicHeld_ = true;
    }
    if (environment) {
        hub.SetEnvironmentSoundsEnabled(false);
        environmentSoundsHeld_ = true;
    }
}

void AdManager::OnVideoClosed() {
    // What the opening held off comes back even if the setting changed meanwhile; a setting
    // that is off keeps its sound off anyway.
    CityViewManager& hub = scene_.Hub();
    if (musicHeld_) hub.SetMusicEnabled(true);
    if (environmentSoundsHeld_) hub.SetEnvironmentSoundsEnabled(true);
    musicHeld_ = false;
    environmentSoundsHeld_ = false;
}

void AdManager::OnVideoRewarded() {
    // Each request pays once: a repeated rewarded event finds no action.
    std::function<std::string()> action = std::move(rewardedVideo_.onReward);
    // A moved-from function has no guaranteed state, so it is emptied explicitly. This happens
    // before the action runs, so an action that requests another video keeps the new request's
    // reward.
    rewardedVideo_.onReward = nullptr;
    if (!action) {
        scene_.GetLog().Warning("A rewarded video reported a reward without a request; nothing paid");
        return;
    }
    action();
}

void AdManager::OnOfferwallCredited(const std::map<std::string, std::string>& credits) {
    const auto credit = credits.find("credits");
    const auto total = credits.find("totalCredits");
    // A missing entry becomes empty text for the log line only; the total is logged and plays no
    // part in the payment.
    const std::string creditsText = credit == credits.end() ? std::string() : credit->second;
    const std::string totalText = total == credits.end() ? std::string() : total->second;
    Log& log = scene_.GetLog();
    log.Info("I got OfferwallAdCreditedEvent, current credits = " + creditsText + "totalCredits = " + totalText);
    if (credit == credits.end()) {
        log.Warning("An offerwall credit without \"credits\"; nothing paid");
        return;
    }
    const std::optional<std::int64_t> parsed = OpportunityReward::ParseCredits(creditsText);
    if (!parsed) {
        log.Warning("An offerwall credit of \"" + creditsText + "\" is not a whole number of 0 or more; nothing paid");
        return;
    }
    // No new credits earn nothing (the reward's floor is for offers actually completed).
    if (*parsed == 0) {
        log.Info("No new offerwall credits");
        return;
    }
    // From here the credit count is at least 1. The hub is passed in because the conversion takes
    // it along with the credits, and the dialog shows the same amount the ledger received.
    const std::int64_t reward = OpportunityReward::GetOfferwallReward(*parsed, scene_.Hub());
    log.Info("REWARD: " + std::to_string(reward));
    scene_.MoneyLedger().AddMoney(reward, true);
    scene_.Hub().OpenOpportunityRewardDialog(reward);
}

}  // namespace bm
