/*
 * Hands reminders to the systemd user manager by running its command-line tools and reading their
 * exit codes. Schedule stops the old timer for the id, then starts a new one; Cancel and CancelAll
 * stop timers by the names built from kUnitPrefix. The calls block until the tool ends or the
 * runner's time limit passes.
 */
#include "platform/user_timers.h"

#include "engine/log.h"
#include "platform/program_path.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

extern char** environ;

namespace bm {

namespace {

constexpr const char* kUnitPrefix = "brightmill-reminder-";

// Control characters would end or break an environment entry: they become blanks.
std::string Plain(std::string text) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 letters, from counting as negative and being
    // blanked where char is signed.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, ' ');
    return text;
}

}  // namespace

int SpawnProgramRunner::Run(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return -1;
    const std::string program = FindOnPath(arguments.front());
    if (program.empty()) return -1;
    // argv will point into these strings, so copies must not change until posix_spawn has
    // returned.
    std::vector<std::string> copies = arguments;
    copies.front() = program;
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            // Collects the killed child, which would otherwise remain as a zombie.
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string UserTimerReminders::UnitName(std::int32_t id) {
    return kUnitPrefix + std::to_string(id);
}

bool UserTimerReminders::Schedule(const LocalNotification& notification, std::int64_t now) {
    const std::string unit = UnitName(notification.id);
    // systemd-run refuses a unit name that is still in use, so the old timer goes first; there may
    // be none, so the result is ignored.
    Cancel(notification.id);
    // With fireTime 1000 and now 940 the timer gets 60s; a time already past gives 1s.
    const std::int64_t seconds = std::max<std::int64_t>(1, notification.fireTime - now);
    // systemd fills in the ${...} arguments from the unit's environment, each as one argument, and
    // the second -- keeps a title starting with a dash from being read as an option.
    const int code =
        runner_.Run({"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                     "--on-active=" + std::to_string(seconds) + "s", "--timer-property=AccuracySec=1s",
                     "--setenv=BRIGHTMILL_REMINDER_TITLE=" + Plain(notification.title),
                     "--setenv=BRIGHTMILL_REMINDER_TEXT=" + Plain(notification.text), "--", "notify-send",
                     "--app-name=Brightmill", "--", "${BRIGHTMILL_REMINDER_TITLE}", "${BRIGHTMILL_REMINDER_TEXT}"});
    if (code == 0) {
        log_.Info("Reminder " + std::to_string(notification.id) + " left to a user timer, due in " +
                  std::to_string(seconds) + " s");
        return true;
    }
    if (!reportedUnavailable_) {
        log_.Info("No user timers (systemd-run --user): reminders are not shown while the game is closed");
        reportedUnavailable_ = true;
    }
    return false;
}

void UserTimerReminders::Cancel(std::int32_t id) {
    runner_.Run({"systemctl", "--user", "--quiet", "stop", UnitName(id) + ".timer"});
}

void UserTimerReminders::CancelAll() {
    // No shell expands the star: systemctl matches the pattern itself against the loaded units.
    runner_.Run({"systemctl", "--user", "--quiet", "stop", std::string(kUnitPrefix) + "*.timer"});
}

}  // namespace bm
