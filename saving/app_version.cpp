/*
 * Reads version text into four numbers, compares versions and remembers in the settings which
 * version was played first. Comparisons go through Parts, so d0 weighs most and d3 least. The
 * first-played version is stored as text when it is asked for and none is there yet, and is parsed
 * on each request.
 */
#include "saving/app_version.h"

#include "engine/game_error.h"
#include "platform/save_store.h"

#include <array>
#include <charconv>
#include <tuple>

namespace bm {

namespace {
std::int32_t ParsePart(std::string_view piece, std::string_view version) {
    std::int32_t value = 0;
    const char* first = piece.data();
    const char* last = piece.data() + piece.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use, so "1a" is caught by end != last;
    // 2147483648 is caught as out of range.
    if (piece.empty() || error != std::errc() || end != last) {
        throw GameError("FormatException: \"" + std::string(version) + "\" is not an application version");
    }
    return value;
}

auto Parts(const AppVersion& version) {
    // The tuple holds references, so version must outlive it. Numbers are compared, not text: 1.10
    // is newer than 1.9.
    return std::tie(version.d0, version.d1, version.d2, version.d3);
}
}  // namespace

AppVersion AppVersion::FromString(std::string_view version) {
    std::array<std::int32_t, 4> parts{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (count < parts.size()) {
        const std::size_t dot = version.find('.', start);
        const std::string_view piece =
            version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        parts[count++] = ParsePart(piece, version);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) throw GameError("FormatException: \"" + std::string(version) + "\" needs at least two parts");
    return AppVersion(parts[0], parts[1], parts[2], parts[3]);
}

std::string AppVersion::ToString() const {
    return std::to_string(d0) + "." + std::to_string(d1) + "." + std::to_string(d2) + "." + std::to_string(d3);
}

bool AppVersion::NewerThan(const AppVersion& otherAppVersion) const {
    return Parts(*this) > Parts(otherAppVersion);
}

bool AppVersion::EqualTo(const AppVersion& otherAppVersion) const {
    return Parts(*this) == Parts(otherAppVersion);
}

bool AppVersion::OlderThan(const AppVersion& otherAppVersion) const {
    return !EqualTo(otherAppVersion) && !NewerThan(otherAppVersion);
}

AppVersion AppVersion::GetFirstVersionPlayed(SettingsStore& settings, std::string_view runningVersion) {
    const std::string key(kFirstVersionPlayedKey);
    if (!settings.HasKey(key)) SaveFirstVersionPlayed(settings, runningVersion);
    // Stored text that does not parse makes FromString throw a GameError.
    return FromString(settings.GetString(key, std::string(runningVersion)));
}

void AppVersion::SaveFirstVersionPlayed(SettingsStore& settings, std::string_view runningVersion) {
    // Overwrites a stored value without a check, which is why GetFirstVersionPlayed tests HasKey
    // before calling it.
    settings.SetString(std::string(kFirstVersionPlayedKey), std::string(runningVersion));
}

}  // namespace bm
