#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bm {

// What a backup holds, as a player recognises it: the city's name and money.
struct BackupSummary {
    std::string city;  // "" without a city record (a new player's save)
    std::int64_t money = 0;
    // Why the backup could not be read; none when it could.
    std::optional<std::string> problem;
};

// Reads the backup without writing it. Never throws: an unreadable file gives its problem.
BackupSummary SummarizeBackup(const std::filesystem::path& file);

}  // namespace bm
