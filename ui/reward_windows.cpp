/*
 * Ties the daily reward and mayor's mansion window kinds to the functions that build them, within
 * the given window manager.
 */
#include "ui/reward_windows.h"

#include "ui/daily_rewards_window_behavior.h"
#include "ui/mayor_mansion_window_behavior.h"
#include "ui/window_manager.h"

namespace bm::ui {

void RegisterRewardWindowTemplates(WindowManager& windows) {
    windows.RegisterTemplate(WindowKind::DailyReward, BuildDailyRewardWindow);
    windows.RegisterTemplate(WindowKind::MayorMansion, BuildMayorMansionWindow);
}

}  // namespace bm::ui
