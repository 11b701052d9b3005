#pragma once

#include "platform/advertising.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace bm {
class CityScene;
}

namespace bm::ui {

inline constexpr std::string_view kDemoVideoWindowName = "DemoVideoWindow";
inline constexpr std::string_view kDemoOfferwallWindowName = "DemoOfferwallWindow";

// A stand-in advertising network that lives inside the game, so the reward flows can be
// played and shown on a desktop: its "video" is a window counting down 5 seconds (reward, then
// closed) and its offerwall a window that credits 100 credits when it is closed. It fires the
// same events a real SDK does, in the same order. Chosen with [ads] provider = "demo"; never
// the default.
class DemoAdvertisingSdk final : public AdvertisingSdk {
public:
    static constexpr double kVideoSeconds = 5.0;
    static constexpr std::int64_t kCreditsPerOfferwall = 100;

    explicit DemoAdvertisingSdk(CityScene& scene);
    ~DemoAdvertisingSdk() override;

    void SetEvents(AdvertisingSdkEvents* events) override { events_ = events; }
    void SetUserId(const std::string& userId) override;
    void ValidateIntegration() override;
    void Init(const std::string& applicationKey) override;
    void SetClientSideCallbacks(bool enabled) override { clientSideCallbacks_ = enabled; }
    void ShowRewardedVideo() override;
    bool IsOfferwallAvailable() override;
    void ShowOfferwall() override;
    void GetOfferwallCredits() override;

    // What the windows report.
    void VideoFinished();
    void VideoClosed();
    void OfferwallClosed();

    AdvertisingSdkEvents* Events() const { return events_; }

private:
    CityScene& scene_;
    AdvertisingSdkEvents* events_ = nullptr;
    std::shared_ptr<bool> alive_;
    bool clientSideCallbacks_ = false;
    bool videoShowing_ = false;
    bool offerwallShowing_ = false;
    std::int64_t pendingCredits_ = 0;
    std::int64_t totalCredits_ = 0;
};

// The network of the configuration's [ads] provider: "demo" gives the stand-in above, anything
// else the desktop's none.
std::unique_ptr<AdvertisingSdk> MakeAdvertisingSdk(std::string_view provider, CityScene& scene);

}  // namespace bm::ui
