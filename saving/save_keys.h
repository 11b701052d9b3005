#pragma once

#include "platform/save_store.h"

#include <array>
#include <string_view>

namespace bm {

// The save-store keys of the player's progress. Their names, types, policies and defaults are
// part of the stored format.
inline constexpr std::string_view kLastTimeOnlineKey = "lastTimeOnline";
inline constexpr std::string_view kCityPropertiesKey = "cityProperties";
inline constexpr std::string_view kSettingsPropertiesKey = "settingsProperties";
inline constexpr std::string_view kBuildingPropertiesKey = "buildingProperties";
inline constexpr std::string_view kCompanyPropertiesKey = "companyProperties";
inline constexpr std::string_view kAirplanePropertiesKey = "airplaneProperties";
inline constexpr std::string_view kPlotPropertiesKey = "plotProperties";
inline constexpr std::string_view kClickerBoosterLeftKey = "clickerBoosterLeft";
inline constexpr std::string_view kTimesClickedKey = "timesClicked";
inline constexpr std::string_view kCaughtCheatingKey = "caughtCheating";
inline constexpr std::string_view kWheelTicketsKey = "wheelTickets";
inline constexpr std::string_view kStockDataKey = "stockData";
// Followed by the improvement id / the ticker.
inline constexpr std::string_view kMansionImprovementKeyPrefix = "mansionImprovement";
inline constexpr std::string_view kMySharesKeyPrefix = "myShares";
// Followed by the plot id: the length in seconds of the upgrade running on that plot (signed
// 64-bit, Latest, default 0), written only while one runs and set to 0 once it has ended.
inline constexpr std::string_view kUpgradeTimeTotalKeyPrefix = "upgradeTimeTotal";

// Stored settings (device-local) read and written by the persistence owner.
inline constexpr std::string_view kThemeSetting = "theme";
// Stored settings of this device that outlive a reset of the progress: the look, developer
// mode and its code, the graphics quality, the installation's id and every "desktop." switch.
inline constexpr std::array<std::string_view, 6> kDeviceSettingsKeptOnReset{
    "theme", "accentColor", "developer", "developerAccessCode", "qualityLevel", "installationId"};
inline constexpr std::string_view kDesktopSettingPrefix = "desktop.";
bool KeptOnReset(std::string_view settingKey);
// Deletes every stored setting that does not outlive a reset and makes it durable.
void ClearSettingsForReset(SettingsStore& settings);

struct SaveKeySpec {
    std::string_view key;
    SaveValueType type;
    ConflictPolicy policy;
};

// Every fixed key, in the order of the key table.
inline constexpr std::array<SaveKeySpec, 15> kSaveKeys{{
    {kLastTimeOnlineKey, SaveValueType::DateTime, ConflictPolicy::Latest},
    {kCityPropertiesKey, SaveValueType::Text, ConflictPolicy::Latest},
    {kSettingsPropertiesKey, SaveValueType::Text, ConflictPolicy::Latest},
    {kBuildingPropertiesKey, SaveValueType::Text, ConflictPolicy::Latest},
    {kCompanyPropertiesKey, SaveValueType::Text, ConflictPolicy::Latest},
    {kAirplanePropertiesKey, SaveValueType::Text, ConflictPolicy::Latest},
    {kPlotPropertiesKey, SaveValueType::Text, ConflictPolicy::Latest},
    {"clickerMultiplier", SaveValueType::Int32, ConflictPolicy::Highest},
    {kClickerBoosterLeftKey, SaveValueType::Int32, ConflictPolicy::Latest},
    {kTimesClickedKey, SaveValueType::Int32, ConflictPolicy::Highest},
    {kCaughtCheatingKey, SaveValueType::Bool, ConflictPolicy::Highest},
    {"buildingCostsReduction", SaveValueType::Float, ConflictPolicy::Latest},
    {"earningsMultiplier", SaveValueType::Float, ConflictPolicy::Latest},
    {kWheelTicketsKey, SaveValueType::Int32, ConflictPolicy::Latest},
    {kStockDataKey, SaveValueType::Text, ConflictPolicy::Latest},
}};
// "money" (signed 64-bit, Latest, default 0) is bound by the money ledger.

}  // namespace bm
