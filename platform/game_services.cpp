/*
 * Keeps achievements and best scores as JSON text in one setting. No state is held between calls:
 * Read parses the setting into a fresh copy, a change edits that copy, and Write stores the whole
 * of it and flushes. Calls that would change nothing return before Write, so repeating an unlock
 * or a lower score costs a read only. The older comma-separated list is merged in by Read until
 * the first Write removes it.
 */
#include "platform/game_services.h"

#include "engine/clock.h"
#include "platform/save_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace bm {

namespace {

// The limit counts bytes: 64 pass and 65 do not. Read applies the same test to stored entries, so
// one that fails it is gone after the next Write.
bool ValidId(std::string_view id) {
    return !id.empty() && id.size() <= LocalGameServices::kMaxIdLength;
}

// A missing field or one of another type, such as "5" or 1.5, reads as 0 instead of making get
// throw. For the times, 0 means "not yet".
std::int64_t TimeField(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// Key is a pointer to the string member to compare. The result points into the vector, so adding
// an item invalidates it; callers add only after a null result and then take the new element's
// address.
template <class T, class Key>
T* FindBy(std::vector<T>& items, std::string_view id, Key key) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.*key == id; });
    return it == items.end() ? nullptr : &*it;
}

}  // namespace

LocalGameServices::Memory LocalGameServices::Read() const {
    Memory memory;
    // A damaged value reads as an empty memory rather than stopping the game.
    const nlohmann::json stored = nlohmann::json::parse(settings_.GetString(kStoreKey, "{}"), nullptr, false);
    // The parse above is told not to throw; bad text gives a discarded value, which is not an
    // object, so this one test covers damaged text and JSON of another type.
    if (stored.is_object()) {
        if (const auto it = stored.find("achievements"); it != stored.end() && it->is_object()) {
            for (const auto& [id, entry] : it->items()) {
                if (!ValidId(id) || !entry.is_object()) continue;
                memory.achievements.push_back({id, TimeField(entry, "unlocked"), TimeField(entry, "revealed")});
            }
        }
        if (const auto it = stored.find("scores"); it != stored.end() && it->is_object()) {
            for (const auto& [id, entry] : it->items()) {
                if (!ValidId(id) || !entry.is_object()) continue;
                memory.scores.push_back({id, TimeField(entry, "score"), TimeField(entry, "time")});
            }
        }
    }
    // Read is const and leaves the old list in place, so it is merged again on each call until
    // Write deletes it.
    const std::string legacy = settings_.GetString(kLegacyUnlockedKey);
    std::size_t start = 0;
    while (start < legacy.size()) {
        // An empty piece fails ValidId and a repeated id is found already present, so "a,,b,a"
        // adds "a" and "b" once each. Ids known from the JSON keep their recorded times.
        std::size_t end = legacy.find(',', start);
        if (end == std::string::npos) end = legacy.size();
        const std::string id = legacy.substr(start, end - start);
        if (ValidId(id) && FindBy(memory.achievements, id, &AchievementState::id) == nullptr) {
            // When it was unlocked was not kept; 1 stands for "some time before".
            memory.achievements.push_back({id, 1, 1});
        }
        start = end + 1;
    }
    // Ids taken from the old list were appended at the end, so the order that Achievements()
    // promises has to be restored here.
    std::sort(memory.achievements.begin(), memory.achievements.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    std::sort(memory.scores.begin(), memory.scores.end(),
              [](const auto& a, const auto& b) { return a.leaderboard < b.leaderboard; });
    return memory;
}

void LocalGameServices::Write(const Memory& memory) {
    nlohmann::json achievements = nlohmann::json::object();
    for (const AchievementState& state : memory.achievements) {
        achievements[state.id] = {{"unlocked", state.unlockedAt}, {"revealed", state.revealedAt}};
    }
    nlohmann::json scores = nlohmann::json::object();
    for (const BestScore& best : memory.scores) scores[best.leaderboard] = {{"score", best.score}, {"time", best.postedAt}};
    settings_.SetString(kStoreKey, nlohmann::json{{"achievements", achievements}, {"scores", scores}}.dump());
    // The old list goes only after its ids are part of the new value, and the flush comes last to
    // cover both changes.
    if (settings_.HasKey(kLegacyUnlockedKey)) settings_.DeleteKey(kLegacyUnlockedKey);
    settings_.Flush();
}

bool LocalGameServices::UnlockAchievement(std::string_view achievement) {
    if (!ValidId(achievement)) return false;
    Memory memory = Read();
    AchievementState* state = FindBy(memory.achievements, achievement, &AchievementState::id);
    // An achievement that was only revealed already has an entry; it is reused and keeps its
    // reveal time.
    if (state == nullptr) state = &memory.achievements.emplace_back(AchievementState{std::string(achievement)});
    if (state->Unlocked()) return false;
    // At least 1, because 0 means locked: with a clock at 0 the unlock would not stick and would
    // be announced again.
    state->unlockedAt = std::max<std::int64_t>(clock_.UnixSeconds(), 1);
    Write(memory);
    return true;
}

bool LocalGameServices::RevealAchievement(std::string_view achievement) {
    if (!ValidId(achievement)) return false;
    Memory memory = Read();
    AchievementState* state = FindBy(memory.achievements, achievement, &AchievementState::id);
    if (state == nullptr) state = &memory.achievements.emplace_back(AchievementState{std::string(achievement)});
    if (state->revealedAt != 0) return false;
    state->revealedAt = std::max<std::int64_t>(clock_.UnixSeconds(), 1);
    Write(memory);
    return true;
}

bool LocalGameServices::AchievementUnlocked(std::string_view achievement) const {
    Memory memory = Read();
    const AchievementState* state = FindBy(memory.achievements, achievement, &AchievementState::id);
    return state != nullptr && state->Unlocked();
}

std::vector<AchievementState> LocalGameServices::Achievements() const { return Read().achievements; }

void LocalGameServices::SubmitScore(std::string_view leaderboard, std::int64_t score) {
    if (!ValidId(leaderboard)) return;
    Memory memory = Read();
    BestScore* best = FindBy(memory.scores, leaderboard, &BestScore::leaderboard);
    // A tie keeps the earlier entry and its time: with 100 stored, another 100 is ignored and 101
    // replaces it. A board's first score is stored whatever its value, even 0 or below.
    if (best != nullptr && best->score >= score) return;
    if (best == nullptr) best = &memory.scores.emplace_back(BestScore{std::string(leaderboard)});
    best->score = score;
    best->postedAt = clock_.UnixSeconds();
    Write(memory);
}

std::optional<BestScore> LocalGameServices::BestScoreOf(std::string_view leaderboard) const {
    Memory memory = Read();
    // Returns a copy, since the pointer leads into the local memory that ends with this call.
    if (const BestScore* best = FindBy(memory.scores, leaderboard, &BestScore::leaderboard)) return *best;
    return std::nullopt;
}

std::vector<BestScore> LocalGameServices::BestScores() const { return Read().scores; }

}  // namespace bm
