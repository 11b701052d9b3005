/*
 * Opens the game's windows, dialogs and message strips and keeps the window container in order
 * from frame to frame. The named open functions pack their arguments into a WindowOpening and pass
 * through Open, which applies the guard, logs the event and runs the registered template. Update
 * then compares the container's child names with those of the frame before and, on a change,
 * removes a duplicate, adapts the layout and adds or drops the dark pane. Dialogs are built
 * straight into the container, while the two message strips are built once and reused. Templates
 * must be registered before their windows can open.
 */
#include "ui/window_manager.h"

#include "economy/math_utils.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "platform/advertising.h"
#include "platform/analytics.h"
#include "ui/building_window_behavior.h"
#include "ui/component_utils.h"
#include "ui/critical_error_behavior.h"
#include "ui/layout.h"
#include "ui/player_message.h"
#include "ui/right_to_left.h"
#include "ui/text_placeholders.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <limits>

namespace bm::ui {

namespace {

constexpr float kMessageSeconds = 4.0f;
// Offsets from the parent's left and right edges; the right one is negative because it points
// inward.
constexpr float kCaptionLeftInset = 55.0f;
constexpr float kCaptionRightInset = -10.0f;

// Visits each child before its own descendants, never the starting node, and skips a destroyed
// node together with everything below it. The child lists are being iterated meanwhile, so visit
// must not add or remove nodes.
template <class F>
void ForEachNodeBelow(Node& node, const F& visit) {
    for (const auto& child : node.Children()) {
        if (child->IsDestroyed()) continue;
        visit(*child);
        ForEachNodeBelow(*child, visit);
    }
}

bool IsListItem(const Node& node) {
    return std::any_of(kListItemTags.begin(), kListItemTags.end(),
                       [&](std::string_view tag) { return node.HasTag(tag); });
}

// Makes room for the picture beside a button's caption. Buttons lacking either a text or an image
// below them, and list items, keep the layout they were built with. The values set are absolute,
// so running this again on the next list change gives the same result.
void ApplyButtonSpacing(Node& buttonNode) {
    if (IsListItem(buttonNode)) return;
    if (!ComponentUtils::ComponentExistsInChildren<Text>(buttonNode, false)) return;
    if (!ComponentUtils::ComponentExistsInChildren<Image>(buttonNode, false)) return;
    Text& caption = ComponentUtils::GetComponentOnlyInChildren<Text>(buttonNode);
    caption.anchorMin = {0.0f, 0.0f};
    caption.anchorMax = {1.0f, 1.0f};
    // With the anchors at both edges, a parent 300 units wide leaves the caption the span from 55
    // to 290, which is 235 units.
    SetOffsets(caption.GetNode(), {kCaptionLeftInset, 0.0f}, {kCaptionRightInset, 0.0f});
}

bool IsClosingWindow(const Node& node) {
    const auto* window = node.GetBehavior<BuildingWindowBehavior>();
    return window != nullptr && window->IsClosing();
}

}  // namespace

WindowManager::WindowManager(Scene& scene, const Options& options)
    : scene_(scene),
      container_(options.windowContainer),
      overlayParent_(options.overlayParent),
      analytics_(options.analytics),
      advertising_(options.advertising) {
    // The environment keeps pointers, so the text source, game and measurer in the options must
    // outlive the manager. It is filled before the strips are built because both strip behaviours
    // receive it.
    environment_.texts = &options.texts;
    environment_.game = options.game;
    environment_.cameraLock = &cameraLock_;
    environment_.measurer = options.measurer;
    environment_.windows = this;
    environment_.advertising = &advertising_;
    Node& plain = BuildPlayerMessage(overlayParent_, false);
    playerMessageBehavior_ = &plain.AddBehavior<PlayerMessage>(environment_);
    Node& withButton = BuildPlayerMessage(overlayParent_, true);
    playerMessageWithButtonBehavior_ = &withButton.AddBehavior<PlayerMessageWithButton>(environment_);
    // Other code finds the manager and the shared camera lock through the scene's services. Both
    // entries are raw pointers into this object, so the destructor has to take them out again.
    scene_.GetServices().Register<WindowManager>(this);
    scene_.GetServices().Register<CameraLock>(&cameraLock_);
}

WindowManager::~WindowManager() {
    scene_.GetServices().Unregister<CameraLock>(&cameraLock_);
    scene_.GetServices().Unregister<WindowManager>(this);
}

std::string WindowManager::Translate(std::string_view key) const {
    return environment_.Texts().Translate(key);
}

// ---- bookkeeping ------------------------------------------------------------------------

void WindowManager::Update(double deltaSeconds) {
    // The timer restarts only on the change from some window to none, which the flag remembers
    // from earlier frames; otherwise it would be held at zero for as long as nothing is open.
    if (WindowOpened()) {
        windowsWereOpened_ = true;
    } else if (windowsWereOpened_) {
        timeSinceLastWindowClosed_ = 0.0f;
        windowsWereOpened_ = false;
    }
    // Added after the reset, so the frame that notices the closing already counts: with a step of
    // 0.02 the timer reads 0.02 at its end. It also keeps running while windows are open.
    timeSinceLastWindowClosed_ += static_cast<float>(deltaSeconds);

    CollectCurrentWindows();
    // The first call only records a list, as there is nothing to compare it with. The handler must
    // run before the names are stored below, since it depends on the old list still being there
    // for the comparison.
    if (hasPreviousList_ && CurrentDiffersFromPrevious()) OnWindowListChanged();
    if (!hasPreviousList_ || CurrentDiffersFromPrevious()) {
        previousNames_.resize(current_.size());
        // Names are copied instead of keeping node pointers, because a window from this frame may
        // no longer exist in the next.
        for (std::size_t i = 0; i < current_.size(); ++i) previousNames_[i] = current_[i]->Name();
        hasPreviousList_ = true;
    }
}

void WindowManager::CollectCurrentWindows() {
    current_.clear();
    for (const auto& child : container_.Children()) {
        // Leaving out closing windows lets the same kind be opened again during the closing slide
        // without the new one being taken for a duplicate. It also means the list changes when the
        // closing starts, not when the node goes.
        if (child->IsDestroyed() || IsClosingWindow(*child)) continue;
        current_.push_back(child.get());
    }
}

// Compares position by position, so a new order counts as a change too: "City", "Shop" differs
// from "Shop", "City".
bool WindowManager::CurrentDiffersFromPrevious() const {
    if (current_.size() != previousNames_.size()) return true;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (current_[i]->Name() != previousNames_[i]) return true;
    }
    return false;
}

