#pragma once

namespace bm::ui {

class WindowManager;

// Registers the windows of the game's rewards: the daily reward window with the prize wheel
// and the mayor's mansion.
void RegisterRewardWindowTemplates(WindowManager& windows);

}  // namespace bm::ui
