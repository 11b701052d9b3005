#pragma once

#include "platform/notifications.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bm {

class Log;

// Starts programs found on PATH, without a shell: the arguments go to the program as a list.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Runs arguments[0] and waits for it (at most a few seconds, then it is stopped); its exit
    // code, or -1 when it is not installed, could not start or took too long.
    virtual int Run(const std::vector<std::string>& arguments) = 0;
};

class SpawnProgramRunner final : public ProgramRunner {
public:
    static constexpr double kWaitSeconds = 5.0;
    int Run(const std::vector<std::string>& arguments) override;
};

// Reminders for when the game is closed: one systemd user timer per notification id (unit
// "brightmill-reminder-ID"), made with systemd-run and showing the reminder through notify-send.
// A new timer for an id replaces the old one; cancelling stops it. The texts reach notify-send
// through the unit's environment, so nothing in them is read as part of a command. Where user
// timers are not available nothing is scheduled (logged once).
class UserTimerReminders {
public:
    UserTimerReminders(ProgramRunner& runner, Log& log) : runner_(runner), log_(log) {}

    static std::string UnitName(std::int32_t id);
    // The timer fires at the reminder's time (at least a second from now).
    bool Schedule(const LocalNotification& notification, std::int64_t now);
    void Cancel(std::int32_t id);
    // Stops every timer of the game (it shows due reminders itself while it runs).
    void CancelAll();

private:
    ProgramRunner& runner_;
    Log& log_;
    bool reportedUnavailable_ = false;
};

}  // namespace bm
