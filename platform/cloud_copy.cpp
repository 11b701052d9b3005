/*
 * Reads and replaces the cloud copy by joining the atomic file calls with the cloud document's
 * parser and writer. Both directions first check that the folder is there.
 */
#include "platform/cloud_copy.h"

#include "engine/game_error.h"
#include "platform/atomic_file.h"
#include "platform/save_document.h"

namespace bm {

namespace {

// Without this check a folder that is not mounted would read as one that holds no copy yet.
void RequireFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw GameError("SaveStoreException: the sync folder " + folder.string() + " is not reachable");
    }
}

}  // namespace

std::optional<std::vector<SaveEntry>> ReadCloudCopy(const std::filesystem::path& folder) {
    RequireFolder(folder);
    const std::filesystem::path file = folder / kCloudCopyFileName;
    const std::optional<std::string> text = ReadFileIfExists(file);
    if (!text) return std::nullopt;
    try {
        return ParseCloudDocument(*text);
    } catch (const GameError& error) {
        // Rethrown with the file's path added to the parser's message.
        throw GameError(std::string(error.what()) + " (" + file.string() + ")");
    }
}

void WriteCloudCopy(const std::filesystem::path& folder, const std::vector<SaveEntry>& values) {
    RequireFolder(folder);
    WriteFileAtomically(folder / kCloudCopyFileName, WriteCloudDocument(values));
}

}  // namespace bm
