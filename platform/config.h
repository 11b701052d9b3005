#pragma once

#include "platform/paths.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

inline constexpr const char* kConfigFileName = "brightmill.toml";

// The game's configuration: the shipped assets/config/brightmill.toml, overridden value by
// value by a brightmill.toml in the configuration folder (see platform/paths.h). Secrets
// (service keys, the developer access code) are never configuration: they live in settings.
struct GameConfig {
    // [save] sync_folder: the folder a sync client mirrors, for the cloud copy of the save;
    // empty for none. A relative path is taken from the folder of the file that names it,
    // and "~/" from the home folder.
    std::filesystem::path syncFolder;
    // [services]: endpoints and service identifiers by key, as written (empty: not used).
    std::map<std::string, std::string, std::less<>> services;
    // [ads] provider: "none" (the desktop's: no video and no offerwall, ever) or "demo" (an
    // in-game stand-in network whose placeholder video and offerwall fire the real events).
    std::string adsProvider = "none";
    // [features] rate_app_activated, leaderboards_activated: the two build switches.
    bool rateAppActivated = false;
    bool leaderboardsActivated = true;
    // [features] invitation_days_until_expired: how long an invitation record waits for its
    // inviter (1 to 365 days).
    std::int64_t invitationDaysUntilExpired = 14;

    // The endpoint of a service, "" when not configured.
    std::string Service(std::string_view key) const;
};

// What reading the files found. A key the game does not know, or a value of the wrong kind, is
// a warning naming it (FILE:LINE:COLUMN) and is ignored; the rest of its file applies. A file
// that is not TOML, or cannot be read, is not used at all: the values before it stay.
struct ConfigReport {
    std::vector<std::string> warnings;
    // "FILE:LINE:COLUMN: why" for each file that was not used; the player hears of it once.
    std::vector<std::string> unreadableFiles;
};

// Reads both files with a complete TOML parser (either may be missing). Never fails: the
// report says what was ignored.
GameConfig LoadGameConfig(const std::filesystem::path& shippedFile, const std::filesystem::path& userFile,
                          const EnvironmentLookup& environment = ProcessEnvironment(), ConfigReport* report = nullptr);

// Applies one file's text over config (source names it in messages and anchors relative paths).
void ApplyConfigText(GameConfig& config, std::string_view text, const std::filesystem::path& source,
                     const EnvironmentLookup& environment, ConfigReport& report);

// assets/config/brightmill.toml under the given asset root.
std::filesystem::path ShippedConfigFile(const std::filesystem::path& assetRoot);

}  // namespace bm
