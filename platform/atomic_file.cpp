/*
 * Replaces a file as a whole and reads one back as a whole. A write goes through a temporary
 * sibling in fixed steps: create, set the mode, write, flush, close, rename; a failure after its
 * creation and up to the rename removes the sibling and throws. Reading tells a missing file,
 * which is a normal answer, from one that cannot be read.
 */
#include "platform/atomic_file.h"

#include "engine/game_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace bm {

namespace {

[[noreturn]] void FailWrite(const std::filesystem::path& file, int error) {
    throw GameError("FileException: could not write " + file.string() + ": " + std::strerror(error));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents) {
    // It sits beside the target because rename cannot cross file systems; mkostemp fills in the
    // six X characters in this buffer.
    std::string temporary = file.string() + ".tmp-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) FailWrite(file, errno);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        FailWrite(file, error);
    };
    // mkostemp creates the file for its owner only, and the rename would carry that mode over to
    // the target.
    if (::fchmod(fd, 0644) != 0) abandon(errno);
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t result = ::write(fd, contents.data() + written, contents.size() - written);
        if (result < 0) {
            // A signal that arrives before any byte was written is no failure.
            if (errno == EINTR) continue;
            abandon(errno);
        }
        written += static_cast<std::size_t>(result);
    }
    if (::fsync(fd) != 0) abandon(errno);
    if (::close(fd) != 0) {
        // Saved first, since unlink can overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        FailWrite(file, error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        FailWrite(file, error);
    }
    // Make the rename itself durable.
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new contents are already in place here, so a failure to sync the folder is not reported.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // Checked before error, because a missing path can set the error code too.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (error) throw GameError("FileException: could not read " + file.string() + ": " + error.message());
    if (!std::filesystem::is_regular_file(status)) {
        throw GameError("FileException: could not read " + file.string() + ": not a regular file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw GameError("FileException: could not read " + file.string() + ": " + std::strerror(errno));
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) throw GameError("FileException: could not read " + file.string());
    return contents.str();
}

}  // namespace bm
