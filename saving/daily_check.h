#pragma once

#include "engine/clock.h"

#include <cstdint>
#include <optional>

namespace bm {

inline constexpr std::int32_t kDailyWheelTickets = 3;
// The daily reward (or rating) window opens this long after the load.
inline constexpr double kDailyWindowDelaySeconds = 0.3;

// What the launch's daily check sees.
struct DailyCheckFacts {
    DateTime now;
    DateTime lastTimeOnline;
    bool welcomeScreenRunning = false;
    std::optional<std::int64_t> cityFoundingDate;  // none while no city exists
    bool eligibleForReviewPrompt = false;          // with the time limit applied
    bool rateAppActivated = false;                 // build switch
};

enum class DailyCheckOutcome { DailyReward, RatingPrompt, Nothing };

// The start of today on the device's wall clock, in local seconds.
std::int64_t TodayLocalSeconds(const DateTime& now);

// A launch on a later calendar day than the last save gives the daily tickets and the daily
// reward window; otherwise an established city may be asked for a rating. Dates compare as
// wall-clock readings, the way the stored local time was written.
DailyCheckOutcome DecideDailyCheck(const DailyCheckFacts& facts);

}  // namespace bm
