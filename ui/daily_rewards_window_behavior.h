#pragma once

#include "features/prize_wheel.h"
#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <memory>
#include <string_view>

namespace bm {
class CityScene;
}

namespace bm::ui {

class WindowManager;

inline constexpr std::string_view kDailyRewardWindowName = "DailyRewardWindow";

// The prize wheel on screen: the disc ("wheel") with its 16 sectors ("Sector0" ... each with
// "icon" and "text"), the pointer, the turn control "buttonTurn", the ticket counter
// "textTicketCounter" and the prize text "textPrize". The rules are the FortuneWheel's; this
// behaviour shows them and turns the control on and off.
class FortuneWheelBehavior final : public Behavior {
public:
    FortuneWheelBehavior(CityScene& scene, const WheelTable& table);

    void Start() override;
    void Update(double deltaSeconds) override;

    // The turn control's action: a spin when a ticket is left, else nothing.
    void TurnWheel();
    void UpdateTicketCounter();
    // Pays the sector at the pointer and shows its label.
    void GiveReward();

    FortuneWheel& Wheel() { return wheel_; }
    const FortuneWheel& Wheel() const { return wheel_; }

    Node* wheel = nullptr;
    Button* buttonTurn = nullptr;
    Text* textTicketCounter = nullptr;
    Text* textPrize = nullptr;
    // Runs after a spin that leaves no ticket.
    std::function<void()> onNoTicketLeft;

private:
    void ShowPrize(const WheelSector& sector);
    void ApplyControlState();
    void PlaceSectors();

    CityScene& scene_;
    FortuneWheel wheel_;
    std::vector<Node*> sectorNodes_;
};

// The daily reward window: the prize wheel. It closes itself 3 seconds after a spin that
// leaves no ticket.
class DailyRewardsWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;

    // Closes the window 3 seconds from now (once; a window already going is left alone).
    void AutomaticClose();
    bool AutomaticCloseArranged() const { return closeArranged_; }

    FortuneWheelBehavior* fortuneWheel = nullptr;

private:
    bool closeArranged_ = false;
};

// The daily reward window's template, built as the container's last child. GameError when
// the city's wheel table cannot be read.
Node& BuildDailyRewardWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);

}  // namespace bm::ui
