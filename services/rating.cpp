/*
 * Decides when the player may be asked for a rating and records how the prompt ended. The Mark
 * methods write the settings that EligibleForReview reads back, and each flushes at once so the
 * answer is not left unsaved. The store page and support address come from the game's
 * configuration.
 */
#include "services/rating.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "features/opportunity_reward.h"
#include "platform/browser.h"
#include "platform/config.h"
#include "platform/save_store.h"

#include <algorithm>
#include <charconv>

namespace bm::services {

namespace {
constexpr std::int64_t kSecondsPerDay = 86'400;

// A scene without a configuration gives an empty string, which ShowRatingDialog treats as no store
// page.
std::string ServiceValue(CityScene& scene, const char* key) {
    const GameConfig* config = scene.GetServices().Find<GameConfig>();
    return config == nullptr ? std::string() : config->Service(key);
}
}  // namespace

// Any stored state other than "false", a bad rating included, rules the prompt out even without
// the time limit. A missing setting counts as "false".
bool RatingUtils::EligibleForReview(const SettingsStore& settings, const Clock& clock, bool timeLimit) {
    if (settings.GetString(kReviewedKey, kReviewedFalse) != kReviewedFalse) return false;
    if (!timeLimit) return true;
    const std::string stored = settings.GetString(kLastTimeRequestedReviewKey, "0");
    std::int64_t last = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), last);
    // A value that is not a number reads as never asked.
    if (error != std::errc() || end != stored.data() + stored.size()) last = 0;
    if (last == 0) return true;
    // Both moments in the same local time: whole days between them.
    const std::int64_t wholeDays = (clock.UnixSeconds() - last) / kSecondsPerDay;
    // The division drops the part day: 345,599 seconds after a dismissal gives 3 and is refused,
    // 345,600 gives 4 and passes.
    return wholeDays > kReviewPromptPauseDays;
}

std::string RatingUtils::StorePage(CityScene& scene) { return ServiceValue(scene, kStorePageService); }
std::string RatingUtils::SupportEmail(CityScene& scene) { return ServiceValue(scene, kSupportEmailService); }

void RatingUtils::ShowRatingDialog(CityScene& scene) {
    const std::string page = StorePage(scene);
    Browser* browser = scene.GetServices().Find<Browser>();
    if (page.empty() || browser == nullptr) {
        scene.GetLog().Info("Review: no store page configured");
        return;
    }
    if (!browser->OpenUrl(page)) scene.GetLog().Warning("Review: the store page could not be opened");
}

// The time is stored as plain decimal text, because EligibleForReview accepts it only if the whole
// string parses as a number.
void RatingUtils::MarkDismissed(SettingsStore& settings, const Clock& clock) {
    settings.SetString(kReviewedKey, kReviewedFalse);
    settings.SetString(kLastTimeRequestedReviewKey, std::to_string(clock.UnixSeconds()));
    settings.Flush();
}

void RatingUtils::MarkBadReview(SettingsStore& settings) {
    settings.SetString(kReviewedKey, kReviewedBadReview);
    settings.Flush();
}

void RatingUtils::MarkReviewed(SettingsStore& settings) {
    settings.SetString(kReviewedKey, kReviewedTrue);
    settings.Flush();
}

std::int64_t RatingUtils::Reward(const CityScene& scene) {
    return OpportunityReward::GetRewardRateApp(scene.Hub());
}

}  // namespace bm::services
