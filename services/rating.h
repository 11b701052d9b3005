#pragma once

#include <cstdint>
#include <string>

namespace bm {
class CityScene;
class Clock;
class SettingsStore;
}

namespace bm::services {

// The rating prompt's state lives in two device-local settings, not in the save.
inline constexpr const char* kReviewedKey = "reviewed";
inline constexpr const char* kLastTimeRequestedReviewKey = "lastTimeRequestedReview";
inline constexpr const char* kReviewedFalse = "false";
inline constexpr const char* kReviewedTrue = "true";
inline constexpr const char* kReviewedBadReview = "badReview";
// A dismissed prompt waits more than three whole days before the launch may offer it again.
inline constexpr std::int64_t kReviewPromptPauseDays = 3;
// Configuration keys of the store page and the support address ([services]).
inline constexpr const char* kStorePageService = "store_page_url";
inline constexpr const char* kSupportEmailService = "support_email";

struct RatingUtils {
    // Never after a review or a bad rating; with the time limit, only when the player never
    // dismissed the prompt or did so four days ago or more.
    static bool EligibleForReview(const SettingsStore& settings, const Clock& clock, bool timeLimit);
    // The review sequence: on the desktop the store page opens in the browser when one is
    // configured (logged otherwise). The sequence has ended when this returns.
    static void ShowRatingDialog(CityScene& scene);
    static std::string StorePage(CityScene& scene);
    static std::string SupportEmail(CityScene& scene);

    // The three ways the prompt ends, written and flushed at once.
    static void MarkDismissed(SettingsStore& settings, const Clock& clock);
    static void MarkBadReview(SettingsStore& settings);
    static void MarkReviewed(SettingsStore& settings);

    // The rating reward of the opportunities (half of the total wealth, at least 5,000).
    static std::int64_t Reward(const CityScene& scene);
};

}  // namespace bm::services
