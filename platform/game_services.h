#pragma once

#include <set>
#include <string>
#include <string_view>

namespace bm {

class SettingsStore;

// The game-services platform's achievements: the platform remembers what the player has
// unlocked, so an unlock is announced once.
class GameServices {
public:
    virtual ~GameServices() = default;
    // Unlocks and reveals the achievement; true when it was not unlocked before.
    virtual bool UnlockAchievement(std::string_view achievement) = 0;
    virtual bool AchievementUnlocked(std::string_view achievement) const = 0;
};

// Desktop default: the unlocked achievements are kept in the stored settings under
// "unlockedAchievements" (ids joined by ","), flushed with each new one.
class LocalGameServices final : public GameServices {
public:
    static constexpr const char* kUnlockedKey = "unlockedAchievements";

    explicit LocalGameServices(SettingsStore& settings) : settings_(settings) {}

    bool UnlockAchievement(std::string_view achievement) override;
    bool AchievementUnlocked(std::string_view achievement) const override;

private:
    std::set<std::string, std::less<>> Unlocked() const;

    SettingsStore& settings_;
};

}  // namespace bm