void WindowManager::OnWindowListChanged() {
    const bool rightToLeft = environment_.Texts().RightToLeft();
    for (std::size_t i = 0; i < current_.size(); ++i) {
        Node& window = *current_[i];
        // Looks only at windows earlier in the list, so the first of two equal names survives. For
        // "Shop", "Shop" the second is destroyed, and the next Update sees one name instead of two
        // and runs this handler again.
        const bool duplicate = std::any_of(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(i),
                                           [&](const Node* earlier) { return earlier->Name() == window.Name(); });
        if (duplicate) {
            // The newer of two windows with one name goes; the rest of the list waits for the
            // next change.
            window.Destroy();
            break;
        }
        if (rightToLeft) AdaptForRightToLeft(window);
        AdaptWindow(window);
    }
    UpdateDarkPane();
}

void WindowManager::AdaptWindow(Node& window) const {
    // Only nodes below the window are looked at, so a button on the window's root node would not
    // be adjusted.
    ForEachNodeBelow(window, [](Node& node) {
        if (node.GetBehavior<Button>() != nullptr) ApplyButtonSpacing(node);
    });
}

void WindowManager::UpdateDarkPane() {
    // A window destroyed as a duplicate above no longer counts.
    const auto windows = std::count_if(current_.begin(), current_.end(), [](const Node* node) {
        // The pane is itself a child of the container, so it has to be left out; counted as a
        // window, it would keep itself alive once a single window remained.
        return !node->IsDestroyed() && !node->HasTag(kDarkPaneTag);
    });
    Node* pane = DarkPaneInScene();
    if (windows > 1) {
        if (pane == nullptr) pane = &BuildDarkPane(container_);
        // Index 1 lies directly above the first child: "City", "Shop", "Rating" becomes "City",
        // pane, "Shop", "Rating", which darkens only the first. Setting it on each change corrects
        // the place of a newly built pane as well as an existing one.
        pane->SetSiblingIndex(1);
    } else if (pane != nullptr) {
        pane->Destroy();
    }
}

Node* WindowManager::DarkPaneInScene() const {
    for (const auto& child : container_.Children()) {
        if (!child->IsDestroyed() && child->HasTag(kDarkPaneTag)) return child.get();
    }
    return nullptr;
}

std::vector<Node*> WindowManager::GetOpenWindows() const {
    return ComponentUtils::GetAllChildren(container_);
}

