/*
 * Lets one writer at a time into a data folder and passes a second start's command line to the
 * running game. The lock is a flock on an open descriptor; the text in the lock file names the
 * holder, and an empty file marks a reader. For the hand-over, HandCommandLineOver writes one
 * framed message into a FIFO, and HandoverListener::Poll gathers the bytes and cuts them into
 * messages with ReadMessage. The flock binds only programs that ask for it.
 */
#include "platform/data_folder_lock.h"

#include "engine/game_error.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace bm {

namespace {

// Also the mark by which Poll finds its place again after bytes it cannot read.
constexpr std::string_view kMessageStart = "BMH1 ";
constexpr std::size_t kMaxPending = 64 * 1024;

int OpenLockFile(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kDataFolderLockFileName;
    // No O_TRUNC: the file is opened before the lock is held, and truncating would wipe the
    // current holder's text. O_CLOEXEC matters because a child process that inherited the
    // descriptor would keep the flock alive.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        throw GameError("LockException: cannot make the lock file " + file.string() + ": " + std::strerror(errno));
    }
    return descriptor;
}

void WriteHolder(int descriptor, DataFolderLock::Holder kind, std::string_view description) {
    const std::string text = std::string(kind == DataFolderLock::Holder::Game ? "game\n" : "tool\n") +
                             std::string(description) + " (process " + std::to_string(::getpid()) + ")\n";
    // Emptied first, as a shorter text would otherwise leave the end of a longer one behind. Call
    // this with the lock held.
    if (::ftruncate(descriptor, 0) == 0) {
        // The text only informs a refused writer; the lock itself is the flock.
        [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, text.data(), text.size(), 0);
    }
}

// Reads without holding the lock, so it must cope with any content: an empty file or one without a
// second line gives "another Brightmill", and whatever does not start with "game\n" counts as a
// tool. Either pointer may be null.
void ReadHolder(int descriptor, std::string* holder, DataFolderLock::Holder* kind) {
    char buffer[512];
    const ssize_t size = ::pread(descriptor, buffer, sizeof buffer, 0);
    const std::string_view text(buffer, size > 0 ? static_cast<std::size_t>(size) : 0);
    const std::size_t firstLine = text.find('\n');
    std::string description = firstLine == std::string_view::npos ? "" : std::string(text.substr(firstLine + 1));
    while (!description.empty() && description.back() == '\n') description.pop_back();
    if (holder != nullptr) *holder = description.empty() ? "another Brightmill" : description;
    if (kind != nullptr) {
        *kind = text.starts_with("game\n") ? DataFolderLock::Holder::Game : DataFolderLock::Holder::Tool;
    }
}

// Incomplete means that more bytes may still finish the message, so Poll keeps it; Broken means
// that no further bytes can.
enum class MessageState { Complete, Incomplete, Broken };

