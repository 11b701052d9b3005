/*
 * Computes money rewards as shares of total wealth. The overloads taking the hub fetch the wealth
 * and pass it to those taking a number, which apply a floor and then round. Offerwall payouts take
 * a separate path through float arithmetic and NearestInt64, since they scale with credits.
 */
#include "features/opportunity_reward.h"

#include "cityview/city_view_manager.h"
#include "economy/numeric.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace bm {

namespace {

// Half to even, saturating at the ends of the 64-bit range (NaN pays nothing).
std::int64_t NearestInt64(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = std::nearbyint(value);  // the default rounding mode: half to even
    // 2^63 is exactly representable; every float below it converts without overflow.
    constexpr float kTwoTo63 = 9223372036854775808.0f;
    // The test includes equality because 2^63 is one more than the largest 64-bit value;
    // converting it would be undefined.
    if (rounded >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    // Here equality is left out: -2^63 is itself a valid 64-bit value.
    if (rounded < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

}  // namespace

// The floor comes before the rounding. Wealth 4,000 with share 10 gives 400, which the floor of
// 1,000 lifts to 1,000. The share must not be 0.
std::int64_t OpportunityReward::GetRewardForAction(std::int64_t totalWealth, std::int64_t share, std::int64_t minimum) {
    std::int64_t v = totalWealth / share;
    if (v < minimum) v = minimum;
    return numeric::RoundToLeadingDigit(v);
}

// With MinimumFor the floor takes over below a wealth of 10,000, whatever the share: 1,000 here,
// 5,000 for sharing and rating.
std::int64_t OpportunityReward::GetRewardRewardedVideo(std::int64_t totalWealth) {
    return GetRewardForAction(totalWealth, fractionRewardedVideo, MinimumFor(fractionRewardedVideo));
}

std::int64_t OpportunityReward::GetRewardShareApp(std::int64_t totalWealth) {
    return GetRewardForAction(totalWealth, fractionShareApp, MinimumFor(fractionShareApp));
}

std::int64_t OpportunityReward::GetRewardRateApp(std::int64_t totalWealth) {
    return GetRewardForAction(totalWealth, fractionRateApp, MinimumFor(fractionRateApp));
}

std::int64_t OpportunityReward::GetOfferwallReward(std::int64_t credits, std::int64_t totalWealth) {
    // Evaluated left to right in float: 250 credits at a wealth of 4,000 give 2.5 × 4,000 =
    // 10,000.
    const float value = static_cast<float>(credits) / kCreditsPerDollar * static_cast<float>(totalWealth) /
                        static_cast<float>(fractionOfferwallPerDollar);
    std::int64_t v = NearestInt64(value);
    // Zero or negative credits or wealth also end at this minimum.
    if (v <= kOfferwallMinimum) v = kOfferwallMinimum;
    return numeric::RoundToLeadingDigit(v);
}

std::int64_t OpportunityReward::GetRewardRewardedVideo(const CityViewManager& hub) {
    return GetRewardRewardedVideo(hub.GetTotalWealth());
}
std::int64_t OpportunityReward::GetRewardShareApp(const CityViewManager& hub) {
    return GetRewardShareApp(hub.GetTotalWealth());
}
std::int64_t OpportunityReward::GetRewardRateApp(const CityViewManager& hub) {
    return GetRewardRateApp(hub.GetTotalWealth());
}
std::int64_t OpportunityReward::GetOfferwallReward(std::int64_t credits, const CityViewManager& hub) {
    return GetOfferwallReward(credits, hub.GetTotalWealth());
}

std::optional<std::int64_t> OpportunityReward::ParseCredits(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole text must be digits: "12 " leaves a rest, "+12" does not start a number for
    // std::from_chars, and a figure too large for 64 bits sets the error.
    if (error != std::errc() || last != end || text.empty() || value < 0) return std::nullopt;
    return value;
}

}  // namespace bm
