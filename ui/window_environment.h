#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace bm {
class Advertising;
class CityScene;
class Scene;
}  // namespace bm

namespace bm::ui {

class TextMeasurer;
class WindowManager;

// Texts windows show: translations by key and the game's number formats.
class TextSource {
public:
    virtual ~TextSource() = default;
    virtual std::string Translate(std::string_view key) const = 0;
    virtual std::string FormatMoney(std::int64_t amount, bool withSign) const = 0;
    virtual std::string FormatNumber(std::int64_t number) const = 0;
    // A duration in hours, minutes and seconds (see MathUtils::ConvertSecondsToTime); without
    // the game's formatting, plain seconds.
    virtual std::string ConvertSecondsToTime(std::int64_t seconds, bool useAbbreviations,
                                             std::int64_t maxMinutesToShowSeconds) const {
        (void)useAbbreviations;
        (void)maxMinutesToShowSeconds;
        return FormatNumber(seconds);
    }
    // The current language reads right to left.
    virtual bool RightToLeft() const = 0;
    // A text put together from several parts (a formula with its numbers) reads right in a
    // right-to-left language only when the parts are joined in reading order and the whole is
    // then reordered for drawing: a source whose Translate, FormatMoney, FormatNumber and
    // FormatDecimal give reading order, and that reordering of one line. Without a right-to-left language both leave the texts as they are.
    virtual const TextSource& ReadingOrder() const { return *this; }
    virtual std::string ToDrawingOrder(std::string_view readingOrder) const { return std::string(readingOrder); }
    // A price with two decimals ("C2"); without the game's formatting, plain digits.
    virtual std::string FormatMoneyWithDecimals(float amount) const;
    // A number with a fixed count of decimals ("N" + decimals).
    virtual std::string FormatDecimal(float number, int decimals) const;
    // "a/b" (mirrored for right-to-left languages).
    virtual std::string FormatAsFraction(std::int64_t a, std::int64_t b) const {
        return FormatNumber(a) + "/" + FormatNumber(b);
    }
    virtual std::string CurrencySymbol() const { return "$"; }
    // A decimal number typed in the device's number format; none when the text is not one.
    // Without the game's culture, the invariant form ("12.5").
    virtual std::optional<double> ParseNumber(std::string_view text) const;
};

// What the window base shows of the building a window belongs to.
struct BuildingWindowFacts {
    std::string name;
    std::string buildingTypeKey;        // the kind's enumerator name, also its translation key
    std::int64_t financialBalance = 0;  // per hour
    std::int32_t level = 1;
    std::int32_t tenants = 0;  // truncated toward zero
    std::int32_t maxTenants = 0;
    std::int64_t upgradeTimeRemaining = 0;  // seconds; above 0 while an upgrade is in progress
    double upgradeProgress = 1.0;           // share of the running upgrade's time that has passed
};

// Whether the building can go up a level and what that costs (asked only by windows with an
// upgrade button).
struct UpgradeFacts {
    bool atMaximumLevel = false;
    bool nextLevelFitsPlot = true;
    std::int64_t price = 0;  // of going from the current level to the next
};

// The game's lookups and operations that windows call; windows change no state themselves.
class GameAccess {
public:
    virtual ~GameAccess() = default;
    // Fails with "BuildingPropertiesNotFoundException: ..." when no record has the plot id.
    virtual BuildingWindowFacts GetBuildingFacts(const std::string& plotId) const = 0;
    // Fails like GetBuildingFacts, or when the record's catalogue entry is gone.
    virtual UpgradeFacts GetUpgradeFacts(const std::string& plotId) const = 0;
    virtual void RenameBuilding(const std::string& plotId, const std::string& name) = 0;
    virtual std::int64_t Money() const = 0;
    // Adds to the player's money and refreshes the money counter.
    virtual void AddMoney(std::int64_t amount) = 0;
    // Takes from the player's money and refreshes the money counter.
    virtual void SubtractMoney(std::int64_t amount) = 0;
    // What one rewarded video pays now.
    virtual std::int64_t RewardedVideoReward() const = 0;
    // One level up at once (model, effects, achievement); moves no money. Fails like
    // GetUpgradeFacts.
    virtual void UpgradeBuilding(const std::string& plotId) = 0;
    // Removes the building record (when there is one) and empties its plot; refunds nothing.
    virtual void DemolishBuilding(const std::string& plotId) = 0;
    // The city view's default window for the building (a tap on it opens the same).
    virtual void OpenDefaultWindow(const std::string& plotId, bool allowMultipleWindowsOpened) = 0;
    // The city the company, product and staff windows work on; none for fakes (their fill then
    // finds no building).
    virtual CityScene* City() const { return nullptr; }
};

// The city camera's lock: one shared flag, not a count. Every window or dialog that comes up
// sets it; any window that starts closing or dialog that goes away clears it.
struct CameraLock {
    bool locked = false;
};

// What every window is built with. The window manager owns one; tests build their own with fakes.
struct WindowEnvironment {
    const TextSource* texts = nullptr;
    GameAccess* game = nullptr;              // none: every building lookup fails as not found
    CameraLock* cameraLock = nullptr;        // none: nothing is locked
    const TextMeasurer* measurer = nullptr;  // none: the estimate of ui/text_metrics.h
    WindowManager* windows = nullptr;        // opens the dialogs windows ask for
    Advertising* advertising = nullptr;      // none: no rewarded video is ever available

    const TextSource& Texts() const;
    BuildingWindowFacts GetBuildingFacts(const std::string& plotId) const;
    UpgradeFacts GetUpgradeFacts(const std::string& plotId) const;
    void SetCameraLocked(bool locked) const {
        if (cameraLock != nullptr) cameraLock->locked = locked;
    }
    // The window manager; GameError when the window was built without one.
    WindowManager& Windows() const;
    GameAccess& Game() const;
    bool RewardedVideoAvailable() const;
};

// A window whose building has no record (any more) shows no building facts: the failure of
// that lookup is expected, every other one is logged.
bool IsMissingBuildingRecord(const std::exception& error);
std::string BuildingPropertiesNotFoundMessage(const std::string& plotId);

// Window, dialog, panel and menu animations are off at the lowest graphics quality (level 0,
// read from the scene's DeviceInfo); with them off every slide jumps to its end.
bool WindowAnimationsDisabled(Scene& scene);

}  // namespace bm::ui
