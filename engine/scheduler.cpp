#include "engine/scheduler.h"

#include "engine/game_error.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_set>

namespace bm {

namespace {
// Frames of 0.1 s add up to 0.9999999 after ten frames; a wait of 1 s must still end then.
constexpr double kTimeEpsilon = 1e-9;

void LogFailure(Log& log, std::string_view context, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        log.Error(context, exception);
    } catch (...) {
        log.Error(std::string(context) + ": unknown exception");
    }
}
}  // namespace

Scheduler::~Scheduler() { EndAll(); }

TimerId Scheduler::Repeat(const Node* owner, double firstDelay, double period, std::function<void()> action) {
    if (!(period > 0.0) || !std::isfinite(period)) {
        throw GameError("Scheduler: a repeating timer needs a period above 0 seconds, got " + std::to_string(period));
    }
    return AddTimer(owner, firstDelay, period, std::move(action));
}

TimerId Scheduler::Delay(const Node* owner, double delay, std::function<void()> action) {
    return AddTimer(owner, delay, 0.0, std::move(action));
}

TimerId Scheduler::AddTimer(const Node* owner, double delay, double period, std::function<void()> action) {
    if (!std::isfinite(delay) || delay < 0.0) delay = 0.0;
    const TimerId id = nextId_++;
    const double due = time_ + delay;
    timers_.emplace(id, Timer{owner, due, period, id, std::move(action)});
    if (advancing_ && delay <= 0.0) {
        freshTimers_.push_back(id);
    } else {
        dueOrder_.insert({due, id, id});
    }
    return id;
}

void Scheduler::Cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    dueOrder_.erase({it->second.due, it->second.order, id});
    timers_.erase(it);
}

bool Scheduler::IsActive(TimerId id) const { return timers_.contains(id); }

void Scheduler::Start(const Node* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    auto record = std::make_unique<RunningRoutine>(RunningRoutine{owner, handle});
    RunningRoutine& running = *record;
    ++busy_;
    // Registered before its first run so that destroying the owner from inside ends it too.
    startedWhileBusy_.push_back(std::move(record));
    Resume(running);
    EndBusy();
}

void Scheduler::EndAllOf(const Node* owner) { EndAllOf(std::vector<const Node*>{owner}); }

void Scheduler::EndAllOf(const std::vector<const Node*>& owners) {
    if (owners.empty()) return;
    const std::unordered_set<const Node*> owned(owners.begin(), owners.end());
    const auto ownedBy = [&](const Node* owner) { return owned.contains(owner); };
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (ownedBy(it->second.owner)) {
            dueOrder_.erase({it->second.due, it->second.order, it->first});
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* list : {&routines_, &startedWhileBusy_}) {
        for (auto& routine : *list) {
            if (ownedBy(routine->owner)) End(*routine);
        }
    }
    ++busy_;
    EndBusy();
}

void Scheduler::EndAll() {
    timers_.clear();
    dueOrder_.clear();
    freshTimers_.clear();
    for (auto* list : {&routines_, &startedWhileBusy_}) {
        for (auto& routine : *list) End(*routine);
    }
    ++busy_;
    EndBusy();
}

void Scheduler::Advance(double deltaSeconds) {
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0) deltaSeconds = 0.0;
    ++busy_;
    advancing_ = true;
    const double target = time_ + deltaSeconds;
    FireDueTimers(target);
    time_ = std::max(time_, target);
    ResumeRoutines(false);
    advancing_ = false;
    for (TimerId id : freshTimers_) {
        if (auto it = timers_.find(id); it != timers_.end()) dueOrder_.insert({it->second.due, it->second.order, id});
    }
    freshTimers_.clear();
    EndBusy();
}

void Scheduler::EndOfFrame() {
    ++busy_;
    ResumeRoutines(true);
    EndBusy();
}

void Scheduler::FireDueTimers(double until) {
    while (!dueOrder_.empty()) {
        const auto [due, order, id] = *dueOrder_.begin();
        if (due > until + kTimeEpsilon) break;
        dueOrder_.erase(dueOrder_.begin());
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;
        Timer& timer = it->second;
        time_ = std::max(time_, due);
        // The action leaves the timer while it runs, so cancelling it from inside is safe.
        std::function<void()> action = std::move(timer.action);
        const bool repeating = timer.period > 0.0;
        if (repeating) {
            timer.due += timer.period;
            dueOrder_.insert({timer.due, timer.order, id});
        } else {
            timers_.erase(it);
        }
        try {
            action();
        } catch (...) {
            LogFailure(log_, "Exception in a timer", std::current_exception());
            Cancel(id);
            continue;
        }
        if (repeating) {
            if (auto again = timers_.find(id); again != timers_.end() && !again->second.action) {
                again->second.action = std::move(action);
            }
        }
    }
}

void Scheduler::ResumeRoutines(bool endOfFrame) {
    // routines_ does not grow while busy: routines started now wait in startedWhileBusy_.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RunningRoutine& routine = *routines_[i];
        if (routine.ended) continue;
        bool ready = false;
        try {
            ready = Ready(routine, endOfFrame);
        } catch (...) {
            LogFailure(log_, "Exception in a routine's wait condition", std::current_exception());
            End(routine);
            continue;
        }
        if (ready) Resume(routine);
    }
}

bool Scheduler::Ready(RunningRoutine& routine, bool endOfFrame) const {
    const RoutineWait& wait = routine.handle.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::None: return !endOfFrame;
        case RoutineWait::Kind::Seconds: return !endOfFrame && time_ + kTimeEpsilon >= routine.resumeAt;
        case RoutineWait::Kind::Frames:
            if (endOfFrame) return false;
            return --routine.framesLeft <= 0;
        case RoutineWait::Kind::EndOfFrame: return endOfFrame;
        case RoutineWait::Kind::Condition: return !endOfFrame && (!wait.condition || wait.condition());
    }
    return false;
}

void Scheduler::Resume(RunningRoutine& routine) {
    routine.handle.promise().wait = {};
    running_.push_back(routine.handle);
    routine.handle.resume();
    running_.pop_back();
    routine.started = true;
    if (routine.ended) {
        // Its owner was destroyed while it ran: the frame could only go now.
        routine.handle.destroy();
        routine.handle = {};
        return;
    }
    if (routine.handle.done()) {
        const std::exception_ptr error = routine.handle.promise().error;
        End(routine);
        if (error) LogFailure(log_, "Exception in a routine", error);
        return;
    }
    const RoutineWait& wait = routine.handle.promise().wait;
    routine.resumeAt = time_ + wait.seconds;
    routine.framesLeft = wait.frames;
}

void Scheduler::End(RunningRoutine& routine) {
    if (routine.ended) return;
    routine.ended = true;
    if (std::find(running_.begin(), running_.end(), routine.handle) != running_.end()) return;
    if (routine.handle) routine.handle.destroy();
    routine.handle = {};
}

void Scheduler::EndBusy() {
    if (--busy_ > 0) return;
    std::erase_if(routines_, [](const auto& routine) { return routine->ended; });
    for (auto& routine : startedWhileBusy_) {
        if (!routine->ended) routines_.push_back(std::move(routine));
    }
    startedWhileBusy_.clear();
}

std::size_t Scheduler::RoutineCount() const {
    std::size_t count = 0;
    for (const auto* list : {&routines_, &startedWhileBusy_}) {
        count += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const auto& routine) { return !routine->ended; }));
    }
    return count;
}

}  // namespace bm
