/*
 * Builds the achievements and leaderboards windows and fills them from the platform's game
 * services. OpenRowsWindow creates one empty row per id and attaches the behavior;
 * FillUserInterface later finds each row by prefix and id and sets its texts. The prefix is
 * written in both places and must agree, because a row that isn't found is skipped without a
 * message. Without a platform the same rows appear, with nothing unlocked and no scores.
 */
#include "ui/game_services_windows.h"

#include "engine/node.h"
#include "platform/game_services.h"
#include "services/achievements.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <vector>

namespace bm::ui {

namespace {

constexpr float kRowHeight = 70.0f;
constexpr float kPadding = 20.0f;

template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

// A window of labelled rows named prefix + id, values filled later by its behavior.
template <class Behavior, std::size_t N>
Behavior& OpenRowsWindow(WindowManager& windows, std::string_view name, std::string_view titleKey,
                         const std::array<std::string_view, N>& ids, std::string_view prefix,
                         const GameServices* platform) {
    const WindowEnvironment& environment = windows.Environment();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(windows.Container(), std::string(name), environment.Texts().Translate(titleKey));
    Node& content = skeleton.content;
    // One padding above the rows and one below: five rows need 5 * 70 + 2 * 20 = 390, the first
    // starting at 20 and the last ending at 370.
    content.Ui().size.y = static_cast<float>(N) * kRowHeight + 2 * kPadding;
    std::vector<Text*> rows;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string rowName = std::string(prefix) + std::string(ids[i]);
        Text& row = AddAutoSizeLabel(content, rowName + "Label", kPadding + static_cast<float>(i) * kRowHeight,
                                     kRowHeight, "", "");
        // The value text is called "Value" at first; renaming it to the row's name is what lets
        // FillUserInterface find it, and tells the values of different rows apart.
        if (Node* value = row.GetNode().FindChild("Value")) value->SetName(rowName);
        rows.push_back(&row);
    }
    // TapClicker passes over container children without this tag, so a window lacking it would not
    // hold the key back from a clicker below.
    skeleton.window.AddTag(kWindowTag);
    auto& behavior = skeleton.window.AddBehavior<Behavior>(environment, platform);
    behavior.autoSizeElements = std::move(rows);
    return behavior;
}

}  // namespace

void AchievementsWindowBehavior::FillUserInterface() {
    BindWidgets();
    const TextSource& texts = Environment().Texts();
    const std::vector<AchievementState> states =
        platform_ != nullptr ? platform_->Achievements() : std::vector<AchievementState>{};
    for (const std::string_view id : services::kAchievements) {
        // The loop follows the game's own ids, so an achievement the platform doesn't report still
        // fills its row, as hidden and locked, and a reported id the game doesn't know is ignored.
        const auto state = std::find_if(states.begin(), states.end(), [id](const auto& s) { return s.id == id; });
        const bool unlocked = state != states.end() && state->Unlocked();
        const bool revealed = state != states.end() && state->Revealed();
        const std::string rowName = "textAchievement" + std::string(id);
        if (auto* label = Find<Text>(GetNode(), rowName + "Label")) {
            // Revealed() alone decides whether the name shows; Unlocked() affects only the value
            // text.
            label->SetText(texts.Translate(revealed ? id : std::string_view("AchievementHidden")));
        }
        if (auto* value = Find<Text>(GetNode(), rowName)) {
            value->SetText(texts.Translate(unlocked ? "AchievementUnlocked" : "AchievementLocked"));
        }
    }
    AdaptAutoSizeElements();
}

void LeaderboardsWindowBehavior::FillUserInterface() {
    BindWidgets();
    const TextSource& texts = Environment().Texts();
    for (const std::string_view id : services::kLeaderboards) {
        const std::string rowName = "textLeaderboard" + std::string(id);
        if (auto* label = Find<Text>(GetNode(), rowName + "Label")) label->SetText(texts.Translate(id));
        if (auto* value = Find<Text>(GetNode(), rowName)) {
            const std::optional<BestScore> best = platform_ != nullptr ? platform_->BestScoreOf(id) : std::nullopt;
            // The test is on the optional, so a posted score of 0 is shown as a number; no
            // platform and no posted score both give the "no score" text.
            value->SetText(best ? texts.FormatNumber(best->score) : texts.Translate("LeaderboardNoScore"));
        }
    }
    AdaptAutoSizeElements();
}

// The ids passed here must be the ones the behavior's FillUserInterface walks through. The window
// comes back with its row texts still empty.
AchievementsWindowBehavior& OpenAchievementsWindow(WindowManager& windows, const GameServices* platform) {
    return OpenRowsWindow<AchievementsWindowBehavior>(windows, kAchievementsWindowName, "AchievementsTitle",
                                                      services::kAchievements, "textAchievement", platform);
}

// The behavior keeps the platform pointer and reads it at each fill, so a platform that isn't null
// must outlive the window.
LeaderboardsWindowBehavior& OpenLeaderboardsWindow(WindowManager& windows, const GameServices* platform) {
    return OpenRowsWindow<LeaderboardsWindowBehavior>(windows, kLeaderboardsWindowName, "LeaderboardsTitle",
                                                      services::kLeaderboards, "textLeaderboard", platform);
}

}  // namespace bm::ui
