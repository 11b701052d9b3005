/*
 * Builds the configuration in layers: the defaults of GameConfig, then the shipped file, then the
 * user's file, each writing only the values it names. A file is read, parsed completely and then
 * walked by FileReader, which checks each value and either stores it or notes a warning. Problems
 * end up in the ConfigReport instead of being thrown, so one bad value costs only itself and one
 * broken file costs only that file.
 */
#include "platform/config.h"

#include "engine/game_error.h"
#include "platform/atomic_file.h"
#include "platform/browser.h"

#include <toml++/toml.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace bm {

namespace {

std::string Where(const std::filesystem::path& source, const toml::source_region& region) {
    return source.string() + ":" + std::to_string(region.begin.line) + ":" + std::to_string(region.begin.column);
}

// None means the text was refused and problem says why; an empty text is accepted and gives an
// empty path, so a user file can switch off a folder that the shipped file set.
std::optional<std::filesystem::path> ResolveFolder(const std::string& text, const std::filesystem::path& source,
                                                   const EnvironmentLookup& environment, std::string& problem) {
    if (text.empty()) return std::filesystem::path();
    std::filesystem::path path(text);
    // Only the player's own home is expanded: "~name/x" does not match and is treated as a
    // relative path below.
    if (text == "~" || text.rfind("~/", 0) == 0) {
        const auto home = environment("HOME");
        if (!home || home->empty()) {
            problem = "starts with ~ but HOME is not set";
            return std::nullopt;
        }
        // Skips "~/" as a pair: "~/Sync" leaves "Sync". Skipping only "~" would leave "/Sync", and
        // joining an absolute path would discard the home folder. A lone "~" leaves nothing to
        // add.
        path = std::filesystem::path(*home) / text.substr(text.size() > 1 ? 2 : 1);
    } else if (path.is_relative()) {
        path = source.parent_path() / path;
    }
    // The normalising works on the text alone, so the folder need not exist yet.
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

// Carries one parsed file into the configuration. Apply collects its warnings in found_, and
// Report must follow it, or they do not reach the ConfigReport. The source path and the report are
// held by reference and must outlive the reader.
class FileReader {
public:
    FileReader(const std::filesystem::path& source, ConfigReport& report) : source_(source), report_(report) {}

    void Warn(const toml::node& node, const std::string& what) {
        const toml::source_position at = node.source().begin;
        found_.push_back({at.line, at.column, Where(source_, node.source()) + ": " + what + "; ignored"});
    }
    // The warnings in the order of the file (tables iterate by name).
    void Report() {
        std::sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        // The texts are moved out, so Report is meant to run once per reader.
        for (Found& found : found_) report_.warnings.push_back(std::move(found.text));
    }
    static std::string Name(std::string_view table, std::string_view key) {
        return "[" + std::string(table) + "] " + QuoteForMessage(key, 40);
    }

    void Apply(const toml::table& root, GameConfig& config, const EnvironmentLookup& environment) {
        for (const auto& [tableKey, node] : root) {
            const std::string_view tableName = tableKey.str();
            const toml::table* table = node.as_table();
            // A value outside any table and an unknown table each give a single warning; the keys
            // inside an unknown table are not looked at.
            if (table == nullptr ||
                (tableName != "save" && tableName != "services" && tableName != "features" && tableName != "ads")) {
                Warn(node, std::string("the game knows no ") + (table == nullptr ? "top-level key " : "table ") +
                               QuoteForMessage(tableName, 40));
                continue;
            }
            for (const auto& [key, value] : *table) {
                const std::string_view name = key.str();
                if (tableName == "services") {
                    if (const auto* text = value.as_string()) {
                        // Service keys are open-ended, so an unfamiliar one is stored without a
                        // warning. A later file replaces the same key and leaves the others alone.
                        config.services[std::string(name)] = ResolveFileAddress(text->get(), source_);
                    } else {
                        Warn(value, Name(tableName, name) + " must be a text in quotes");
                    }
                } else if (tableName == "save" && name == "sync_folder") {
                    const auto* text = value.as_string();
                    // This wording stands when the value is no text; ResolveFolder overwrites it
                    // when the home folder is the trouble.
                    std::string problem = "must be a text in quotes";
                    const std::optional<std::filesystem::path> folder =
                        text == nullptr ? std::nullopt : ResolveFolder(text->get(), source_, environment, problem);
                    if (folder) {
                        config.syncFolder = *folder;
                    } else {
                        Warn(value, Name(tableName, name) + " " + problem);
                    }
                } else if (tableName == "ads" && name == "provider") {
                    const auto* text = value.as_string();
                    // The comparison is exact, so "Demo" is warned about and the earlier provider
                    // stays.
                    if (text != nullptr && (text->get() == "none" || text->get() == "demo")) {
                        config.adsProvider = text->get();
                    } else {
                        Warn(value, Name(tableName, name) + " must be \"none\" or \"demo\"");
                    }
                } else if (tableName == "features" && (name == "rate_app_activated" || name == "leaderboards_activated")) {
                    // Only a real TOML boolean counts: 1 or "true" in quotes gives a warning and
                    // leaves the switch as it was.
                    if (const auto* flag = value.as_boolean()) {
                        (name == "rate_app_activated" ? config.rateAppActivated : config.leaderboardsActivated) = flag->get();
                    } else {
                        Warn(value, Name(tableName, name) + " must be true or false");
                    }
                } else if (tableName == "features" && name == "invitation_days_until_expired") {
                    const auto* days = value.as_integer();
                    // Both ends are allowed. 0 or 366 is not clamped but ignored, which keeps the
                    // number from the layer before.
                    if (days != nullptr && days->get() >= 1 && days->get() <= 365) {
                        config.invitationDaysUntilExpired = days->get();
                    } else {
                        Warn(value, Name(tableName, name) + " must be a whole number of days from 1 to 365");
                    }
                } else {
                    Warn(value, "the game knows no key " + Name(tableName, name));
                }
            }
        }
    }

private:
    struct Found {
        toml::source_index line;
        toml::source_index column;
        std::string text;
    };
    const std::filesystem::path& source_;
    ConfigReport& report_;
    std::vector<Found> found_;
};

// A missing file changes nothing and is not reported; one that exists but cannot be read is listed
// in the report, and loading goes on.
void ApplyConfigFile(GameConfig& config, const std::filesystem::path& file, const EnvironmentLookup& environment,
                     ConfigReport& report) {
    std::optional<std::string> text;
    try {
        text = ReadFileIfExists(file);
    } catch (const std::exception& error) {
        report.unreadableFiles.push_back(file.string() + ": " + PlainMessage(error));
        return;
    }
    if (text) ApplyConfigText(config, *text, file, environment, report);
}

}  // namespace

std::string GameConfig::Service(std::string_view key) const {
    // The map's std::less<> lets find take the string_view without building a string.
    const auto found = services.find(key);
    return found == services.end() ? std::string() : found->second;
}

void ApplyConfigText(GameConfig& config, std::string_view text, const std::filesystem::path& source,
                     const EnvironmentLookup& environment, ConfigReport& report) {
    toml::table root;
    try {
        // The whole text is parsed before config is touched, so a syntax error on the last line
        // also keeps the first lines from applying.
        root = toml::parse(text, source.string());
    } catch (const toml::parse_error& error) {
        // Nothing of a broken file is used: the values before it stay as they were.
        report.unreadableFiles.push_back(Where(source, error.source()) + ": " +
                                         EscapeForMessage(error.description(), 160));
        return;
    }
    FileReader reader(source, report);
    reader.Apply(root, config, environment);
    reader.Report();
}

GameConfig LoadGameConfig(const std::filesystem::path& shippedFile, const std::filesystem::path& userFile,
                          const EnvironmentLookup& environment, ConfigReport* report) {
    ConfigReport ownReport;
    // A caller that wants no report still gets a place to collect into, so the steps below need no
    // null check.
    ConfigReport& found = report != nullptr ? *report : ownReport;
    GameConfig config;
    // The order decides who wins: the user's file comes second and overwrites what the shipped
    // file set.
    ApplyConfigFile(config, shippedFile, environment, found);
    ApplyConfigFile(config, userFile, environment, found);
    return config;
}

std::filesystem::path ShippedConfigFile(const std::filesystem::path& assetRoot) {
    return assetRoot / "config" / kConfigFileName;
}

}  // namespace bm
