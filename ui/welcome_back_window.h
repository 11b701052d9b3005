#pragma once

#include "saving/welcome_back_report.h"
#include "ui/building_window_behavior.h"

#include <string>
#include <string_view>

namespace bm::ui {

class TextSource;
class WindowManager;
}  // namespace bm::ui

namespace bm {
class SettingsStore;
}

namespace bm::ui {

inline constexpr std::string_view kWelcomeBackWindowName = "WelcomeBackWindow";

// The report over the city after an offline catch-up: time away and credited, money before and
// after, the change by source (rows with nothing hidden), upgrades finished and the chief
// executive's hires and fires, and the switch that turns the report off.
class WelcomeBackWindowBehavior final : public BuildingWindowBehavior {
public:
    WelcomeBackWindowBehavior(const WindowEnvironment& environment, WelcomeBackReport shown, SettingsStore* settings)
        : BuildingWindowBehavior(environment), report(shown), settings_(settings) {}

    // The values are known from the start: each row's value takes the room it needs.
    void FillUserInterface() override { AdaptAutoSizeElements(); }
    // The report's toggle: off stores the switch, so no later catch-up opens the report.
    void SetShowReport(bool show);

    WelcomeBackReport report;

private:
    SettingsStore* settings_;
};

// "10 hours" or, when the cap cut the credit, "10 hours of 2 days 3 hours".
std::string DescribeCreditedTime(const TextSource& texts, const WelcomeBackReport& report);
// A duration with days when it is a day or longer.
std::string DescribeDuration(const TextSource& texts, std::int64_t seconds);

// Builds the report's window as the last child of the container.
Node& BuildWelcomeBackWindow(Node& container, const WindowEnvironment& environment, const WelcomeBackReport& report,
                             SettingsStore* settings);
// Opens it half a second from now, once no other window (the daily reward, a welcome page) is
// open any more.
void OpenWelcomeBackWindow(WindowManager& windows, const WelcomeBackReport& report, SettingsStore* settings);

}  // namespace bm::ui
