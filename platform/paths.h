#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

// Reads an environment variable (none when unset). Tests pass their own.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;
EnvironmentLookup ProcessEnvironment();

// Where the game keeps its files.
//   data   (saves):          --data-dir DIR, else $XDG_DATA_HOME/brightmill, else ~/.local/share/brightmill
//   config (brightmill.toml): DIR with --data-dir, else $XDG_CONFIG_HOME/brightmill, else ~/.config/brightmill
//   state  (logs):           DIR with --data-dir, else $XDG_STATE_HOME/brightmill, else ~/.local/state/brightmill
// With --data-dir everything lives in that one folder, so a run there never touches (or is
// steered by) the player's own files. Empty or relative XDG variables are ignored, as the XDG
// rules ask. Nothing is created here; GameError when HOME is needed but not set.
struct GamePaths {
    std::filesystem::path dataDirectory;
    std::filesystem::path configDirectory;
    std::filesystem::path stateDirectory;
};

GamePaths ResolveGamePaths(const std::string& dataDirOverride, const EnvironmentLookup& environment);

std::filesystem::path DataDirectory(const std::string& dataDirOverride = "",
                                    const EnvironmentLookup& environment = ProcessEnvironment());
std::filesystem::path ConfigDirectory(const std::string& dataDirOverride = "",
                                      const EnvironmentLookup& environment = ProcessEnvironment());
std::filesystem::path StateDirectory(const std::string& dataDirOverride = "",
                                     const EnvironmentLookup& environment = ProcessEnvironment());

// Creates the folder (and its parents) when missing and returns it. GameError
// "PathException: ..." naming the folder and what it is for when it cannot be created or is
// not a folder.
const std::filesystem::path& EnsureDirectory(const std::filesystem::path& directory, std::string_view purpose);

}  // namespace bm
