#pragma once

#include "economy/clicker.h"
#include "engine/routine.h"
#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace bm {
class CityScene;
}

namespace bm::ui {

inline constexpr std::string_view kClickerWindowName = "ClickerWindow";
inline constexpr std::string_view kClickingPageName = "ClickingPage";
inline constexpr std::string_view kOpportunitiesPageName = "OpportunitiesPage";
inline constexpr std::string_view kTapSoundPath = "Audio/Effects/Tap.wav";

// The clicker building's window: a tab holder with the clicking page and the opportunities page.
class ClickerWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;
};

// Builds one page as the last child of the holder and returns its node.
using ClickerPageFactory = std::function<Node&(Node& holder)>;

// The tab holder: "buttonClicking" and "buttonOpportunities" choose the page shown inside the
// holder's node; the chosen button shows its "Selected" bar, the other one hides it.
class ClickerContentContainer final : public Behavior {
public:
    void Start() override;

    void SelectClicking();
    void SelectOpportunities();
    // Destroys the page shown and creates the given one in its place.
    void SelectItem(const ClickerPageFactory& page, Button& button);
    Node* PageShown() const { return pageShown_; }

    Button* buttonClicking = nullptr;
    Button* buttonOpportunities = nullptr;
    ClickerPageFactory itemClicking;
    ClickerPageFactory itemOpportunities;

private:
    Node* pageShown_ = nullptr;
};

// The clicking page: every tap on "buttonTap" pays the multiplier (three times with a running
// booster); the multiplier and the booster are bought with a confirmation; a watch on the tap
// rhythm closes the window when three 10-second spans in a row show the same number of taps.
class ClickerBehavior final : public Behavior {
public:
    static constexpr double kRhythmSpanSeconds = 10.0;
    static constexpr double kRhythmPauseSeconds = 20.0;

    ClickerBehavior(CityScene& scene, const WindowEnvironment& environment);

    void Start() override;
    void OnDestroy() override;

    void IncreaseMoney();
    void IncreaseMultiplier();
    void IncreaseMultiplierConfirmed();
    void BuyBooster();
    void BuyBoosterConfirmed();
    void CloseConfirmationDialog();
    void FillUserInterface();
    void BackgroundProcess();
    bool BoosterActivated() const { return clicker_.BoosterActivated(); }
    std::int32_t BoosterAdvantage() const { return clicker_.BoosterAdvantage(); }
    std::int64_t PriceIncreaseMultiplier() const { return clicker_.PriceIncreaseMultiplier(); }
    std::int64_t PriceBooster() const { return clicker_.PriceBooster(); }
    static std::int64_t NewMultiplier(std::int32_t multiplier) { return Clicker::NewMultiplier(multiplier); }

    Text* moneyCounter = nullptr;
    Text* multiplierCounter = nullptr;
    Text* boosterCounter = nullptr;
    Button* buttonIncreaseMultiplier = nullptr;
    Button* buttonBuyBooster = nullptr;
    Button* buttonTap = nullptr;
    DialogHandle confirmationDialog;
    std::int64_t clicks = 0;

private:
    Routine WatchTapRhythm();
    bool ConfirmationShowing() const;
    // While any confirmation is up, purchase taps are ignored.
    bool PurchaseBlocked() const;
    // A dialog button's action that runs only while this page is there.
    std::function<void()> PageAction(void (ClickerBehavior::*operation)());
    void CloseClickerWindow();

    CityScene& scene_;
    WindowEnvironment environment_;
    Clicker clicker_;
    Lifetime lifetime_;
};

// The clicker window's template (registered for the clicker kind).
Node& BuildClickerWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
// The opportunities page: a frame named "OpportunitiesPage" that the opportunities list fills.
Node& BuildOpportunitiesPage(Node& holder, const WindowEnvironment& environment);

// The city scene a window of the city view belongs to; GameError outside a city scene.
CityScene& CityOf(const Behavior& behavior);

}  // namespace bm::ui
