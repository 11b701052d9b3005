/*
 * Gives windows checked access to the services they were built with and supplies the plain number
 * formats used when a text source has none of its own. Accessors that must return a service throw
 * GameError when it is null, while the optional ones answer with a harmless default. The text of
 * the not-found error is also the signal by which a missing building is recognised, so its builder
 * and its test belong together.
 */
#include "ui/window_environment.h"

#include "engine/game_error.h"
#include "engine/scene.h"
#include "platform/advertising.h"
#include "platform/culture.h"
#include "platform/device_info.h"

#include <cstdio>

namespace bm::ui {

const TextSource& WindowEnvironment::Texts() const {
    if (texts == nullptr) throw GameError("WindowEnvironment: no text source");
    return *texts;
}

BuildingWindowFacts WindowEnvironment::GetBuildingFacts(const std::string& plotId) const {
    // Having no game reports the same error as an unknown plot, so callers that expect a missing
    // building handle both alike.
    if (game == nullptr) throw GameError(BuildingPropertiesNotFoundMessage(plotId));
    return game->GetBuildingFacts(plotId);
}

UpgradeFacts WindowEnvironment::GetUpgradeFacts(const std::string& plotId) const {
    if (game == nullptr) throw GameError(BuildingPropertiesNotFoundMessage(plotId));
    return game->GetUpgradeFacts(plotId);
}

WindowManager& WindowEnvironment::Windows() const {
    if (windows == nullptr) throw GameError("WindowEnvironment: no window manager");
    return *windows;
}

GameAccess& WindowEnvironment::Game() const {
    if (game == nullptr) throw GameError("WindowEnvironment: no game access");
    return *game;
}

bool WindowEnvironment::RewardedVideoAvailable() const {
    return advertising != nullptr && advertising->IsRewardedVideoAvailable();
}

bool IsMissingBuildingRecord(const std::exception& error) {
    // Matches on message text, not type: rewording BuildingPropertiesNotFoundMessage without this
    // word would make expected failures look unexpected.
    return std::string_view(error.what()).find("BuildingProperties") != std::string_view::npos;
}

std::string TextSource::FormatMoneyWithDecimals(float amount) const {
    return FormatDecimal(amount, 2);
}

std::string TextSource::FormatDecimal(float number, int decimals) const {
    char buffer[64];
    // The precision comes from the argument, so 12.5 with 2 decimals gives "12.50"; output beyond
    // 63 characters would be cut.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(number));
    return buffer;
}

std::optional<double> TextSource::ParseNumber(std::string_view text) const {
    return ParseInvariantNumber(text);
}

std::string BuildingPropertiesNotFoundMessage(const std::string& plotId) {
    return "BuildingPropertiesNotFoundException: Could not find BuildingProperties with id " + plotId + "!";
}

bool WindowAnimationsDisabled(Scene& scene) {
    const DeviceInfo* device = scene.GetServices().Find<DeviceInfo>();
    // Without a DeviceInfo service the animations stay on.
    return device != nullptr && device->qualityLevel == 0;
}

}  // namespace bm::ui