// One message at the start of text: "BMH1 COUNT\n", COUNT times "LENGTH:BYTES", then "\n".
MessageState ReadMessage(std::string_view text, std::size_t& consumed, std::vector<std::string>& arguments) {
    // The text must begin with kMessageStart. consumed is set on Complete alone; after another
    // result arguments may be partly filled and is to be dropped.
    std::string_view rest = text.substr(kMessageStart.size());
    const auto number = [&rest](std::size_t& value, char after) {
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        // A number that touches the end of the data may still grow: "1" can turn out to be "12".
        // So this test comes before the one for a wrong character.
        if (end == rest.data() + rest.size()) return MessageState::Incomplete;
        if (error != std::errc() || *end != after || end == rest.data()) return MessageState::Broken;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()) + 1);
        return MessageState::Complete;
    };
    std::size_t count = 0;
    if (const MessageState state = number(count, '\n'); state != MessageState::Complete) return state;
    if (count > 1024) return MessageState::Broken;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t length = 0;
        if (const MessageState state = number(length, ':'); state != MessageState::Complete) return state;
        if (length > kMaxPending) return MessageState::Broken;
        // Bytes are taken by count and not searched for an end mark, so an argument may itself
        // contain colons, newlines or the message start.
        if (rest.size() < length) return MessageState::Incomplete;
        arguments.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    if (rest.empty()) return MessageState::Incomplete;
    if (rest.front() != '\n') return MessageState::Broken;
    // rest still begins with the closing newline, hence the + 1: for a 17-byte message standing
    // alone, 17 - 1 + 1 = 17. Bytes of a following message are in both sizes and cancel out.
    consumed = text.size() - rest.size() + 1;
    return MessageState::Complete;
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::TryAcquire(const std::filesystem::path& folder, Holder kind,
                                                           std::string_view description, std::string* holder,
                                                           Holder* holderKind) {
    const int descriptor = OpenLockFile(folder);
    // An export or inspect reading the save holds the lock shared for a moment and names no
    // holder: wait that moment out (up to 2 s) instead of refusing.
    for (int attempt = 0; ::flock(descriptor, LOCK_EX | LOCK_NB) != 0; ++attempt) {
        std::string named;
        ReadHolder(descriptor, &named, holderKind);
        // An empty file means a reader. A writer that has just got the lock and not yet written
        // its text looks the same, but the next try sees its name.
        const bool reader = ::lseek(descriptor, 0, SEEK_END) == 0;
        // Tries 0 to 19 each sleep 100 ms, which makes the 2 s; try 20 gives up. holder is filled
        // only on refusal, while holderKind may be written even if a later try succeeds.
        if (!reader || attempt == 20) {
            if (holder != nullptr) *holder = named;
            ::close(descriptor);
            return nullptr;
        }
        ::usleep(100'000);
    }
    WriteHolder(descriptor, kind, description);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, Holder kind,
                                                        std::string_view description) {
    const int descriptor = OpenLockFile(folder);
    // Blocks until the holder lets go. A signal can interrupt the wait with EINTR, which is no
    // failure, so it starts again.
    while (::flock(descriptor, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(descriptor);
            throw GameError("LockException: cannot lock " + (folder / kDataFolderLockFileName).string() + ": " +
                            std::strerror(errno));
        }
    }
    WriteHolder(descriptor, kind, description);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

DataFolderLock::~DataFolderLock() {
    // Emptied first so a later reader never names a process that is gone.
    if (::ftruncate(descriptor_, 0) != 0) {
        // Nothing to do: the lock still ends with the descriptor.
    }
    ::close(descriptor_);
}

std::unique_ptr<DataFolderLock> LockDataFolderForTool(const std::filesystem::path& folder, std::string_view description,
                                                      bool wait) {
    if (wait) return DataFolderLock::Acquire(folder, DataFolderLock::Holder::Tool, description);
    std::string holder;
    auto lock = DataFolderLock::TryAcquire(folder, DataFolderLock::Holder::Tool, description, &holder);
    if (!lock) {
        // Throwing, rather than returning null, means that a tool which gets a result here does
        // hold the lock.
        throw GameError("LockException: the save in " + folder.string() + " is in use by " + holder +
                        "; nothing was changed. Close it first (simulate also takes --wait)");
    }
    return lock;
}

// --- hand-over -----------------------------------------------------------------------------

HandoverListener::HandoverListener(const std::filesystem::path& folder) : file_(folder / kHandoverFileName) {
    // A FIFO left by a killed game is reused; a plain file of that name is replaced.
    struct stat info {};
    // lstat looks at a symbolic link itself, so a link of that name is removed and its target left
    // alone.
    if (::lstat(file_.c_str(), &info) == 0 && !S_ISFIFO(info.st_mode)) ::unlink(file_.c_str());
    if (::mkfifo(file_.c_str(), 0600) != 0 && errno != EEXIST) {
        throw GameError("LockException: cannot make " + file_.string() + ": " + std::strerror(errno));
    }
    // The reading end must come first: a non-blocking open for writing fails while nobody reads.
    // Our own writing end then keeps the FIFO from reporting end of file whenever a sender closes.
    reader_ = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ >= 0) keepOpen_ = ::open(file_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ < 0 || keepOpen_ < 0) {
        // Copied before close, which may change errno.
        const std::string reason = std::strerror(errno);
        if (reader_ >= 0) ::close(reader_);
        throw GameError("LockException: cannot open " + file_.string() + ": " + reason);
    }
}

HandoverListener::~HandoverListener() {
    ::close(keepOpen_);
    ::close(reader_);
    ::unlink(file_.c_str());
}

// Returns at once with the messages that are complete, in the order they arrived, as the
// descriptor does not block. An unfinished message stays in pending_ for the next call.
std::vector<std::vector<std::string>> HandoverListener::Poll() {
    char buffer[4096];
    for (;;) {
        const ssize_t size = ::read(reader_, buffer, sizeof buffer);
        if (size <= 0) break;
        pending_.append(buffer, static_cast<std::size_t>(size));
        // Bounds the memory: once more than 64 KiB have gathered, all of it is dropped.
        if (pending_.size() > kMaxPending) pending_.clear();
    }
    std::vector<std::vector<std::string>> received;
    for (;;) {
        const std::size_t start = pending_.find(kMessageStart);
        if (start == std::string::npos) {
            // Keep a tail that may be the start of a message still being written.
            pending_.erase(0, pending_.size() > kMessageStart.size() ? pending_.size() - kMessageStart.size() : 0);
            break;
        }
        // Drops stray bytes before the mark, which ReadMessage relies on.
        pending_.erase(0, start);
        std::size_t consumed = 0;
        std::vector<std::string> arguments;
        const MessageState state = ReadMessage(pending_, consumed, arguments);
        if (state == MessageState::Incomplete) break;
        // A broken message is skipped from its start on; the search resumes after it.
        pending_.erase(0, state == MessageState::Broken ? kMessageStart.size() : consumed);
        if (state == MessageState::Complete) received.push_back(std::move(arguments));
    }
    return received;
}

bool HandCommandLineOver(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                         std::string& problem) {
    // The arguments "--go" and "x" become "BMH1 2\n4:--go1:x\n", 17 bytes. True means that the
    // message is in the FIFO, not that the game has acted on it; problem is set only with false.
    std::string message = std::string(kMessageStart) + std::to_string(arguments.size()) + "\n";
    for (const std::string& argument : arguments) message += std::to_string(argument.size()) + ":" + argument;
    message += '\n';
    // Up to PIPE_BUF bytes reach the reader in one piece, never interleaved with another sender.
    if (message.size() > PIPE_BUF) {
        problem = "the command line is too long to hand over (" + std::to_string(message.size()) + " bytes)";
        return false;
    }
    const std::filesystem::path file = folder / kHandoverFileName;
    struct stat info {};
    // A plain file of that name would accept the write, and the command line would be lost while
    // this reported success.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) {
        problem = "the running game does not listen";
        return false;
    }
    // A FIFO left by a killed game has no reader; O_NONBLOCK makes the open fail with ENXIO then,
    // where it would otherwise wait for one.
    const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) {
        problem = errno == ENXIO ? "the running game does not listen" : std::strerror(errno);
        return false;
    }
    const ssize_t written = ::write(writer, message.data(), message.size());
    ::close(writer);
    if (written != static_cast<ssize_t>(message.size())) {
        problem = written < 0 ? std::strerror(errno) : "the message was cut";
        return false;
    }
    return true;
}

}  // namespace bm
