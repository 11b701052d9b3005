/*
 * Turns a fatal signal or std::terminate into a crash file. Install points the process-wide hooks
 * at one log; from then on OnSignal and OnTerminate find it through CrashLogAccess, and both end
 * in Write. Prepare has built the header by then, so Write adds just the cause and the stack. An
 * uncaught exception passes through both hooks, because the abort in OnTerminate raises SIGABRT.
 */
#include "platform/crash_log.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>

namespace bm {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

}  // namespace

// The handlers' only way to the installed log (see the class comment).
struct CrashLogAccess {
    static std::atomic<CrashLog*>& Installed() {
        static std::atomic<CrashLog*> installed{nullptr};
        return installed;
    }
    static std::atomic<bool>& Written() {
        static std::atomic<bool> written{false};
        return written;
    }
    static std::terminate_handler& PreviousTerminate() {
        static std::terminate_handler previous = nullptr;
        return previous;
    }

    static void Write(std::string_view what) {
        CrashLog* log = Installed().load();
        // After an uncaught exception SIGABRT brings a second call here; without the exchange it
        // would truncate the file and put a bare signal number in place of the exception's text.
        if (log == nullptr || Written().exchange(true)) return;
        const int file = open(log->path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0) return;
        // write may take fewer bytes than asked, so the rest is offered again; an error gives up
        // on this piece alone.
        const auto put = [file](const char* text, std::size_t size) {
            while (size > 0) {
                const ssize_t written = write(file, text, size);
                if (written <= 0) return;
                text += written;
                size -= static_cast<std::size_t>(written);
            }
        };
        put(log->header_.data(), log->headerLength_.load());
        put(what.data(), what.size());
        put("\nstack:\n", 8);
        void* frames[64];
        const int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, file);
        close(file);
    }

    static void OnSignal(int signal) {
        char what[32] = "signal ";
        int value = signal;
        char digits[12];
        int length = 0;
        // Digits come out last first: 10 is stored as '0', '1' and copied back as "10" behind the
        // seven characters of "signal ". Done by hand because library formatting may allocate,
        // which a signal handler must not do.
        do {
            digits[length++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && length < 11);
        std::size_t at = std::strlen(what);
        while (length > 0) what[at++] = digits[--length];
        what[at] = '\0';
        Write(std::string_view(what, at));
        // Ends the program as the signal would have.
        ::signal(signal, SIG_DFL);
        raise(signal);
    }

    static void OnTerminate() {
        std::string_view what = "uncaught exception";
        if (const std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& error) {
                Write(std::string("uncaught exception: ") + error.what());
            } catch (...) {
                Write(what);
            }
        } else {
            Write("std::terminate");
        }
        std::abort();
    }
};

CrashLog::CrashLog(const std::filesystem::path& file) : path_(file.string()) {
    Prepare("");
}

CrashLog::~CrashLog() {
    // A log that Install refused must not take down the hooks of the installed one.
    if (!installed_) return;
    for (const int signal : kFatalSignals) ::signal(signal, SIG_DFL);
    std::set_terminate(CrashLogAccess::PreviousTerminate());
    CrashLogAccess::Installed().store(nullptr);
}

bool CrashLog::Install() {
    CrashLog* expected = nullptr;
    // Claims the place in one atomic step and before any hook is set, since the hooks look for the
    // log there.
    if (!CrashLogAccess::Installed().compare_exchange_strong(expected, this)) return false;
    installed_ = true;
    // backtrace loads its library on first use: not in the handler.
    void* warm[1];
    backtrace(warm, 1);
    struct sigaction action {};
    action.sa_handler = &CrashLogAccess::OnSignal;
    sigemptyset(&action.sa_mask);
    // The same signal raised again then meets the default action, not this handler once more.
    action.sa_flags = SA_RESETHAND;
    for (const int signal : kFatalSignals) sigaction(signal, &action, nullptr);
    CrashLogAccess::PreviousTerminate() = std::set_terminate(&CrashLogAccess::OnTerminate);
    return true;
}

void CrashLog::SetUserId(const std::string& userId) {
    Prepare(userId);
}

void CrashLog::Prepare(const std::string& userId) {
    std::string header = "Brightmill " BRIGHTMILL_VERSION " crashed\nuser id: ";
    // The cut at 64 bytes keeps a long id from pushing the last header line out of the 512-byte
    // buffer.
    header += userId.empty() ? std::string("(none yet)") : userId.substr(0, 64);
    header += "\nended by: ";
    const std::size_t length = std::min(header.size(), header_.size());
    // The handler reads the length first: shorten, copy, then publish the new length.
    headerLength_.store(0);
    std::memcpy(header_.data(), header.data(), length);
    headerLength_.store(length);
}

}  // namespace bm
