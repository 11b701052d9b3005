/*
 * Crashes a forked child process while a CrashLog is installed, then checks from the parent what
 * was written and which signal ended the child. The child is needed because a real crash ends its
 * process, which would take the test program with it.
 */
#include "platform/crash_log.h"

#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace bm {
namespace {

// An exception leaving it ends the program, whatever catches around it.
void RunEndingOnThrow(void (*crash)()) noexcept {
    // An exception that reaches the noexcept boundary calls std::terminate, so no catch further up
    // the stack the child inherited can swallow it.
    crash();
}

// Runs the crash in a child process with the log installed; returns the signal that ended it.
int CrashChild(const std::filesystem::path& file, void (*crash)()) {
    const pid_t child = fork();
    if (child == 0) {
        CrashLog log(file);
        // _exit skips the exit handlers and buffers copied from the parent. Codes 3 (not
        // installed) and 4 (the crash returned) come back as -3 and -4, so they cannot be taken
        // for a signal number.
        if (!log.Install()) _exit(3);
        log.SetUserId("abc12345");
        RunEndingOnThrow(crash);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

TEST(CrashLogTest, AFatalSignalOrAnUncaughtExceptionWritesTheUserIdAndEndsTheProgramAsBefore) {
    test::TempDirectory work;
    const std::filesystem::path file = work / kCrashLogFileName;
    EXPECT_EQ(CrashChild(file, [] { raise(SIGSEGV); }), SIGSEGV);
    std::string text = test::ReadWholeFile(file);
    EXPECT_NE(text.find("user id: abc12345\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ended by: signal " + std::to_string(SIGSEGV)), std::string::npos) << text;
    EXPECT_NE(text.find("stack:\n"), std::string::npos) << text;

    EXPECT_EQ(CrashChild(file, [] { throw std::runtime_error("the city fell over"); }), SIGABRT);
    text = test::ReadWholeFile(file);
    EXPECT_NE(text.find("ended by: uncaught exception: the city fell over"), std::string::npos) << text;
    // The second crash replaces the first log, and the abort that follows the exception must not
    // be logged as a signal.
    EXPECT_EQ(text.find("signal"), std::string::npos) << text;
}

TEST(CrashLogTest, OnlyOneLogIsInstalledAtATime) {
    test::TempDirectory work;
    CrashLog first(work / "first.log");
    CrashLog second(work / "second.log");
    EXPECT_TRUE(first.Install());
    EXPECT_FALSE(second.Install());
}

}  // namespace
}  // namespace bm
