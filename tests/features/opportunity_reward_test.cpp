/*
 * Checks the rewards derived from a player's wealth, the offerwall payout and the parsing of its
 * credits. The share rewards take a fraction of the wealth, and both they and the offerwall payout
 * have a floor and are rounded to one leading digit. Expected values are written out as literals,
 * so a change to a fraction, a floor or the rounding shows up here.
 */
#include "features/opportunity_reward.h"

#include <gtest/gtest.h>

#include <limits>

namespace bm {
namespace {

TEST(OpportunityRewardTest, WealthSharesRoundToTheLeadingDigitAboveTheirFloor) {
    struct Case {
        std::int64_t wealth;
        std::int64_t video;
        std::int64_t share;  // sharing and rating pay the same
    };
    for (const Case& c : {
             Case{123'456, 10'000, 60'000},          // 12,345 → 10,000; 61,728 → 60,000
             Case{15'000'000, 2'000'000, 8'000'000},  // 1.5 rounds to 2
             Case{25'000'000, 2'000'000, 10'000'000},  // 2.5 rounds to 2; 12.5 million to 10 million
             Case{5'000, 1'000, 5'000},               // both at their floors
             Case{0, 1'000, 5'000},
             Case{-7'000'000, 1'000, 5'000},
         }) {
        EXPECT_EQ(OpportunityReward::GetRewardRewardedVideo(c.wealth), c.video) << c.wealth;
        EXPECT_EQ(OpportunityReward::GetRewardShareApp(c.wealth), c.share) << c.wealth;
        EXPECT_EQ(OpportunityReward::GetRewardRateApp(c.wealth), c.share) << c.wealth;
    }
    EXPECT_EQ(OpportunityReward::MinimumFor(OpportunityReward::fractionRewardedVideo), 1'000);
    EXPECT_EQ(OpportunityReward::MinimumFor(OpportunityReward::fractionShareApp), 5'000);
    EXPECT_EQ(OpportunityReward::GetRewardInvitedByFriend(), 10'000);
    // v ≤ 10 keeps p = 1.
    EXPECT_EQ(OpportunityReward::GetRewardForAction(90, 10, 0), 9);
}

TEST(OpportunityRewardTest, OfferwallCreditsPayInSinglePrecisionAndSaturate) {
    // Credits act as a percentage of wealth: 250 of 1,000,000 is 2,500,000, and the tie at 2.5
    // goes to the even 2.
    EXPECT_EQ(OpportunityReward::GetOfferwallReward(250, 1'000'000), 2'000'000);  // 2,500,000 → 2,000,000
    EXPECT_EQ(OpportunityReward::GetOfferwallReward(10, 5'000), 1'000);           // 500 raised to 1,000
    EXPECT_EQ(OpportunityReward::GetOfferwallReward(0, 5'000'000), 1'000);
    // 16,777,217 has no single-precision form: the product is computed as 16,777,216.
    EXPECT_EQ(OpportunityReward::GetOfferwallReward(100, 16'777'217), 20'000'000);
    // A credits figure or wealth beyond the 64-bit range saturates instead of wrapping.
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // The 64-bit maximum is about 9.22e18, so rounding to the leading digit turns the saturated
    // value into 9e18.
    EXPECT_EQ(OpportunityReward::GetOfferwallReward(max, max), 9'000'000'000'000'000'000);
    // Here 1e9 times 1e12 over 100 is 1e19, just past the 64-bit maximum.
    EXPECT_EQ(OpportunityReward::GetOfferwallReward(1'000'000'000, 1'000'000'000'000), 9'000'000'000'000'000'000);
}

TEST(OpportunityRewardTest, CreditsMustBeAWholeNumberOfZeroOrMore) {
    EXPECT_EQ(OpportunityReward::ParseCredits("250"), 250);
    EXPECT_EQ(OpportunityReward::ParseCredits("0"), 0);
    // The whole text must be digits: a sign, a blank, an exponent or trailing letters refuse it,
    // and so does a value too large for 64 bits.
    for (const char* bad : {"", "-1", "2.5", "12abc", " 5", "99999999999999999999", "1e3"}) {
        EXPECT_FALSE(OpportunityReward::ParseCredits(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace bm
