#include "platform/game_services.h"

#include "platform/save_store.h"

namespace bm {

std::set<std::string, std::less<>> LocalGameServices::Unlocked() const {
    std::set<std::string, std::less<>> unlocked;
    const std::string stored = settings_.GetString(kUnlockedKey);
    std::size_t start = 0;
    while (start <= stored.size()) {
        const std::size_t comma = stored.find(',', start);
        const std::size_t end = comma == std::string::npos ? stored.size() : comma;
        if (end > start) unlocked.emplace(stored.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return unlocked;
}

bool LocalGameServices::AchievementUnlocked(std::string_view achievement) const {
    return Unlocked().contains(achievement);
}

bool LocalGameServices::UnlockAchievement(std::string_view achievement) {
    // Ids are the game's own names; one with a comma could not be kept apart from the others.
    if (achievement.empty() || achievement.find(',') != std::string_view::npos) return false;
    std::set<std::string, std::less<>> unlocked = Unlocked();
    if (!unlocked.emplace(achievement).second) return false;
    std::string stored;
    for (const std::string& id : unlocked) stored += (stored.empty() ? "" : ",") + id;
    settings_.SetString(kUnlockedKey, stored);
    settings_.Flush();
    return true;
}

}  // namespace bm
