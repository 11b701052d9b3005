#pragma once

#include <functional>

namespace bm {

// Rewarded videos of the advertising network, as far as windows need them.
class Advertising {
public:
    virtual ~Advertising() = default;
    // A rewarded video is ready to be shown now.
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows a rewarded video; onRewarded runs on the main thread when the network grants the
    // reward (never when the video is closed early or fails).
    virtual void ShowRewardedVideo(std::function<void()> onRewarded) = 0;
};

// The desktop has no advertising network: no video is ever available.
class NoAdvertising final : public Advertising {
public:
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(std::function<void()> /*onRewarded*/) override {}
};

}  // namespace bm
