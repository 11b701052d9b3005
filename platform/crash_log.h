#pragma once

#include "platform/crash_reporter.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>

namespace bm {

inline constexpr const char* kCrashLogFileName = "crash.log";

// The desktop's crash reporter: while installed, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) or an uncaught exception writes FILE (replacing an older one) with the version, the
// player's user id, what ended the program and a stack trace, then the program ends as it would
// have. Nothing is sent anywhere.
//
// A signal handler can reach nothing but process state, so the one installed log is known to the
// process (Install refuses a second one); what it writes is prepared in advance, the handler
// only copies it.
class CrashLog final : public CrashReporter {
public:
    explicit CrashLog(const std::filesystem::path& file);
    ~CrashLog() override;
    CrashLog(const CrashLog&) = delete;
    CrashLog& operator=(const CrashLog&) = delete;

    // False when another crash log is installed already.
    bool Install();
    void SetUserId(const std::string& userId) override;

private:
    friend struct CrashLogAccess;
    void Prepare(const std::string& userId);

    std::string path_;
    std::array<char, 512> header_{};
    std::atomic<std::size_t> headerLength_{0};
    bool installed_ = false;
};

}  // namespace bm
