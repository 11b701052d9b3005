/*
 * Tries the folders of PATH from left to right and returns the first regular file of that name
 * that has the execute bit for others.
 */
#include "platform/program_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace bm {

std::string FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string_view folders(path);
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        // Without a further colon, substr takes the whole rest; the npos test below then ends the
        // loop.
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty()) {
            std::error_code error;
            const std::filesystem::path candidate = std::filesystem::path(folder) / program;
            // status() follows symbolic links, so a link to an executable counts.
            const auto status = std::filesystem::status(candidate, error);
            if (!error && std::filesystem::is_regular_file(status) &&
                (status.permissions() & std::filesystem::perms::others_exec) != std::filesystem::perms::none) {
                return candidate.string();
            }
        }
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    return {};
}

}  // namespace bm
