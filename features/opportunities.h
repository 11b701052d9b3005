#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

// What a tap on an opportunity does.
enum class OpportunityAction : std::uint8_t { RateApp, ShareApp, WatchAd, OpenOfferwall };

// An opportunity's money figure; shown only when above 0.
struct Reward {
    std::int64_t moneyReward = 0;
    bool Shown() const { return moneyReward > 0; }
};

// One row of the opportunities panel.
struct Opportunity {
    std::string title;   // translation key
    std::string sprite;  // icon asset path
    Reward reward;
    OpportunityAction action = OpportunityAction::ShareApp;
    // The title's colour, 0-255 per channel.
    std::uint8_t red = 0, green = 0, blue = 0;
};

// What decides which rows show.
struct OpportunityConditions {
    bool rateAppActivated = false;   // build switch
    bool eligibleForReview = false;  // without the time limit
    bool rewardedVideoAvailable = false;
    bool offerwallAvailable = false;  // asked of the network at this moment
};

// The rows in display order (rate, share, video, offerwall), each under its condition; the
// sharing row always shows. Rewards are the shares of the given total wealth.
std::vector<Opportunity> ShownOpportunities(const OpportunityConditions& conditions, std::int64_t totalWealth);

// Each next row stands this far below the one before.
inline constexpr float kOpportunityRowSpacing = 110.0f;

}  // namespace bm
