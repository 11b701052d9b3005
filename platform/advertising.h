#pragma once

#include <functional>
#include <map>
#include <string>

namespace bm {

// Rewarded videos and the offerwall, as far as the game's windows need them.
class Advertising {
public:
    virtual ~Advertising() = default;
    // A rewarded video is ready to be shown now.
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows a rewarded video; onRewarded runs on the main thread when the network grants the
    // reward (never when the video is closed early or fails), at most once per request.
    virtual void ShowRewardedVideo(std::function<void()> onRewarded) = 0;
    // The network answers that an offerwall can be shown at this moment.
    virtual bool IsOfferwallAvailable() const { return false; }
    // Opens the offerwall; the credits it grants are paid by the advertising manager.
    virtual void ShowOfferwall() {}
};

// The desktop has no advertising network: no video is ever available.
class NoAdvertising final : public Advertising {
public:
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(std::function<void()> /*onRewarded*/) override {}
};

// The events of an advertising mediation SDK. The game registers one receiver; an SDK may
// call it from any thread (the game's receiver moves every call onto the main thread).
class AdvertisingSdkEvents {
public:
    virtual ~AdvertisingSdkEvents() = default;
    virtual void RewardedVideoAvailabilityChanged(bool available) = 0;
    virtual void RewardedVideoOpened() = 0;
    virtual void RewardedVideoClosed() = 0;
    virtual void RewardedVideoStarted() = 0;
    virtual void RewardedVideoEnded() = 0;
    virtual void RewardedVideoRewarded() = 0;
    virtual void RewardedVideoShowFailed(const std::string& error) = 0;
    virtual void RewardedVideoClicked() = 0;
    virtual void OfferwallAvailable(bool available) = 0;
    virtual void OfferwallOpened() = 0;
    virtual void OfferwallShowFailed(const std::string& error) = 0;
    virtual void OfferwallClosed() = 0;
    // The keys "credits" (new since the last report) and "totalCredits", as the SDK sends them.
    virtual void OfferwallCredited(const std::map<std::string, std::string>& credits) = 0;
    virtual void OfferwallCreditsFailed(const std::string& error) = 0;
};

// What the game calls on an advertising mediation SDK.
class AdvertisingSdk {
public:
    virtual ~AdvertisingSdk() = default;
    // Where the events go from now on (null: nowhere).
    virtual void SetEvents(AdvertisingSdkEvents* events) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // A diagnostics check of the integration.
    virtual void ValidateIntegration() = 0;
    // Events start to arrive after this.
    virtual void Init(const std::string& applicationKey) = 0;
    // Offerwall credits are reported to the game itself.
    virtual void SetClientSideCallbacks(bool enabled) = 0;
    virtual void ShowRewardedVideo() = 0;
    // Answered at once.
    virtual bool IsOfferwallAvailable() = 0;
    virtual void ShowOfferwall() = 0;
    // A credited or a credits-failed event follows.
    virtual void GetOfferwallCredits() = 0;
};

// The desktop's default network: there is none. No video and no offerwall is ever available
// and no event ever arrives.
class NoAdvertisingSdk final : public AdvertisingSdk {
public:
    void SetEvents(AdvertisingSdkEvents* /*events*/) override {}
    void SetUserId(const std::string& /*userId*/) override {}
    void ValidateIntegration() override {}
    void Init(const std::string& /*applicationKey*/) override {}
    void SetClientSideCallbacks(bool /*enabled*/) override {}
    void ShowRewardedVideo() override {}
    bool IsOfferwallAvailable() override { return false; }
    void ShowOfferwall() override {}
    void GetOfferwallCredits() override {}
};

}  // namespace bm
