/*
 * Finds the player's pictures folder and builds names for postcard files. PicturesDirectory reads
 * the desktop's user-dirs.dirs, leaves its parsing to PicturesDirectoryIn and falls back to
 * Pictures under HOME. PostcardFileName makes a plain ASCII name from a city and a local time, and
 * UnusedFileIn adds a number when that name is taken. None of them creates a file.
 */
#include "platform/pictures_folder.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace bm {

namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR";
constexpr std::size_t kMaxCityPart = 40;

// The result is a view into the caller's text and must not outlive it. Cutting a trailing '\r'
// lets files with Windows line ends parse.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

struct CivilDay {
    std::int64_t year;
    int month;
    int day;
};

// The proleptic Gregorian date of a count of days since 1970-01-01.
CivilDay DayToCivil(std::int64_t days) {
    // Counts from 0000-03-01 instead. With years starting in March the leap day comes last, so one
    // formula fits the month lengths. Day 0 becomes 719468, which is era 4, year 369 of the era,
    // day 306 of the year, and so 1970-01-01.
    days += 719468;
    // Division truncates toward zero, so a negative count is shifted first to round down: -1 gives
    // era -1, not 0.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February belong to the March-based year before, so they add one.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool IsAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::optional<std::filesystem::path> PicturesDirectoryIn(std::string_view userDirs, const std::string& home) {
    std::optional<std::filesystem::path> found;
    while (!userDirs.empty()) {
        const std::size_t end = userDirs.find('\n');
        std::string_view line = Trim(userDirs.substr(0, end));
        userDirs = end == std::string_view::npos ? std::string_view{} : userDirs.substr(end + 1);
        if (line.empty() || line.front() == '#' || !line.starts_with(kPicturesKey)) continue;
        // The rest must start with '=', which rejects longer names that merely begin with the key.
        line = Trim(line.substr(kPicturesKey.size()));
        if (line.empty() || line.front() != '=') continue;
        line = Trim(line.substr(1));
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        std::string_view value = line.substr(1, line.size() - 2);
        // Only "$HOME/..." or an absolute path count; the last line naming the folder wins.
        std::string path;
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            if (home.empty()) continue;
            // Dropping five characters removes "$HOME" but keeps the slash: "$HOME/Pics" becomes
            // "/home/player/Pics" when home is "/home/player".
            path = home + std::string(value.substr(5));
        } else if (value.starts_with("/")) {
            path = std::string(value);
        } else {
            continue;
        }
        // A null character would cut the path short in system calls.
        if (path.find('\0') != std::string::npos) continue;
        found = std::filesystem::path(path).lexically_normal();
    }
    return found;
}

std::optional<std::filesystem::path> PicturesDirectory(const EnvironmentLookup& environment) {
    const std::optional<std::string> home = environment("HOME");
    if (!home || home->empty() || !std::filesystem::path(*home).is_absolute()) return std::nullopt;
    std::filesystem::path config = std::filesystem::path(*home) / ".config";
    if (const auto xdg = environment("XDG_CONFIG_HOME");
        xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute()) {
        config = *xdg;
    }
    std::ifstream file(config / "user-dirs.dirs");
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        if (auto named = PicturesDirectoryIn(text.str(), *home)) return named;
    }
    return std::filesystem::path(*home) / "Pictures";
}

std::string PostcardFileName(std::string_view cityName, std::int64_t localUnixSeconds) {
    std::string city;
    for (const char c : cityName) {
        if (city.size() >= kMaxCityPart) break;
        if (IsAsciiAlphanumeric(c)) {
            city += c;
        } else if (!city.empty() && city.back() != '-') {
            // Adds a dash only after a kept character, so "St. Mary's!" gives "St-Mary-s" once the
            // trailing dash is removed.
            city += '-';
        }
    }
    while (!city.empty() && city.back() == '-') city.pop_back();
    if (city.empty()) city = "City";
    // The second modulo keeps times before 1970 in range: -1 gives 86399, which is 23:59:59, and
    // the next line then yields day -1, 1969-12-31.
    const std::int64_t secondsOfDay = ((localUnixSeconds % 86400) + 86400) % 86400;
    const CivilDay date = DayToCivil((localUnixSeconds - secondsOfDay) / 86400);
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%04lld%02d%02d-%02d%02d%02d", static_cast<long long>(date.year), date.month,
                  date.day, static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay / 60 % 60),
                  static_cast<int>(secondsOfDay % 60));
    return "Brightmill-" + city + "-" + stamp + ".png";
}

std::filesystem::path UnusedFileIn(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::path candidate = folder / name;
    // Taken once from the first name, so the numbers replace each other: "a.png", "a-2.png",
    // "a-3.png".
    const std::filesystem::path stem = candidate.stem();
    const std::filesystem::path extension = candidate.extension();
    std::error_code error;
    // An error makes exists return false, which ends the search, and the bound on n stops it in
    // any case.
    for (int n = 2; std::filesystem::exists(candidate, error) && n < 1000; ++n) {
        candidate = folder / (stem.string() + "-" + std::to_string(n) + extension.string());
    }
    return candidate;
}

}  // namespace bm
