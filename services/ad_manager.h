#pragma once

#include "platform/advertising.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace bm {

// The stored setting holding the advertising network's application key (never configuration).
inline constexpr std::string_view kAdsApplicationKeySetting = "adsApplicationKey";

class CityScene;
class Scene;

// The rewarded videos: the availability the SDK reported last and the reward action of the
// request being shown.
struct RewardedVideo {
    bool available = false;
    // The request's action; it runs at most once and is cleared when it runs (SDKs repeat the
    // rewarded event), when the video fails or when a new request replaces it.
    std::function<std::string()> onReward;
};

// The offerwall: the availability the SDK reported last. The opportunities panel asks the SDK
// itself whether an offerwall can be shown now.
struct Offerwall {
    bool available = false;
};

// The game's side of the advertising network, one per city scene (registered in its services
// as AdManager and as the Advertising the windows use). At creation it registers itself, sets
// the SDK's user id, validates the integration, initialises with the application key, switches
// client-side callbacks on and registers the handlers of the videos, then of the offerwall.
//
// Every SDK event reaches it through the scene's main-thread queue, so an SDK may call from any
// thread; the handlers change money and open windows, on the main thread only.
class AdManager final : public Advertising {
public:
    struct Options {
        std::string applicationKey;
        // The SDK's user id: the application's package identifier.
        std::string packageIdentifier = "com.brightmill.city";
    };

    AdManager(CityScene& scene, AdvertisingSdk& sdk, Options options);
    ~AdManager() override;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    static AdManager* FindAdManager(Scene& scene);

    // Advertising (what the windows call).
    bool IsRewardedVideoAvailable() const override { return rewardedVideo_.available; }
    // Stores the reward action and asks the SDK for a video; callers check availability first.
    void ShowRewardedVideo(std::function<void()> onRewarded) override;
    bool IsOfferwallAvailable() const override;
    void ShowOfferwall() override;

    void ShowRewardedVideo(std::function<std::string()> onReward);
    // Register the handlers (the SDK's events start to arrive here).
    void LoadRewardedVideo();
    void LoadOfferwall();

    const RewardedVideo& Video() const { return rewardedVideo_; }
    const Offerwall& OfferwallState() const { return offerwall_; }
    AdvertisingSdk& Sdk() { return sdk_; }

private:
    class Events;

    void OnVideoOpened();
    void OnVideoClosed();
    void OnVideoRewarded();
    void OnOfferwallCredited(const std::map<std::string, std::string>& credits);

    CityScene& scene_;
    AdvertisingSdk& sdk_;
    Options options_;
    RewardedVideo rewardedVideo_;
    Offerwall offerwall_;
    std::unique_ptr<Events> events_;
    // What the opened video held off, given back when it closes.
    bool musicHeld_ = false;
    bool environmentSoundsHeld_ = false;
};

}  // namespace bm
