/*
 * Builds the opportunity rows for one moment, computing the rewards from the wealth figure passed
 * in, so a caller must ask again when the wealth or a condition changes.
 */
#include "features/opportunities.h"

#include "features/opportunity_reward.h"

namespace bm {

std::vector<Opportunity> ShownOpportunities(const OpportunityConditions& conditions, std::int64_t totalWealth) {
    std::vector<Opportunity> rows;
    if (conditions.rateAppActivated && conditions.eligibleForReview) {
        rows.push_back({"OpportunityItemRateApp", "Images/Opportunities/RateApp",
                        {OpportunityReward::GetRewardRateApp(totalWealth)}, OpportunityAction::RateApp, 0, 204, 34});
    }
    // Added without a condition, so the list is never empty.
    rows.push_back({"OpportunityItemShareApp", "Images/Opportunities/ShareApp",
                    {OpportunityReward::GetRewardShareApp(totalWealth)}, OpportunityAction::ShareApp, 0, 213, 255});
    if (conditions.rewardedVideoAvailable) {
        rows.push_back({"OpportunityItemWatchAd", "Images/Opportunities/WatchAd",
                        {OpportunityReward::GetRewardRewardedVideo(totalWealth)}, OpportunityAction::WatchAd, 179, 0, 0});
    }
    if (conditions.offerwallAvailable) {
        // A reward of 0 makes Reward::Shown() false, so this row carries no money figure; an
        // offerwall payout depends on the credits, which are not known here.
        rows.push_back({"OpportunityItemOfferwall", "Images/Opportunities/Offerwall", {0},
                        OpportunityAction::OpenOfferwall, 45, 125, 247});
    }
    return rows;
}

}  // namespace bm