// Counts every child that is not destroyed, including windows still closing and the dark pane, so
// it can be true while the list used by Update is empty.
bool WindowManager::WindowOpened() const {
    return std::any_of(container_.Children().begin(), container_.Children().end(),
                       [](const auto& child) { return !child->IsDestroyed(); });
}

// ---- windows ----------------------------------------------------------------------------

void WindowManager::RegisterTemplate(WindowKind kind, WindowFactory factory) {
    // A second registration for the same kind replaces the first.
    factories_[kind] = std::move(factory);
}

// Returns null when the guard refuses or no template is registered. The guard applies only to
// operations marked as guarded, and allowMultipleWindowsOpened lifts it.
Node* WindowManager::Open(WindowKind kind, const WindowOpening& opening, bool allowMultipleWindowsOpened) {
    const WindowOperation& operation = OperationFor(kind);
    if (operation.guarded && !allowMultipleWindowsOpened && WindowOpened()) return nullptr;
    // Logged after the guard but before the template lookup, so a refused opening leaves no event
    // while one without a template still does.
    analytics_.LogEvent(std::string(operation.analyticsEvent));
    const auto factory = factories_.find(kind);
    if (factory == factories_.end()) {
        scene_.GetLog().Info("Would open the " + std::string(operation.window) + " window");
        return nullptr;
    }
    Node& window = factory->second(container_, environment_, opening);
    window.AddTag(kWindowTag);
    if (operation.setsPlotId) {
        // The plot id is set after the template has built the window, so the factory itself must
        // read it from the opening. Windows without the building behaviour are left as they are.
        if (auto* base = window.GetBehavior<BuildingWindowBehavior>()) base->plotId = opening.plotId;
    }
    return &window;
}

namespace {
// Each token stands for something that is alive while its flag is true. A null token or a false
// flag counts as gone, and an empty list is gone from the start.
bool AllGone(const std::vector<std::shared_ptr<const bool>>& tokens) {
    return std::none_of(tokens.begin(), tokens.end(), [](const auto& alive) { return alive != nullptr && *alive; });
}

Routine RunOnceGone(std::vector<std::shared_ptr<const bool>> tokens, std::function<void()> action) {
    // The wait refers to the tokens by reference, which holds because the parameter was taken by
    // value and lives in the coroutine's frame until the action has run.
    co_await WaitUntil{[&tokens] { return AllGone(tokens); }};
    action();
}
}  // namespace

// The action runs inside this call when nothing is left to wait for, and otherwise later from the
// scheduler, so callers must be ready for both.
void WindowManager::RunWhenGone(std::vector<std::shared_ptr<const bool>> tokens, std::function<void()> action) {
    if (AllGone(tokens)) {
        action();
        return;
    }
    scene_.GetScheduler().Start(&container_, RunOnceGone(std::move(tokens), std::move(action)));
}

namespace {
WindowOpening ForPlot(const std::string& plotId) {
    WindowOpening opening;
    opening.plotId = plotId;
    return opening;
}
}  // namespace

Node* WindowManager::OpenSettingsWindow(bool allow) {
    return Open(WindowKind::Settings, {}, allow);
}
Node* WindowManager::OpenCityWindow(bool allow) {
    return Open(WindowKind::City, {}, allow);
}
Node* WindowManager::OpenUpgradeWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::Upgrade, ForPlot(plotId), allow);
}
Node* WindowManager::OpenRealEstateWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::RealEstate, ForPlot(plotId), allow);
}
Node* WindowManager::OpenShopWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::Shop, ForPlot(plotId), allow);
}
Node* WindowManager::OpenFactoryWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::Factory, ForPlot(plotId), allow);
}
Node* WindowManager::OpenStockExchange(bool allow) {
    return Open(WindowKind::StockExchange, {}, allow);
}
Node* WindowManager::OpenStockExchangeDetailWindow() {
    return Open(WindowKind::StockExchangeDetail);
}
Node* WindowManager::OpenCompanyWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::Company, ForPlot(plotId), allow);
}
Node* WindowManager::OpenWarehouseWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::Warehouse, ForPlot(plotId), allow);
}
Node* WindowManager::OpenStartCompanyWindow(const std::string& plotId, bool comingFromBuildMode, bool allow) {
    WindowOpening opening = ForPlot(plotId);
    opening.comingFromBuildMode = comingFromBuildMode;
    return Open(WindowKind::StartCompany, opening, allow);
}
Node* WindowManager::OpenResearchDepartmentWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::ResearchDepartment, ForPlot(plotId), allow);
}
Node* WindowManager::OpenSelectCompanyWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::SelectCompany, ForPlot(plotId), allow);
}
Node* WindowManager::OpenChangeProductWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::ChangeProduct, ForPlot(plotId), allow);
}
Node* WindowManager::OpenEditProductWindow(const std::string& plotId, std::int32_t productId, Node* companyWindow,
                                           bool allow) {
    WindowOpening opening = ForPlot(plotId);
    opening.productId = productId;
    // The calling window travels as a raw pointer, so whoever uses it later must know that the
    // window still exists.
    opening.callingWindow = companyWindow;
    return Open(WindowKind::EditProduct, opening, allow);
}
Node* WindowManager::OpenClickerWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::Clicker, ForPlot(plotId), allow);
}
Node* WindowManager::OpenAirportWindow(const std::string& plotId, bool allow) {
    return Open(WindowKind::Airport, ForPlot(plotId), allow);
}
Node* WindowManager::OpenMayorMansion(const std::string& plotId, bool allow) {
    return Open(WindowKind::MayorMansion, ForPlot(plotId), allow);
}
Node* WindowManager::OpenRatingWindow() {
    return Open(WindowKind::Rating);
}
Node* WindowManager::OpenBuildingFinderWindow(bool allow) {
    return Open(WindowKind::BuildingFinder, {}, allow);
}
Node* WindowManager::OpenDailyRewardWindow(bool allow) {
    return Open(WindowKind::DailyReward, {}, allow);
}
Node* WindowManager::OpenStatisticsWindow(bool allow) {
    return Open(WindowKind::Statistics, {}, allow);
}

