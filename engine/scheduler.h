#pragma once

#include "engine/routine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace bm {

class Log;
class Node;

using TimerId = std::uint64_t;

// Repeating timers, one-shot delays and routines of one scene. Everything belongs to an owner
// node and ends when that node is destroyed. Time only moves through Advance (once a frame).
//
// Within one Advance, due timers fire in order of their due time (ties: creation order); a
// repeating timer whose period is shorter than the frame fires once for every period that
// ended inside the frame, each run seeing the scheduler's time at its own due moment.
class Scheduler {
public:
    explicit Scheduler(Log& log) : log_(log) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls action after firstDelay seconds, then every period seconds (period > 0, otherwise
    // GameError).
    TimerId Repeat(const Node* owner, double firstDelay, double period, std::function<void()> action);
    // Calls action once after delay seconds.
    TimerId Delay(const Node* owner, double delay, std::function<void()> action);
    void Cancel(TimerId id);
    bool IsActive(TimerId id) const;

    // Runs the routine until its first wait, then resumes it as its waits end.
    void Start(const Node* owner, Routine routine);

    // Ends every timer and routine of the owner (called when a node is destroyed).
    void EndAllOf(const Node* owner);
    void EndAllOf(const std::vector<const Node*>& owners);

    // Moves scene time forward: fires due timers, resumes routines waiting on seconds,
    // frames or conditions. A throwing timer or routine is logged and ended; others go on.
    void Advance(double deltaSeconds);
    // Resumes routines that wait for the end of the frame.
    void EndOfFrame();

    double Time() const { return time_; }
    std::size_t TimerCount() const { return timers_.size(); }
    std::size_t RoutineCount() const;

    // Ends every timer and routine (the scene calls it before its nodes go away).
    void EndAll();

private:
    struct Timer {
        const Node* owner;
        double due;
        double period;  // 0 for one-shot
        std::uint64_t order;
        std::function<void()> action;
    };
    struct RunningRoutine {
        const Node* owner;
        Routine::Handle handle;
        double resumeAt = 0.0;
        int framesLeft = 0;
        bool started = false;
        bool ended = false;
    };
    using DueKey = std::tuple<double, std::uint64_t, TimerId>;

    TimerId AddTimer(const Node* owner, double delay, double period, std::function<void()> action);
    void FireDueTimers(double until);
    void ResumeRoutines(bool endOfFrame);
    void Resume(RunningRoutine& routine);
    bool Ready(RunningRoutine& routine, bool endOfFrame) const;
    void End(RunningRoutine& routine);
    void EndBusy();

    Log& log_;
    double time_ = 0.0;
    std::uint64_t nextId_ = 1;
    std::map<TimerId, Timer> timers_;
    std::set<DueKey> dueOrder_;
    // Timers made during Advance with no delay wait for the next Advance (no endless loop).
    std::vector<TimerId> freshTimers_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    // Routines started while the scheduler is busy join routines_ when it is done.
    std::vector<std::unique_ptr<RunningRoutine>> startedWhileBusy_;
    std::vector<Routine::Handle> running_;
    int busy_ = 0;
    bool advancing_ = false;
};

}  // namespace bm
