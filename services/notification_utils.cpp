/*
 * Schedules, cancels and fires the local reminders that a building's upgrade has finished. A
 * reminder's id is derived from the plot id, so sending and cancelling agree on it without any
 * stored table. Services are looked up on each call, and without a notification service the calls
 * do nothing.
 */
#include "services/notification_utils.h"

#include "cityview/city_scene.h"
#include "economy/building_properties.h"
#include "economy/building_properties_list.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "localization/translation_manager.h"
#include "platform/notifications.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace bm::services {

namespace {

// Without a translation manager the key itself becomes the text.
std::string Translated(CityScene& scene, std::string_view key) {
    if (const auto* translations = scene.GetServices().Find<TranslationManager>()) {
        return translations->GetTranslatedText(key);
    }
    return std::string(key);
}

// The text with its slot "<var>" filled.
std::string WithName(std::string text, std::string_view name) {
    constexpr std::string_view kSlot = "<var>";
    // Only the first slot is filled, and text without one is returned unchanged.
    if (const auto at = text.find(kSlot); at != std::string::npos) text.replace(at, kSlot.size(), name);
    return text;
}

}  // namespace

void NotificationUtils::SetNotificationChannel(CityScene& scene) {
    if (auto* notifications = scene.GetServices().Find<LocalNotifications>()) {
        // Reminders carry this same channel id, so the two must stay in step.
        notifications->RegisterChannel(
            {std::string(kNotificationChannelId), "Brightmill", 3, "Notifications Concerning Brightmill"});
    }
}

// Takes the first run of digits: "plot12b7" gives 12. There is no id when the text has no digit or
// the number does not fit 32 bits. Plot ids with the same first number share a reminder.
std::optional<std::int32_t> NotificationUtils::NotificationId(std::string_view plotId) {
    const auto first = plotId.find_first_of("0123456789");
    if (first == std::string_view::npos) return std::nullopt;
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(plotId.data() + first, plotId.data() + plotId.size(), id);
    if (error != std::errc()) return std::nullopt;
    return id;
}

std::int64_t NotificationUtils::FireTime(std::int64_t now, std::int64_t upgradeTimeRemaining) {
    const double later = 1.2 * static_cast<double>(upgradeTimeRemaining);
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // The wait is a fifth longer than the time remaining: 100 seconds left fires 120 seconds from
    // now. It is capped before rounding, so a huge value cannot overflow the conversion.
    return now + static_cast<std::int64_t>(std::llround(std::min(later, kLimit)));
}

void NotificationUtils::SendBuildingFinishedReminder(CityScene& scene, const BuildingProperties& building) {
    auto* notifications = scene.GetServices().Find<LocalNotifications>();
    const std::optional<std::int32_t> id = NotificationId(building.plotId);
    if (notifications == nullptr || !id) return;
    LocalNotification reminder;
    reminder.id = *id;
    reminder.channelId = std::string(kNotificationChannelId);
    reminder.title = Translated(scene, "NotificationBuildingUpgradeFinishedTitle");
    reminder.text = WithName(Translated(scene, "NotificationBuildingUpgradeFinishedMessage"), building.name);
    reminder.fireTime = FireTime(scene.GetClock().UnixSeconds(), building.upgradeTimeRemaining);
    notifications->Send(reminder);
}

void NotificationUtils::CancelBuildingFinishedReminder(CityScene& scene, std::string_view plotId) {
    auto* notifications = scene.GetServices().Find<LocalNotifications>();
    const std::optional<std::int32_t> id = NotificationId(plotId);
    // Uses the same id rule as sending; a plot id without a usable number never had a reminder to
    // cancel.
    if (notifications != nullptr && id) notifications->Cancel(*id);
}

void NotificationUtils::FireDueReminders(CityScene& scene) {
    if (auto* notifications = scene.GetServices().Find<LocalNotifications>()) {
        notifications->FireDue(scene.GetClock().UnixSeconds());
    }
}

// Leaves one reminder for all running upgrades. With 50, 200 and 0 seconds left, the first two are
// cancelled, the third is passed over untouched, and one reminder is sent for the 200, due in 240
// seconds.
void NotificationUtils::SetLongestBuildingFinishedReminder(CityScene& scene, const BuildingPropertiesList& buildings) {
    const BuildingProperties* longest = nullptr;
    for (const BuildingProperties& building : buildings) {
        if (building.upgradeTimeRemaining <= 0) continue;
        CancelBuildingFinishedReminder(scene, building.plotId);
        // The strict comparison keeps the earlier building on a tie. The pointer refers into the
        // caller's list, which stays unchanged throughout.
        if (longest == nullptr || building.upgradeTimeRemaining > longest->upgradeTimeRemaining) longest = &building;
    }
    // Sent after the loop, since a later cancel for a plot with the same number would otherwise
    // remove it.
    if (longest != nullptr) SendBuildingFinishedReminder(scene, *longest);
}

}  // namespace bm::services
