#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bm {
class BuildingPropertiesList;
class CityScene;
struct BuildingProperties;
}

namespace bm::services {

inline constexpr std::string_view kNotificationChannelId = "bm_default";

// The upgrade reminder: one pending reminder per plot, for the building whose stored upgrade
// ends last, sent through the platform's local notifications (when the scene has them).
struct NotificationUtils {
    static void SetNotificationChannel(CityScene& scene);
    // After every save: cancels the reminder of every building in upgrade and sends the one of
    // the building with the most time left (the earlier one on a tie).
    static void SetLongestBuildingFinishedReminder(CityScene& scene, const BuildingPropertiesList& buildings);
    static void SendBuildingFinishedReminder(CityScene& scene, const BuildingProperties& building);
    static void CancelBuildingFinishedReminder(CityScene& scene, std::string_view plotId);
    // The first run of decimal digits in the plot id ("Plot (110)" → 110); none without one or
    // when it does not fit.
    static std::optional<std::int32_t> NotificationId(std::string_view plotId);
    // While the game runs, reminders due now are shown (by a service that needs telling).
    static void FireDueReminders(CityScene& scene);
    static constexpr double kDueCheckSeconds = 5.0;
    // Now + 1.2 × the remaining seconds.
    static std::int64_t FireTime(std::int64_t now, std::int64_t upgradeTimeRemaining);
};

}  // namespace bm::services
