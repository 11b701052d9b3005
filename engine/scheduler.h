#pragma once

#include "engine/routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace bm {

class Log;
class Node;

// Never 0, and never handed out twice in a scheduler's life: a cancelled id stays dead.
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
    // What the timer's action will touch: `object`, and the block `next(object)` names (null:
    // none). Timers of one period fire in an order their objects are not kept in, so the next
    // ones' data is fetched early while the current one runs. `next` must only read `object`.
    using WarmNext = const void* (*)(const void* object);
    void SetWarmData(TimerId id, const void* object, WarmNext next);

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
    std::size_t TimerCount() const { return liveTimers_; }
    std::size_t RoutineCount() const;

    // Ends every timer and routine (the scene calls it before its nodes go away).
    void EndAll();

private:
    // Timers live in reused slots; an id is the slot's generation (high half) and index.
    struct alignas(64) TimerSlot {
        std::function<void()> action;
        const Node* owner = nullptr;
        double period = 0.0;  // 0 for one-shot
        std::uint32_t generation = 0;
        std::uint32_t ownerPosition = 0;  // index in the owner's list of timers
        std::uint8_t lane = 0;
        bool live = false;
        bool queued = false;  // has an entry in a lane or in the heap
    };
    // Entries of cancelled timers stay queued until they come up or a sweep drops them.
    struct DueEntry {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    // The runs of repeating timers sharing one period, in (due, order) order: each run
    // requeues its timer one period later, which is never earlier than the last one queued,
    // so a lane stays sorted by appending (an entry that would not goes to the heap).
    struct Lane {
        double period = 0.0;
        std::vector<DueEntry> ring;  // power-of-two size
        std::size_t head = 0;
        std::size_t count = 0;

        const DueEntry& Front() const { return ring[head]; }
        const DueEntry& Back() const { return ring[(head + count - 1) & (ring.size() - 1)]; }
        void PopFront();
        void PushBack(const DueEntry& entry);
    };

    struct RunningRoutine {
        const Node* owner;
        Routine::Handle handle;
        double resumeAt = 0.0;
        int framesLeft = 0;
        bool started = false;
        bool ended = false;
    };

    TimerId AddTimer(const Node* owner, double delay, double period, std::function<void()> action);
    TimerSlot* LiveSlot(std::uint32_t slot, std::uint32_t generation);
    void Release(std::uint32_t slot);
    void EndTimersOf(const Node* owner);
    std::uint8_t LaneFor(double period);
    void Queue(const DueEntry& entry, std::uint8_t lane);
    void PushDue(const DueEntry& entry);
    void PopDue();
    void SiftDown(std::size_t position);
    void DropStaleEntries();
    void FireDueTimers(double until);
    // Fetches the data of the lane's next timers: the block behind the next one, the object of
    // the one after, the slot of the third.
    void WarmUpcoming(const Lane& lane) const;

    void EndRoutinesOf(std::span<const Node* const> owners);
    void ResumeRoutines(bool endOfFrame);
    void Resume(RunningRoutine& routine);
    bool Ready(RunningRoutine& routine, bool endOfFrame) const;
    void End(RunningRoutine& routine);
    void EndBusy();

    Log& log_;
    double time_ = 0.0;
    std::uint64_t nextOrder_ = 0;
    std::vector<TimerSlot> slots_;
    struct WarmData {
        const void* object = nullptr;
        WarmNext next = nullptr;
    };
    // By slot, beside slots_ (most timers have none).
    std::vector<WarmData> warm_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveTimers_ = 0;
    // Lane 0 is the heap; lanes_[i - 1] is lane i.
    std::vector<Lane> lanes_;
    // Min-heap by (due, order): earliest first, ties in creation order. One-shot timers and
    // runs that do not fit their lane wait here.
    std::vector<DueEntry> dueOrder_;
    std::size_t queuedEntries_ = 0;
    std::size_t staleEntries_ = 0;
    std::unordered_map<const Node*, std::vector<std::uint32_t>> timersByOwner_;
    // Timers made during Advance with no delay wait for the next Advance (no endless loop).
    std::vector<DueEntry> freshTimers_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    // Routines started while the scheduler is busy join routines_ when it is done.
    std::vector<std::unique_ptr<RunningRoutine>> startedWhileBusy_;
    std::vector<Routine::Handle> running_;
    int busy_ = 0;
    bool advancing_ = false;
};

}  // namespace bm
