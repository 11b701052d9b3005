#pragma once

#include "platform/save_value_table.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace bm {

// The cloud copy of the save store: one JSON file in a folder that a sync client mirrors
// between devices. It is always replaced whole (temporary file + rename), never edited in
// place, so a sync client never picks up half a file.
inline constexpr const char* kCloudCopyFileName = "brightmill-cloud.json";

// The values of the cloud copy; none when the folder holds no copy yet. GameError
// "SaveStoreException: ..." when the folder is unreachable or the copy cannot be read.
std::optional<std::vector<SaveEntry>> ReadCloudCopy(const std::filesystem::path& folder);

// Replaces the cloud copy with these values (GameError when it cannot be written).
void WriteCloudCopy(const std::filesystem::path& folder, const std::vector<SaveEntry>& values);

}  // namespace bm
