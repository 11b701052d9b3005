#include "platform/config.h"

#include "engine/game_error.h"
#include "platform/atomic_file.h"
#include "platform/browser.h"

#include <optional>
#include <string_view>

namespace bm {

namespace {

[[noreturn]] void WrongKind(const ConfigFile::Entry& entry, std::string_view table, std::string_view key,
                            const char* expected) {
    throw GameError("ConfigException: " + entry.source.string() + ":" + std::to_string(entry.line) + ": [" +
                    std::string(table) + "] " + std::string(key) + " must be " + expected);
}

std::optional<std::string> TextValue(const ConfigFile& file, std::string_view table, std::string_view key) {
    const ConfigFile::Entry* entry = file.Find(table, key);
    if (entry == nullptr) return std::nullopt;
    const auto* text = std::get_if<std::string>(&entry->value);
    if (text == nullptr) WrongKind(*entry, table, key, "a text in quotes");
    return *text;
}

bool BoolValue(const ConfigFile& file, std::string_view table, std::string_view key, bool fallback) {
    const ConfigFile::Entry* entry = file.Find(table, key);
    if (entry == nullptr) return fallback;
    const auto* value = std::get_if<bool>(&entry->value);
    if (value == nullptr) WrongKind(*entry, table, key, "true or false");
    return *value;
}

std::filesystem::path ResolveFolder(const std::string& text, const std::filesystem::path& source,
                                    const EnvironmentLookup& environment) {
    if (text.empty()) return {};
    std::filesystem::path path(text);
    if (text == "~" || text.rfind("~/", 0) == 0) {
        const auto home = environment("HOME");
        if (!home || home->empty()) {
            throw GameError("ConfigException: " + source.string() + ": sync_folder starts with ~ but HOME is not set");
        }
        path = std::filesystem::path(*home) / text.substr(text.size() > 1 ? 2 : 1);
    } else if (path.is_relative()) {
        path = source.parent_path() / path;
    }
    return std::filesystem::absolute(path).lexically_normal();
}

// "file:" followed by a relative path names a file beside the configuration (the bundled stock
// table); it becomes an absolute file:// address. Every other address is taken as written.
std::string ResolveFileAddress(const std::string& text, const std::filesystem::path& source) {
    constexpr std::string_view kScheme = "file:";
    if (text.rfind(kScheme, 0) != 0) return text;
    const std::string rest = text.substr(kScheme.size());
    if (rest.empty() || rest.front() == '/') return text;
    const std::filesystem::path file = std::filesystem::absolute(source.parent_path() / rest).lexically_normal();
    std::string address = "file://";
    for (const auto& part : file.relative_path()) address += "/" + PercentEncode(part.string());
    return address;
}

ConfigFile ReadConfigFile(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = ReadFileIfExists(file);
    } catch (const GameError& error) {
        throw GameError(std::string("ConfigException: ") + error.what());
    }
    if (!text) return ConfigFile{};
    return ConfigFile::Parse(*text, file);
}

}  // namespace

std::string GameConfig::Service(std::string_view key) const {
    const auto found = services.find(key);
    return found == services.end() ? std::string() : found->second;
}

GameConfig ConfigFromFile(const ConfigFile& merged, const EnvironmentLookup& environment) {
    GameConfig config;
    if (const ConfigFile::Entry* entry = merged.Find("save", "sync_folder")) {
        const auto text = TextValue(merged, "save", "sync_folder");
        config.syncFolder = ResolveFolder(*text, entry->source, environment);
    }
    if (const auto table = merged.Tables().find("services"); table != merged.Tables().end()) {
        for (const auto& [key, entry] : table->second) {
            config.services[key] = ResolveFileAddress(*TextValue(merged, "services", key), entry.source);
        }
    }
    if (const auto provider = TextValue(merged, "ads", "provider")) {
        if (*provider != "none" && *provider != "demo") WrongKind(*merged.Find("ads", "provider"), "ads", "provider", "\"none\" or \"demo\"");
        config.adsProvider = *provider;
    }
    config.rateAppActivated = BoolValue(merged, "features", "rate_app_activated", config.rateAppActivated);
    config.leaderboardsActivated =
        BoolValue(merged, "features", "leaderboards_activated", config.leaderboardsActivated);
    return config;
}

GameConfig LoadGameConfig(const std::filesystem::path& shippedFile, const std::filesystem::path& userFile,
                          const EnvironmentLookup& environment) {
    ConfigFile merged = ReadConfigFile(shippedFile);
    merged.OverrideWith(ReadConfigFile(userFile));
    return ConfigFromFile(merged, environment);
}

std::filesystem::path ShippedConfigFile(const std::filesystem::path& assetRoot) {
    return assetRoot / "config" / kConfigFileName;
}

}  // namespace bm
