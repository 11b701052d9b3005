/*
 * Works out the data, config and state folders from an override or from environment variables,
 * which are read through a lookup the caller supplies. An override stands for all three folders;
 * otherwise XdgFolder builds each from its own variable or from HOME. Resolving only computes
 * paths, and EnsureDirectory is the step that creates a folder.
 */
#include "platform/paths.h"

#include "engine/game_error.h"

#include <cstdlib>

namespace bm {

namespace {

constexpr const char* kAppFolder = "brightmill";

// Treats an empty or relative value as if the variable were unset, so the caller's fallback
// applies.
std::optional<std::filesystem::path> AbsoluteVariable(const EnvironmentLookup& environment, std::string_view name) {
    const auto value = environment(name);
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path XdgFolder(const EnvironmentLookup& environment, std::string_view variable,
                                const char* homeFallback) {
    // HOME is looked up only after this fails, so it may be missing when the XDG variable is
    // usable.
    if (auto base = AbsoluteVariable(environment, variable)) return *base / kAppFolder;
    const auto home = environment("HOME");
    if (!home || home->empty()) {
        throw GameError("PathException: cannot find the folder for Brightmill's files: neither " +
                        std::string(variable) + " nor HOME is set (use --data-dir)");
    }
    // With HOME=/home/player and the fallback ".config" this gives
    // /home/player/.config/brightmill.
    return std::filesystem::path(*home) / homeFallback / kAppFolder;
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminating null, which a string_view does not promise.
        const std::string key(name);
        const char* value = std::getenv(key.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

GamePaths ResolveGamePaths(const std::string& dataDirOverride, const EnvironmentLookup& environment) {
    if (!dataDirOverride.empty()) {
        // A relative override counts from the current directory: "saves/../test" in /tmp becomes
        // /tmp/test. The app folder's name is not appended.
        const std::filesystem::path folder = std::filesystem::absolute(dataDirOverride).lexically_normal();
        return {folder, folder, folder};
    }
    return {XdgFolder(environment, "XDG_DATA_HOME", ".local/share"),
            XdgFolder(environment, "XDG_CONFIG_HOME", ".config"),
            XdgFolder(environment, "XDG_STATE_HOME", ".local/state")};
}

std::filesystem::path DataDirectory(const std::string& dataDirOverride, const EnvironmentLookup& environment) {
    if (!dataDirOverride.empty()) return ResolveGamePaths(dataDirOverride, environment).dataDirectory;
    // Resolves just this folder, so a missing HOME does not throw on account of the other two.
    return XdgFolder(environment, "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path ConfigDirectory(const std::string& dataDirOverride, const EnvironmentLookup& environment) {
    if (!dataDirOverride.empty()) return ResolveGamePaths(dataDirOverride, environment).configDirectory;
    return XdgFolder(environment, "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path StateDirectory(const std::string& dataDirOverride, const EnvironmentLookup& environment) {
    if (!dataDirOverride.empty()) return ResolveGamePaths(dataDirOverride, environment).stateDirectory;
    return XdgFolder(environment, "XDG_STATE_HOME", ".local/state");
}

// The result is the caller's own reference, so a temporary passed as directory must not be used
// through it after the full expression ends.
const std::filesystem::path& EnsureDirectory(const std::filesystem::path& directory, std::string_view purpose) {
    std::error_code error;
    if (std::filesystem::is_directory(directory, error)) return directory;
    std::filesystem::create_directories(directory, error);
    std::error_code check;
    // The second test catches a path that is still not a folder although no error was reported. It
    // has its own error code, so the reason from the creation is kept for the message.
    if (error || !std::filesystem::is_directory(directory, check)) {
        const std::string reason = error ? error.message() : "a file of that name is in the way";
        throw GameError("PathException: cannot create the folder for " + std::string(purpose) + ", " +
                        directory.string() + ": " + reason);
    }
    return directory;
}

}  // namespace bm