Node* WindowManager::OpenFinancialBalanceWindow(bool allow) {
    return Open(WindowKind::FinancialBalance, {}, allow);
}
Node* WindowManager::OpenHireCeoWindow(bool allow) {
    return Open(WindowKind::HireCeo, {}, allow);
}
Node* WindowManager::Share() {
    return Open(WindowKind::Postcard);
}

// ---- dialogs and messages ---------------------------------------------------------------

TwoChoiceDialogBehavior& WindowManager::OpenTwoChoiceDialogWindow(const std::string& title, const std::string& question,
                                                                  const std::string& buttonYesText,
                                                                  const std::string& buttonNoText,
                                                                  std::function<void()> buttonYesAction,
                                                                  std::function<void()> buttonNoAction,
                                                                  bool adaptWindowSizeManually) {
    // Dialogs do not pass through Open: no guard applies, no event is logged and the window tag is
    // not added here. They still join the container's list, so Update counts them for duplicates
    // and the dark pane.
    Node& node = BuildTwoChoiceDialog(container_);
    auto& dialog = node.AddBehavior<TwoChoiceDialogBehavior>(environment_);
    dialog.FillUserInterface(title, question, buttonYesText, buttonNoText);
    dialog.adaptSizeManually = adaptWindowSizeManually;
    // Without a second caption the dialog has one button. That button takes the yes action, and
    // buttonNoAction is dropped.
    if (buttonNoText.empty()) {
        dialog.SetOnlyOneButtonActive();
        if (dialog.buttonUniversal != nullptr) {
            TwoChoiceDialogBehavior::SetOnClickButton(*dialog.buttonUniversal, std::move(buttonYesAction));
        }
    } else {
        if (dialog.buttonYes != nullptr)
            TwoChoiceDialogBehavior::SetOnClickButton(*dialog.buttonYes, std::move(buttonYesAction));
        if (dialog.buttonNo != nullptr)
            TwoChoiceDialogBehavior::SetOnClickButton(*dialog.buttonNo, std::move(buttonNoAction));
    }
    return dialog;
}

void WindowManager::ShowPlayerMessage(const std::string& title, const std::string& description,
                                      const std::string& buttonText, std::function<void()> onButtonClick,
                                      float secondsInForeground, bool buttonInteractable) {
    // Without a button caption the plain strip is used, and both the click action and
    // buttonInteractable are ignored.
    if (buttonText.empty()) {
        playerMessageBehavior_->OpenWindow(title, description, secondsInForeground);
        return;
    }
    playerMessageWithButtonBehavior_->OpenWindow(title, description, buttonText, std::move(onButtonClick),
                                                 secondsInForeground, buttonInteractable);
}

void WindowManager::ShowPlayerMessage(const std::string& title, const std::string& description,
                                      float secondsInForeground) {
    playerMessageBehavior_->OpenWindow(title, description, secondsInForeground);
}

