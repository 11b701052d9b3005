#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bm {

class CityViewManager;

// Money rewards of the actions outside the city (videos, offers, invitations, rating). Each is
// a share of the player's total wealth, raised to a floor and rounded to its leading digit, so
// rewards grow with the city. The forms taking a wealth figure are the rule itself; the forms
// taking the hub read the wealth at the moment of the call.
class OpportunityReward {
public:
    static constexpr std::int64_t fractionRewardedVideo = 10;
    static constexpr std::int64_t fractionOfferwallPerDollar = 1;
    static constexpr std::int64_t fractionShareApp = 2;
    static constexpr std::int64_t fractionRateApp = 2;
    // What a player who joined through an invitation receives.
    static constexpr std::int64_t kInvitedByFriendReward = 10'000;
    // Offerwall credits worth one dollar.
    static constexpr float kCreditsPerDollar = 100.0f;
    static constexpr std::int64_t kOfferwallMinimum = 1'000;

    // wealth ÷ share (integer division), at least minimum, rounded to the leading digit.
    static std::int64_t GetRewardForAction(std::int64_t totalWealth, std::int64_t share, std::int64_t minimum);
    // The floor of an action: 10,000 ÷ share.
    static std::int64_t MinimumFor(std::int64_t share) { return 10'000 / share; }

    static std::int64_t GetRewardRewardedVideo(std::int64_t totalWealth);
    static std::int64_t GetRewardShareApp(std::int64_t totalWealth);
    static std::int64_t GetRewardRateApp(std::int64_t totalWealth);
    // credits ÷ 100 × wealth in single precision, rounded half to even; a result beyond the
    // 64-bit range saturates at its largest value (a hostile credits figure must not wrap).
    // At least 1,000, then rounded to the leading digit.
    static std::int64_t GetOfferwallReward(std::int64_t credits, std::int64_t totalWealth);
    static std::int64_t GetRewardInvitedByFriend() { return kInvitedByFriendReward; }

    static std::int64_t GetRewardRewardedVideo(const CityViewManager& hub);
    static std::int64_t GetRewardShareApp(const CityViewManager& hub);
    static std::int64_t GetRewardRateApp(const CityViewManager& hub);
    static std::int64_t GetOfferwallReward(std::int64_t credits, const CityViewManager& hub);

    // The credits figure of an offerwall event: a whole number of 0 or more, else none.
    static std::optional<std::int64_t> ParseCredits(std::string_view text);
};

}  // namespace bm
