/*
 * Runs the window of a building under upgrade: it shows the name and the time left and closes when
 * there is nothing left to wait for. Widgets are bound by whichever entry point runs first, and
 * after Start a repeating task refreshes the counter and the bar. A close asked for before Start
 * is remembered and carried out at its end. Building facts are read afresh by plot id, and the
 * counter treats a missing building as a finished upgrade. A video's reward may arrive after the
 * window is gone and then works on the building alone.
 */
#include "ui/upgrade_window_behavior.h"

#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/advertising.h"
#include "ui/layout.h"
#include "ui/slide.h"
#include "ui/ui_utils.h"

#include <exception>

namespace bm::ui {

namespace {

// Height the window keeps beyond its scroll content when it is shrunk to fit.
constexpr float kContentMargin = 65.0f;
constexpr std::int64_t kMaxMinutesToShowSeconds = 4;

// These kinds keep the name of their kind: nothing to rename.
bool KeepsItsName(std::string_view buildingTypeKey) {
    return buildingTypeKey == "CompanyHQ" || buildingTypeKey == "Airport" || buildingTypeKey == "ClickerBuilding";
}

}  // namespace

void UpgradeWindowBehavior::BindWidgets() {
    // Several methods call this, so the flag lets only the first call through; another pass would
    // add the click listeners again.
    if (bound_) return;
    bound_ = true;
    const Node& window = GetNode();
    // The header is a local copy of the widget pointers, so what the binding finds is copied back
    // into the members below.
    NameEditWidgets header = NameWidgets();
    BindNameEditHeader(
        window, header, [this] { CloseWindow(); }, [this] { EditName(); }, [this] { ConfirmNameEdit(); });
    textName = header.textName;
    buttonEditName = header.buttonEditName;
    changeName = header.changeName;
    buttonConfirmNameEdit = header.buttonConfirmNameEdit;
    if (textTimeCounter == nullptr) textTimeCounter = FindWidget<Text>(window, "textTimeCounter");
    if (skipWaitingTimeButton == nullptr) skipWaitingTimeButton = FindWidget<Button>(window, "skipWaitingTimeButton");
    if (skipWaitingTimeButton != nullptr) skipWaitingTimeButton->AddListener([this] { WatchAd(); });
    if (upgradeProgressFill == nullptr) {
        // The fill is searched for below the track only, so a "Fill" elsewhere in the window is
        // not picked up.
        if (const Panel* track = FindWidget<Panel>(window, "upgradeProgress")) {
            upgradeProgressFill = FindWidget<Panel>(track->GetNode(), "Fill");
        }
    }
}

void UpgradeWindowBehavior::FillUserInterface() {
    BindWidgets();
    try {
        const BuildingWindowFacts building = environment_.GetBuildingFacts(plotId);
        if (textName != nullptr) textName->SetText(building.name);
    } catch (const std::exception& error) {
        // A missing building is expected here and stays quiet; other failures are logged. Either
        // way the counter is still updated below.
        if (!IsMissingBuildingRecord(error)) GetScene().GetLog().Error(error);
    }
    filled_ = true;
    UpdateCounter();
}

void UpgradeWindowBehavior::Start() {
    BindWidgets();
    Node& window = GetNode();
    environment_.SetCameraLocked(true);
    StartWindowSlide(window, WindowAnimationsDisabled(GetScene()), targetPos, originalPos);
    GetScene().GetScheduler().Repeat(&window, kCounterPeriod, kCounterPeriod, [this] { UpdateCounter(); });
    try {
        if (KeepsItsName(environment_.GetBuildingFacts(plotId).buildingTypeKey)) {
            if (textName != nullptr) textName->GetNode().SetActive(false);
            if (buttonEditName != nullptr) buttonEditName->GetNode().SetActive(false);
        }
    } catch (const std::exception& error) {
        if (!IsMissingBuildingRecord(error)) GetScene().GetLog().Error(error);
    }
    AdaptWindowSize();
    if (skipWaitingTimeButton != nullptr) skipWaitingTimeButton->interactable = environment_.RewardedVideoAvailable();
    // remainingSeconds_ starts at 0, so the counter must have run before the check below, or a
    // window nobody filled would close at once.
    if (!filled_) FillUserInterface();
    // An upgrade that ended between the opening and this first frame, or a close before it.
    if (remainingSeconds_ <= 0 || closeBeforeStart_) CloseWindow();
}

void UpgradeWindowBehavior::Update(double deltaSeconds) {
    StepWindowSlide(GetNode(), deltaSeconds, targetPos, originalPos, animationTimePassed);
}

// Only ever shrinks the window. With content 300 high, a window of 500 becomes 365; with content
// 450 it stays at 500, because 450 is not below 435.
void UpgradeWindowBehavior::AdaptWindowSize() {
    Node& window = GetNode();
    try {
        const auto* scroll = window.GetBehaviorInDescendants<ScrollView>();
        if (scroll == nullptr || scroll->content == nullptr) {
            // Caught at the end of this method, so a window without a scroll view logs the error
            // and keeps its height.
            throw GameError(
                "Could not find content rect, neither alone nor as child of scrollRect. Disable adaptWindowSize!");
        }
        const float contentHeight = Height(*scroll->content);
        if (contentHeight < Height(window) - kContentMargin) {
            SetSizeWithCurrentAnchors(window, Axis::Vertical, contentHeight + kContentMargin);
        }
    } catch (const std::exception& error) {
        GetScene().GetLog().Error(error);
    }
}

void UpgradeWindowBehavior::UpdateCounter() {
    BindWidgets();
    // These values stand when the facts can't be read: no time left and a full bar, which leads to
    // the close at the end.
    std::int64_t remaining = 0;
    double progress = 1.0;
    try {
        const BuildingWindowFacts building = environment_.GetBuildingFacts(plotId);
        remaining = building.upgradeTimeRemaining;
        progress = building.upgradeProgress;
    } catch (const std::exception& error) {
        // A building that is gone has nothing left to wait for.
        if (!IsMissingBuildingRecord(error)) GetScene().GetLog().Error(error);
    }
    if (textTimeCounter != nullptr) {
        const std::string shown = environment_.Texts().ConvertSecondsToTime(remaining, false, kMaxMinutesToShowSeconds);
        // The text and its row are touched only when the shown time differs, so most half-second
        // ticks of a long wait need no new layout.
        if (shown != textTimeCounter->GetText()) {
            textTimeCounter->SetText(shown);
            // The time keeps the size of the texts beside it: its row makes room for it.
            Node* row = textTimeCounter->GetNode().Parent();
            if (Text* label = row != nullptr ? row->GetBehavior<Text>() : nullptr) {
                UIUtils::FitAutoSizeValue(*label, environment_.measurer);
            }
        }
    }
    if (upgradeProgressFill != nullptr) {
        const auto share = static_cast<float>(progress);
        Widget& fill = *upgradeProgressFill;
        // Mirrored windows fill from the right (a full bar reads the same either way).
        if (fill.anchorMin.x > 0.0f && fill.anchorMax.x >= 1.0f) {
            // The left edge moves instead of the right one: a share of 0.25 puts it at 0.75.
            fill.anchorMin.x = 1.0f - share;
        } else {
            fill.anchorMax.x = share;
        }
    }
    remainingSeconds_ = remaining;
    // Before the first frame the window has not come up yet; its start checks again.
    if (remaining <= 0 && Started() && !IsClosing()) CloseWindow();
}

void UpgradeWindowBehavior::EditName() {
    BindWidgets();
    BeginNameEdit(NameWidgets(), environment_.GetBuildingFacts(plotId).name);
}

bool UpgradeWindowBehavior::ConfirmNameEdit() {
    BindWidgets();
    // The qualifier is needed because this method hides the free function of the same name. An
    // empty result means no name was accepted, and nothing is renamed.
    const std::optional<std::string> name = ui::ConfirmNameEdit(NameWidgets());
    if (!name) return false;
    environment_.Game().RenameBuilding(plotId, *name);
    return true;
}

void UpgradeWindowBehavior::WatchAd() {
    if (environment_.advertising == nullptr) return;
    // The callback gets references to the game and the log and copies of the plot id and the
    // lifetime token, because it can't rely on this window's members still existing.
    GameAccess& game = environment_.Game();
    Log& log = GetScene().GetLog();
    // The reward may come after this window is gone; it only needs the building.
    environment_.advertising->ShowRewardedVideo([&game, &log, plotId = plotId, alive = lifetime_.Token(), this] {
        try {
            // The token is tested before anything reaches through this; OnDestroy ends the
            // lifetime it belongs to.
            if (*alive) {
                SkipWaitingTime();
            } else {
                SkipWaitingTimeOf(game, plotId);
            }
        } catch (const std::exception& error) {
            log.Error(error);
        }
    });
}

void UpgradeWindowBehavior::SkipWaitingTime() {
    Node& window = GetNode();
    const std::string building = plotId;
    GameAccess& game = environment_.Game();
    window.Destroy();
    // CloseWindow is not used here, so the camera is released by hand, and before the building's
    // own window opens, so that a lock taken by that window is not undone.
    environment_.SetCameraLocked(false);
    SkipWaitingTimeOf(game, building);
}

void SkipWaitingTimeOf(GameAccess& game, const std::string& plotId) {
    // The time is read again at the moment of the reward. With 0 seconds left the upgrade call is
    // skipped, but the building's window still opens.
    if (game.GetBuildingFacts(plotId).upgradeTimeRemaining > 0) game.UpgradeBuilding(plotId);
    game.OpenDefaultWindow(plotId, true);
}

void UpgradeWindowBehavior::CloseWindow() {
    // Start locks the camera and begins the opening slide, which would override this close; the
    // flag makes it close again afterwards.
    if (!Started()) closeBeforeStart_ = true;
    environment_.SetCameraLocked(false);
    CloseWindowSlide(GetNode(), WindowAnimationsDisabled(GetScene()), targetPos, originalPos);
}

bool UpgradeWindowBehavior::IsClosing() const {
    // Judged by where the slide is heading, not by where the window is, so it holds from the start
    // of the closing slide and keeps UpdateCounter from closing twice.
    return GetNode().IsDestroyed() || targetPos.y <= kWindowHiddenHeight;
}

}  // namespace bm::ui
