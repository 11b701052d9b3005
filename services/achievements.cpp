#include "services/achievements.h"

#include "cityview/city_scene.h"
#include "economy/money_manager.h"
#include "platform/game_services.h"
#include "saving/city_properties.h"
#include "saving/save_load_manager.h"
#include "services/application_utils.h"

namespace bm::services {

std::vector<LeaderboardScore> CurrentLeaderboardScores(const CityScene& scene) {
    std::vector<LeaderboardScore> scores{{kRichestPlayers, scene.MoneyLedger().Money()},
                                         {kBiggestCities, CityProperties::GetInhabitants(scene)}};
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
    for (const LeaderboardScore& score : scores) platform->SubmitScore(score.leaderboard, score.score);
    return scores.size();
}

}  // namespace bm::services
