#pragma once

#include "engine/game_error.h"
#include "engine/node.h"
#include "ui/text_metrics.h"
#include "ui/window_environment.h"
#include "ui/window_operations.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bm {
class Advertising;
class Analytics;
class Scene;
}  // namespace bm

namespace bm::ui {

class CriticalErrorBehavior;
class PlayerMessage;
class PlayerMessageWithButton;
class TwoChoiceDialogBehavior;

// The window half of the city view: the window container (an ordered list whose order is the
// drawing order), every Open... operation, the two message strips, the dark pane behind
// stacked windows and the per-frame bookkeeping. The city view owns one and forwards to it.
//
// The manager registers itself and its camera lock in the scene's services.
class WindowManager {
public:
    struct Options {
        Node& windowContainer;
        // Where the message strips and the error panel go (above the container).
        Node& overlayParent;
        const TextSource& texts;
        GameAccess* game = nullptr;
        Analytics& analytics;
        Advertising& advertising;
        const TextMeasurer* measurer = nullptr;
    };

    WindowManager(Scene& scene, const Options& options);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Per frame, from the city view's update: the open-window bookkeeping.
    void Update(double deltaSeconds);

    // Lookups on the container.
    std::vector<Node*> GetOpenWindows() const;
    bool WindowOpened() const;
    template <class T>
    bool WindowOfTypeOpen() const {
        return FirstChildWith<T>() != nullptr;
    }
    template <class T>
    T& GetFirstWindowOfType(std::string_view kindName) const {
        if (T* found = FirstChildWith<T>()) return *found;
        throw GameError("No Window of type " + std::string(kindName) + " was found!");
    }
    float TimeSinceLastWindowClosed() const { return timeSinceLastWindowClosed_; }
    bool WindowsWereOpened() const { return windowsWereOpened_; }
    // Names of the windows seen in the previous frame (closing windows left out).
    const std::vector<std::string>& OpenWindowNames() const { return previousNames_; }
    Node* DarkPaneInScene() const;

    // Window templates, registered by the Parts that own the windows. An Open... of a kind
    // without a template logs its event and opens nothing.
    void RegisterTemplate(WindowKind kind, WindowFactory factory);
    bool HasTemplate(WindowKind kind) const { return factories_.contains(kind); }
    // The guarded-open rule, the analytics event and the plot id of the table. A kind without a
    // template logs "Would open the <window> window" after its event.
    Node* Open(WindowKind kind, const WindowOpening& opening = {}, bool allowMultipleWindowsOpened = false);
    // Runs the action once every token reads gone (windows and dialogs that are closing), at
    // once when they already are; it is dropped when the container goes.
    void RunWhenGone(std::vector<std::shared_ptr<const bool>> tokens, std::function<void()> action);

    Node* OpenSettingsWindow(bool allowMultipleWindowsOpened = false);
    Node* OpenCityWindow(bool allowMultipleWindowsOpened = false);
    Node* OpenUpgradeWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenRealEstateWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenShopWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenFactoryWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenStockExchange(bool allowMultipleWindowsOpened = false);
    Node* OpenStockExchangeDetailWindow();
    Node* OpenCompanyWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenWarehouseWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenStartCompanyWindow(const std::string& plotId, bool comingFromBuildMode,
                                 bool allowMultipleWindowsOpened = false);
    Node* OpenResearchDepartmentWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenSelectCompanyWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenChangeProductWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenEditProductWindow(const std::string& plotId, std::int32_t productId, Node* companyWindow,
                                bool allowMultipleWindowsOpened = false);
    Node* OpenClickerWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenAirportWindow(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenMayorMansion(const std::string& plotId, bool allowMultipleWindowsOpened = false);
    Node* OpenRatingWindow();
    Node* OpenBuildingFinderWindow(bool allowMultipleWindowsOpened = false);
    Node* OpenDailyRewardWindow(bool allowMultipleWindowsOpened = false);
    Node* OpenFinancialBalanceWindow(bool allowMultipleWindowsOpened = false);
    Node* OpenStatisticsWindow(bool allowMultipleWindowsOpened = false);
    Node* OpenHireCeoWindow(bool allowMultipleWindowsOpened = false);
    Node* Share();

    // Dialogs and messages.
    TwoChoiceDialogBehavior& OpenTwoChoiceDialogWindow(const std::string& title, const std::string& question,
                                                       const std::string& buttonYesText,
                                                       const std::string& buttonNoText,
                                                       std::function<void()> buttonYesAction,
                                                       std::function<void()> buttonNoAction,
                                                       bool adaptWindowSizeManually = false);
    void ShowPlayerMessage(const std::string& title, const std::string& description, const std::string& buttonText,
                           std::function<void()> onButtonClick, float secondsInForeground,
                           bool buttonInteractable = true);
    void ShowPlayerMessage(const std::string& title, const std::string& description, float secondsInForeground = 3.0f);
    // The message with the missing amount (|money - price|) and a rewarded-video button.
    void OpenNoMoneyDialog(std::int64_t price);
    void OpenNoAirplaneSlotLeftDialog();
    TwoChoiceDialogBehavior& OpenOpportunityRewardDialog(std::int64_t reward);
    CriticalErrorBehavior& OpenCriticalError(const std::exception& error);
    // The topmost open window or dialog closes through its own CloseWindow (Esc on the
    // desktop); false when none is open.
    bool CloseTopmostWindow();
    // Opens the settings window again after 0.5 s (after a theme change).
    void ReopenSettingsWindow();

    PlayerMessage& GetPlayerMessage() const { return *playerMessageBehavior_; }
    PlayerMessageWithButton& GetPlayerMessageWithButton() const { return *playerMessageWithButtonBehavior_; }
    CameraLock& GetCameraLock() { return cameraLock_; }
    Scene& GetScene() const { return scene_; }
    Advertising& GetAdvertising() const { return advertising_; }
    const WindowEnvironment& Environment() const { return environment_; }
    Node& Container() const { return container_; }

private:
    template <class T>
    T* FirstChildWith() const {
        for (const auto& child : container_.Children()) {
            if (child->IsDestroyed()) continue;
            if (T* found = child->GetBehaviorInDescendants<T>()) return found;
        }
        return nullptr;
    }
    void CollectCurrentWindows();
    bool CurrentDiffersFromPrevious() const;
    void OnWindowListChanged();
    void UpdateDarkPane();
    void AdaptWindow(Node& window) const;
    std::string Translate(std::string_view key) const;

    Scene& scene_;
    Node& container_;
    Node& overlayParent_;
    Analytics& analytics_;
    Advertising& advertising_;
    CameraLock cameraLock_;
    WindowEnvironment environment_;
    std::map<WindowKind, WindowFactory> factories_;
    PlayerMessage* playerMessageBehavior_ = nullptr;
    PlayerMessageWithButton* playerMessageWithButtonBehavior_ = nullptr;

    float timeSinceLastWindowClosed_ = 0.0f;
    bool windowsWereOpened_ = false;
    bool hasPreviousList_ = false;
    std::vector<Node*> current_;
    std::vector<std::string> previousNames_;
};

}  // namespace bm::ui
