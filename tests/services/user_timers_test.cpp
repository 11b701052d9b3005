/*
 * Tests how reminders outlive the game: pending notifications are handed to systemd user timers as
 * command lines, and a runner starts those programs. The first test records the commands instead
 * of running them, which fixes their order and exact arguments. The second starts a real script
 * through SpawnProgramRunner to show that arguments arrive unchanged and exit codes come back.
 */
#include "platform/user_timers.h"
#include "engine/log.h"
#include "platform/notifications.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bm {
namespace {

// Keeps every command line; systemd-run answers with `runResult`.
class RecordingRunner final : public ProgramRunner {
public:
    // Programs other than systemd-run report 0, so stopping old timers succeeds even while
    // runResult simulates a failure. The list must not be empty, because front() is read.
    int Run(const std::vector<std::string>& arguments) override {
        calls.push_back(arguments);
        return arguments.front() == "systemd-run" ? runResult : 0;
    }
    std::vector<std::vector<std::string>> calls;
    int runResult = 0;
};

TEST(UserTimerRemindersTest, AClosingGameLeavesEachReminderToItsOwnTimerWithTheTextsOutsideTheCommand) {
    Log log;
    LogCapture capture(log);
    RecordingRunner runner;
    UserTimerReminders timers(runner, log);
    DesktopNotifications desktop(log, nullptr);
    desktop.SetClosedGameTimers(&timers);
    desktop.Send({42, "bm_default", "Upgrade finished", "Homes $(rm -rf ~)\n%h ${HOME}", 1'600});
    desktop.Send({7, "bm_default", "Done", "Shop", 1'000});
    EXPECT_EQ(desktop.HandOverPending(1'000), 2u);

    // Per reminder: its old timer stopped, then a new one (ids in order: 7, 42).
    ASSERT_EQ(runner.calls.size(), 4u);
    EXPECT_EQ(runner.calls[0],
              (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", "brightmill-reminder-7.timer"}));
    // Due at 1,600 and handed over at 1,000 gives the 600 seconds. The line break in the text
    // becomes a space, while $(...), %h and ${HOME} stay as they were: the texts travel as
    // environment values, and the command names only the variables.
    EXPECT_EQ(runner.calls[3],
              (std::vector<std::string>{
                  "systemd-run", "--user", "--quiet", "--collect", "--unit=brightmill-reminder-42", "--on-active=600s",
                  "--timer-property=AccuracySec=1s", "--setenv=BRIGHTMILL_REMINDER_TITLE=Upgrade finished",
                  "--setenv=BRIGHTMILL_REMINDER_TEXT=Homes $(rm -rf ~) %h ${HOME}", "--", "notify-send",
                  "--app-name=Brightmill", "--", "${BRIGHTMILL_REMINDER_TITLE}", "${BRIGHTMILL_REMINDER_TEXT}"}));
    // A reminder already due fires a second after the game closed.
    EXPECT_EQ(runner.calls[1][5], "--on-active=1s");

    timers.CancelAll();
    EXPECT_EQ(runner.calls.back(),
              (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", "brightmill-reminder-*.timer"}));

    // Without user timers nothing is scheduled and the player's log says so once.
    runner.runResult = -1;
    // The runner now answers -1, the same result SpawnProgramRunner gives below for a program it
    // can't find. Two reminders were sent, yet the message is counted once.
    EXPECT_EQ(desktop.HandOverPending(1'000), 0u);
    EXPECT_EQ(capture.Count("No user timers"), 1u);
}

TEST(SpawnProgramRunnerTest, RunsAProgramFromPathWithItsArgumentsAndReportsItsExitCode) {
    test::TempDirectory folder;
    const std::filesystem::path recorded = folder / "arguments";
    {
        // The inner scope closes the stream before the script is run; until then its text may
        // still be buffered, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(folder / "systemctl");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << recorded.string()
               << "'; done\nexit 3\n";
    }
    std::filesystem::permissions(folder / "systemctl", std::filesystem::perms::all);
    const char* oldPath = std::getenv("PATH");
    // Copied into a string, since the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    // The folder becomes the whole search path, so systemctl resolves to the script and
    // systemd-run can't be found even on a machine that has it.
    setenv("PATH", folder.Path().c_str(), 1);
    SpawnProgramRunner runner;
    EXPECT_EQ(runner.Run({"systemctl", "--user", "stop", "a b;`touch injected`"}), 3);
    EXPECT_EQ(runner.Run({"systemd-run", "--user"}), -1);  // not installed
    setenv("PATH", savedPath.c_str(), 1);
    std::ifstream in(recorded);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The script writes one line per argument without the program's name. The last argument stays
    // one line, so neither its space nor its semicolon split it.
    EXPECT_EQ(lines, (std::vector<std::string>{"--user", "stop", "a b;`touch injected`"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "injected"));
}

}  // namespace
}  // namespace bm
