#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

inline constexpr const char* kDataFolderLockFileName = "brightmill.lock";
inline constexpr const char* kHandoverFileName = "brightmill.handover";

// Who may write a data folder. Every process that writes the save (the game, simulate, save
// import) holds this lock for as long as it may write, so two of them never mix their changes
// into a state neither wrote. It is an advisory flock on DATA/brightmill.lock: it ends with its
// holder, so a killed process never blocks the next start. The file names the holder, so a
// refused writer can say who has the save.
class DataFolderLock {
public:
    // What kind of process holds the lock: a second start of the game hands its command line to
    // a running game instead of refusing.
    enum class Holder { Game, Tool };

    // Takes the lock without waiting; none when another process holds it (its description, e.g.
    // "brightmill simulate (process 4242)", and kind in holder/holderKind). GameError when the
    // lock file cannot be made (the folder must exist).
    static std::unique_ptr<DataFolderLock> TryAcquire(const std::filesystem::path& folder, Holder kind,
                                                      std::string_view description, std::string* holder = nullptr,
                                                      Holder* holderKind = nullptr);
    // Waits as long as another process holds the lock.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, Holder kind,
                                                   std::string_view description);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

// A tool's writing session: the lock, or GameError "the save in DIR is in use by HOLDER ..."
// (wait: wait for it instead).
std::unique_ptr<DataFolderLock> LockDataFolderForTool(const std::filesystem::path& folder, std::string_view description,
                                                      bool wait);

// The running game's end of the hand-over: a second start of the game sends its command line
// here (a FIFO in the data folder) and exits. Poll is called on the main thread once a frame and
// never blocks.
class HandoverListener {
public:
    // GameError when the FIFO cannot be made.
    explicit HandoverListener(const std::filesystem::path& folder);
    ~HandoverListener();
    HandoverListener(const HandoverListener&) = delete;
    HandoverListener& operator=(const HandoverListener&) = delete;

    // The command lines received since the last call, each as its arguments (program name left
    // out). Malformed messages are dropped.
    std::vector<std::vector<std::string>> Poll();

private:
    std::filesystem::path file_;
    int reader_ = -1;
    int keepOpen_ = -1;  // its own writer: the FIFO never reads as closed between senders
    std::string pending_;
};

// Sends the arguments to the game running on the folder. False with the reason when no game
// listens or the command line does not fit one message (4 KiB).
bool HandCommandLineOver(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                         std::string& problem);

}  // namespace bm
