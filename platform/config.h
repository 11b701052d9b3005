#pragma once

#include "platform/config_file.h"
#include "platform/paths.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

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

    // The endpoint of a service, "" when not configured.
    std::string Service(std::string_view key) const;
};

// Reads both files (the user file may be missing; the shipped one too, then the defaults
// above hold). GameError "ConfigException: FILE:LINE: ..." for a file that cannot be read, is
// not in the supported form, or gives a known key a value of the wrong kind.
GameConfig LoadGameConfig(const std::filesystem::path& shippedFile, const std::filesystem::path& userFile,
                          const EnvironmentLookup& environment = ProcessEnvironment());

// Builds the configuration from parsed files (shipped first, then the user's).
GameConfig ConfigFromFile(const ConfigFile& merged, const EnvironmentLookup& environment);

// assets/config/brightmill.toml under the given asset root.
std::filesystem::path ShippedConfigFile(const std::filesystem::path& assetRoot);

}  // namespace bm
