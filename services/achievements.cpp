/*
 * Builds the city's current scores from the scene and sends them to the game-services platform,
 * copying new bests to a shared online database. Nothing is kept between calls: the platform's own
 * best score decides whether a standing counts as new.
 */
#include "services/achievements.h"

#include "cityview/city_scene.h"
#include "economy/money_manager.h"
#include "platform/game_services.h"
#include "saving/city_properties.h"
#include "saving/save_load_manager.h"
#include "services/application_utils.h"
#include "services/invitations.h"
#include "engine/clock.h"
#include "platform/realtime_database.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace bm::services {

std::vector<LeaderboardScore> CurrentLeaderboardScores(const CityScene& scene) {
    std::vector<LeaderboardScore> scores{{kRichestPlayers, scene.MoneyLedger().Money()},
                                         {kBiggestCities, CityProperties::GetInhabitants(scene)}};
    // Without a company the board is left out rather than given a zero.
    if (const std::optional<std::int64_t> employees = scene.Persistence().GetBiggestCompany()) {
        scores.push_back({kBiggestCompanies, *employees});
    }
    return scores;
}

std::size_t PostLeaderboardScores(CityScene& scene) {
    if (!ApplicationUtils::LeaderboardsActivated(scene)) return 0;
    if (scene.Persistence().IsCheater()) return 0;
    GameServices* platform = scene.GetServices().Find<GameServices>();
    if (platform == nullptr) return 0;
    const std::vector<LeaderboardScore> scores = CurrentLeaderboardScores(scene);
    RealtimeDatabase* remote = scene.GetServices().Find<RealtimeDatabase>();
    // Without a city record the id is empty and fails the user id check, so only the platform gets
    // the scores.
    const std::string userId = scene.Persistence().cityProperties ? scene.Persistence().cityProperties->userId : "";
    const bool postRemotely = remote != nullptr && remote->Configured() && IsUserId(userId);
    for (const LeaderboardScore& score : scores) {
        // Read before submitting, so the comparison below is with the earlier best: after a best
        // of 500, another 500 is not written remotely but 501 is.
        const std::optional<BestScore> before = platform->BestScoreOf(score.leaderboard);
        platform->SubmitScore(score.leaderboard, score.score);
        // The shared board hears of a new best only, not of every minute's standing.
        if (postRemotely && (!before || score.score > before->score)) {
            nlohmann::ordered_json entry;
            entry["userId"] = userId;
            entry["score"] = score.score;
            entry["postedAt"] = scene.GetClock().UnixSeconds();
            remote->Write(std::string(kLeaderboardsNode) + "/" + std::string(score.leaderboard) + "/" + userId,
                          entry.dump());
        }
    }
    return scores.size();
}

}  // namespace bm::services
