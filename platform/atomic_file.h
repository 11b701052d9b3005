#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

// Writes the file through a temporary file in the same folder that is flushed to disk and then
// renamed over the target, so a reader sees the old or the new contents, never a part.
// GameError "FileException: ..." naming the file when it cannot be written (the old file
// stays as it was).
void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents);

// The whole file, or none when it does not exist; GameError when it cannot be read.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& file);

}  // namespace bm
