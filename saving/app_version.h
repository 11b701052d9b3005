#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bm {

class SettingsStore;

inline constexpr std::string_view kFirstVersionPlayedKey = "firstVersionPlayed";

// An application version of up to four numeric parts, major first ("1.3" is 1.3.0.0).
class AppVersion {
public:
    AppVersion() = default;
    AppVersion(std::int32_t major, std::int32_t minor, std::int32_t build = 0, std::int32_t revision = 0)
        : d0(major), d1(minor), d2(build), d3(revision) {}
    explicit AppVersion(std::string_view version) : AppVersion(FromString(version)) {}

    // Splits at "."; two parts are required, a third and fourth are read, more are ignored.
    // Each part must be a decimal integer: GameError otherwise.
    static AppVersion FromString(std::string_view version);
    // Always four parts.
    std::string ToString() const;

    bool NewerThan(const AppVersion& otherAppVersion) const;
    bool EqualTo(const AppVersion& otherAppVersion) const;
    bool OlderThan(const AppVersion& otherAppVersion) const;
    bool NewerThan(std::string_view otherAppVersion) const { return NewerThan(FromString(otherAppVersion)); }
    bool EqualTo(std::string_view otherAppVersion) const { return EqualTo(FromString(otherAppVersion)); }
    bool OlderThan(std::string_view otherAppVersion) const { return OlderThan(FromString(otherAppVersion)); }

    // The version of the first launch, stored under "firstVersionPlayed"; a device without one
    // stores the running version first.
    static AppVersion GetFirstVersionPlayed(SettingsStore& settings, std::string_view runningVersion);
    static void SaveFirstVersionPlayed(SettingsStore& settings, std::string_view runningVersion);

    std::int32_t d0 = 0;
    std::int32_t d1 = 0;
    std::int32_t d2 = 0;
    std::int32_t d3 = 0;
};

}  // namespace bm
