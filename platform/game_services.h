#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class Clock;
class SettingsStore;

// One achievement as the game-services platform knows it: unlocked and revealed with when
// (Unix seconds; 0 = not yet).
struct AchievementState {
    std::string id;
    std::int64_t unlockedAt = 0;
    std::int64_t revealedAt = 0;
    bool Unlocked() const { return unlockedAt != 0; }
    bool Revealed() const { return revealedAt != 0 || unlockedAt != 0; }
};

// The best score the player ever submitted to one leaderboard, with when.
struct BestScore {
    std::string leaderboard;
    std::int64_t score = 0;
    std::int64_t postedAt = 0;
};

// The game-services platform's achievements and leaderboards: the platform remembers what the
// player has unlocked, so an unlock is announced once, and keeps the best score per board.
class GameServices {
public:
    virtual ~GameServices() = default;
    // Unlocks the achievement; true when it was not unlocked before.
    virtual bool UnlockAchievement(std::string_view achievement) = 0;
    // Shows a hidden achievement in the list without unlocking it; true when it was hidden.
    virtual bool RevealAchievement(std::string_view achievement) = 0;
    virtual bool AchievementUnlocked(std::string_view achievement) const = 0;
    // Every achievement the platform has heard of, sorted by id.
    virtual std::vector<AchievementState> Achievements() const = 0;
    // Submits a score; the board keeps the best one.
    virtual void SubmitScore(std::string_view leaderboard, std::int64_t score) = 0;
    virtual std::optional<BestScore> BestScoreOf(std::string_view leaderboard) const = 0;
    virtual std::vector<BestScore> BestScores() const = 0;
};

// Desktop default: the platform's memory is one stored setting, "gameServices" (a JSON object
// with "achievements" and "scores"), in the save database next to the other device-local
// settings, flushed with each change. An older "unlockedAchievements" list (ids joined by ",")
// is taken over on first read.
class LocalGameServices final : public GameServices {
public:
    static constexpr const char* kStoreKey = "gameServices";
    static constexpr const char* kLegacyUnlockedKey = "unlockedAchievements";
    // Ids are the game's own names; anything longer is refused.
    static constexpr std::size_t kMaxIdLength = 64;

    LocalGameServices(SettingsStore& settings, const Clock& clock) : settings_(settings), clock_(clock) {}

    bool UnlockAchievement(std::string_view achievement) override;
    bool RevealAchievement(std::string_view achievement) override;
    bool AchievementUnlocked(std::string_view achievement) const override;
    std::vector<AchievementState> Achievements() const override;
    void SubmitScore(std::string_view leaderboard, std::int64_t score) override;
    std::optional<BestScore> BestScoreOf(std::string_view leaderboard) const override;
    std::vector<BestScore> BestScores() const override;

private:
    struct Memory {
        std::vector<AchievementState> achievements;
        std::vector<BestScore> scores;
    };
    Memory Read() const;
    void Write(const Memory& memory);

    SettingsStore& settings_;
    const Clock& clock_;
};

}  // namespace bm