void WindowManager::OpenNoMoneyDialog(std::int64_t price) {
    if (environment_.game == nullptr) throw GameError("WindowManager: the no-money dialog needs the game's money");
    const TextSource& texts = environment_.Texts();
    const std::int64_t money = environment_.game->Money();
    // Money may be negative while the game runs; the difference saturates instead of wrapping.
    std::int64_t difference = 0;
    // Money of 300 against a price of 1000 gives -700, shown as 700 missing. Overflow needs
    // strongly negative money and a huge price, and then the largest amount is shown.
    if (__builtin_sub_overflow(money, price, &difference)) difference = std::numeric_limits<std::int64_t>::max();
    const std::int64_t missing = MathUtils::Abs(difference);
    const std::string description =
        FillPlaceholder(Translate("NoMoneyDescription"), texts.FormatMoney(missing, false), 0);
    ShowPlayerMessage(
        Translate("NoMoneyTitle"), description, Translate("NoMoneyButtonText"),
        [this] {
            // The reward is asked for when the video's callback runs, so the amount paid and the
            // amount shown are the same value, read once. The callbacks hold this manager and use
            // its game pointer, so both must still exist then.
            advertising_.ShowRewardedVideo([this] {
                const std::int64_t reward = environment_.game->RewardedVideoReward();
                environment_.game->AddMoney(reward);
                // This overload uses the plain strip, so closing the strip with the button does
                // not take the thanks away.
                ShowPlayerMessage(
                    FillPlaceholder(Translate("MoneyEarnedTitle"), environment_.Texts().FormatMoney(reward, false), 0),
                    Translate("MoneyEarnedDescription"), kMessageSeconds);
            });
            playerMessageWithButtonBehavior_->CloseWindow();
        },
        kMessageSeconds, advertising_.IsRewardedVideoAvailable());
}

void WindowManager::OpenNoAirplaneSlotLeftDialog() {
    ShowPlayerMessage(Translate("NoAirplaneSlotsTitle"), Translate("NoAirplaneSlotsMessage"), kMessageSeconds);
}

TwoChoiceDialogBehavior& WindowManager::OpenOpportunityRewardDialog(std::int64_t reward) {
    const std::string message =
        FillPlaceholder(Translate("OpportunityCompletedMessage"), environment_.Texts().FormatMoney(reward, false), 0);
    TwoChoiceDialogBehavior& dialog =
        OpenTwoChoiceDialogWindow(Translate("OpportunityCompletedTitle"), message, Translate("Okay"), "", {}, {}, true);
    if (dialog.buttonUniversal != nullptr) {
        // The action is attached after the dialog exists because it needs the reference to close
        // it.
        TwoChoiceDialogBehavior::SetOnClickButton(*dialog.buttonUniversal, [&dialog] { dialog.CloseWindow(); });
    }
    // The dialog was opened with manual size adaptation, so this delayed call is what fits its
    // size to the message. The task is started on the dialog's own node.
    scene_.GetScheduler().Delay(&dialog.GetNode(), 0.1, [&dialog] { dialog.AdaptWindowSize(); });
    return dialog;
}

CriticalErrorBehavior& WindowManager::OpenCriticalError(const std::exception& error) {
    // Built under the overlay parent instead of the window container, so the panel takes no part
    // in the window list, the guard or the dark pane.
    Node& panel = BuildCriticalError(overlayParent_);
    auto& behavior = panel.AddBehavior<CriticalErrorBehavior>();
    behavior.SetException(error);
    return behavior;
}

bool WindowManager::CloseTopmostWindow() {
    const auto& children = container_.Children();
    // Later children lie on top, so the search runs backwards. Hidden nodes and building windows
    // already closing are skipped, and nodes with neither behaviour, such as the dark pane, are
    // passed over. Unlike the keyboard's function of the same name, this calls CloseWindow
    // directly and does not ask whether a dialog may be cancelled.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        Node& node = **child;
        if (node.IsDestroyed() || !node.IsActiveSelf() || IsClosingWindow(node)) continue;
        if (auto* dialog = node.GetBehavior<TwoChoiceDialogBehavior>()) {
            dialog->CloseWindow();
            return true;
        }
        if (auto* window = node.GetBehavior<BuildingWindowBehavior>()) {
            window->CloseWindow();
            return true;
        }
    }
    return false;
}

void WindowManager::ReopenSettingsWindow() {
    // Half a second leaves time for the current window to go. Passing false keeps Open's guard in
    // force, so if the settings operation is guarded and some window is still in the container by
    // then, nothing opens.
    scene_.GetScheduler().Delay(&container_, 0.5, [this] { OpenSettingsWindow(false); });
}

}  // namespace bm::ui
