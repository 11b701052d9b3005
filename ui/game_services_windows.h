#pragma once

#include "ui/building_window_behavior.h"

#include <string>
#include <string_view>

namespace bm {
class GameServices;
}

namespace bm::ui {

class WindowManager;

inline constexpr std::string_view kAchievementsWindowName = "AchievementsWindow";
inline constexpr std::string_view kLeaderboardsWindowName = "LeaderboardsWindow";

// The game-services overlay for achievements, drawn like the other windows: one row per
// achievement ("textAchievement" + id) with its name, or "AchievementHidden" while it is
// neither revealed nor unlocked, and whether it is unlocked.
class AchievementsWindowBehavior final : public BuildingWindowBehavior {
public:
    AchievementsWindowBehavior(const WindowEnvironment& environment, const GameServices* platform)
        : BuildingWindowBehavior(environment), platform_(platform) {}
    void FillUserInterface() override;

private:
    const GameServices* platform_;
};

// The leaderboards overlay: one row per board ("textLeaderboard" + id) with the best score
// the player has posted there, or "LeaderboardNoScore".
class LeaderboardsWindowBehavior final : public BuildingWindowBehavior {
public:
    LeaderboardsWindowBehavior(const WindowEnvironment& environment, const GameServices* platform)
        : BuildingWindowBehavior(environment), platform_(platform) {}
    void FillUserInterface() override;

private:
    const GameServices* platform_;
};

// Both open on top of whatever is open; `platform` may be null (nothing remembered).
AchievementsWindowBehavior& OpenAchievementsWindow(WindowManager& windows, const GameServices* platform);
LeaderboardsWindowBehavior& OpenLeaderboardsWindow(WindowManager& windows, const GameServices* platform);

}  // namespace bm::ui
