#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"
#include "engine/scheduler.h"
#include "ui/controls.h"
#include "ui/lifetime.h"
#include "ui/name_edit.h"
#include "ui/widget.h"
#include "ui/window_environment.h"

#include <cstdint>
#include <string>

namespace bm::ui {

inline constexpr std::string_view kUpgradeWindowName = "UpgradeWindow";

// The window of a building whose upgrade is still in progress: its name and the time left,
// counted down every half second, and a rewarded video that finishes the upgrade at once.
// It is not built on the window base but slides and locks the camera the same way.
// Elements by name: "textName", "changeName", "textTimeCounter", "buttonEditName",
// "buttonConfirmNameEdit", "skipWaitingTimeButton", "buttonClose", a scroll view and
// "upgradeProgress", a bar whose filled part ("Fill") spans the share of the upgrade's time
// that has passed.
class UpgradeWindowBehavior final : public Behavior {
public:
    static constexpr double kCounterPeriod = 0.5;

    explicit UpgradeWindowBehavior(const WindowEnvironment& environment) : environment_(environment) {}

    void Start() override;
    void Update(double deltaSeconds) override;
    void OnDestroy() override { lifetime_.End(); }

    void BindWidgets();
    // The name, then the counter (the opener calls it before the window's first frame).
    void FillUserInterface();
    // The time left and the bar; at 0 (or when the building is gone) the window closes.
    void UpdateCounter();
    void EditName();
    bool ConfirmNameEdit();
    // Shows a rewarded video whose reward is SkipWaitingTime.
    void WatchAd();
    // Finishes the upgrade now, removes this window without sliding and opens the building's
    // own window beside any others.
    void SkipWaitingTime();
    void CloseWindow();
    bool IsClosing() const;

    Text* textName = nullptr;
    InputField* changeName = nullptr;
    Text* textTimeCounter = nullptr;
    Button* buttonEditName = nullptr;
    Button* buttonConfirmNameEdit = nullptr;
    Button* skipWaitingTimeButton = nullptr;
    Panel* upgradeProgressFill = nullptr;
    std::string plotId;
    Vec2 targetPos;
    Vec2 originalPos;
    float animationTimePassed = 0.0f;

private:
    void AdaptWindowSize();
    NameEditWidgets NameWidgets() const { return {textName, buttonEditName, changeName, buttonConfirmNameEdit}; }

    WindowEnvironment environment_;
    bool bound_ = false;
    bool filled_ = false;
    bool closeBeforeStart_ = false;
    std::int64_t remainingSeconds_ = 0;
    Lifetime lifetime_;
};

// The reward of a video watched for the upgrade of plotId: the upgrade ends at once, unless it
// ended by itself while the video played (a second level must not be given away); then the
// window goes (when still there) and the building's own window opens.
void SkipWaitingTimeOf(GameAccess& game, const std::string& plotId);

}  // namespace bm::ui
