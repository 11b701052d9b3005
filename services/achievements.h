#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bm {
class CityScene;
}

namespace bm::services {

// The seven achievements, in the order the achievements window lists them. Each id is also the
// translation key of its name.
inline constexpr std::array<std::string_view, 7> kAchievements{
    "JustGettingStarted", "Shareholder", "Entrepreneur", "MrWorldwide", "RealEstateDeveloper", "Millionaire",
    "Billionaire"};

// The three leaderboards; each id is also the translation key of its name.
inline constexpr std::string_view kRichestPlayers = "RichestPlayers";
inline constexpr std::string_view kBiggestCities = "BiggestCities";
inline constexpr std::string_view kBiggestCompanies = "BiggestCompanies";
inline constexpr std::array<std::string_view, 3> kLeaderboards{kRichestPlayers, kBiggestCities, kBiggestCompanies};

// Scores go up every minute, the first a minute after the city view starts.
inline constexpr double kLeaderboardPostingSeconds = 60.0;

struct LeaderboardScore {
    std::string_view leaderboard;
    std::int64_t score = 0;
    bool operator==(const LeaderboardScore&) const = default;
};

// The city's standing: the money, the inhabitants and, when a company exists, the largest
// company's employees.
std::vector<LeaderboardScore> CurrentLeaderboardScores(const CityScene& scene);

// Where new best scores go in the configured online database: "leaderboards/BOARD/USERID"
// holding {"userId", "score", "postedAt"}.
inline constexpr std::string_view kLeaderboardsNode = "leaderboards";

// Submits the standing to the game-services platform unless leaderboards are switched off in
// this build or the player was caught cheating; returns how many scores went up. With an
// online database configured (the scene's RealtimeDatabase), each new best also goes there.
std::size_t PostLeaderboardScores(CityScene& scene);

}  // namespace bm::services
