#include "saving/daily_check.h"

namespace bm {

std::int64_t TodayLocalSeconds(const DateTime& now) { return now.LocalMidnightUnix() + now.utcOffsetSeconds; }

DailyCheckOutcome DecideDailyCheck(const DailyCheckFacts& facts) {
    const std::int64_t today = TodayLocalSeconds(facts.now);
    if (today > facts.lastTimeOnline.LocalSeconds()) return DailyCheckOutcome::DailyReward;
    // The founding date is a UTC reading; it is compared with today's local reading as is.
    if (!facts.welcomeScreenRunning && facts.cityFoundingDate && today > *facts.cityFoundingDate &&
        facts.eligibleForReviewPrompt && facts.rateAppActivated) {
        return DailyCheckOutcome::RatingPrompt;
    }
    return DailyCheckOutcome::Nothing;
}

}  // namespace bm
