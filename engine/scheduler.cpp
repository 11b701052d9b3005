/*
 * Runs timers and coroutine routines against a clock that moves only during Advance. Timers live
 * in reusable slots, while small entries in a four-way heap or in per-period lanes say when each
 * is due; a cancelled timer's entry may stay behind and is recognised by its generation. Advance
 * fires what is due, then resumes routines whose wait is over, and EndOfFrame resumes those
 * waiting for the frame's end. busy_ counts the calls in progress, so the routine lists are tidied
 * only when the outermost one finishes.
 */
#include "engine/scheduler.h"

#include "engine/game_error.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <unordered_set>

namespace bm {

namespace {
// Frames of 0.1 s add up to 0.9999999 after ten frames; a wait of 1 s must still end then.
constexpr double kTimeEpsilon = 1e-9;
// Four children per heap node: half the depth of a binary heap, and siblings share a cache line.
constexpr std::size_t kHeapArity = 4;
// Periods with a lane of their own; timers of further periods share the heap.
constexpr std::size_t kMaxLanes = 8;
// Must be a power of two: lanes wrap their indices with ring.size() - 1 as a mask, and growth by
// doubling keeps that valid.
constexpr std::size_t kFirstRingSize = 16;
// Cancelled entries are swept out once they are the majority of at least this many.
constexpr std::size_t kStaleSweepMinimum = 64;
// A slot whose generation is used up is never reused, so no id is ever handed out twice.
constexpr std::uint32_t kLastGeneration = std::numeric_limits<std::uint32_t>::max();
// Destroying a few owners looks them up in the list itself; more go into a hash set.
constexpr std::size_t kLinearOwnerSearch = 8;

// Equal due times are settled by the creation number, so timers due together fire in the order
// they were made.
bool Earlier(const auto& a, const auto& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
}

// The generation sits in the high 32 bits and the slot in the low ones: slot 5 in generation 2
// gives 2 * 2^32 + 5 = 8589934597.
TimerId MakeId(std::uint32_t slot, std::uint32_t generation) {
    return (static_cast<TimerId>(generation) << 32) | slot;
}

// Rethrows the stored exception so the catch clauses can tell a std::exception, which the log
// receives whole, from any other type.
void LogFailure(Log& log, std::string_view context, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        log.Error(context, exception);
    } catch (...) {
        log.Error(std::string(context) + ": unknown exception");
    }
}
}  // namespace

// Running routines are held as bare coroutine handles, so their frames have to be destroyed
// explicitly.
Scheduler::~Scheduler() {
    EndAll();
}

TimerId Scheduler::Repeat(const Node* owner, double firstDelay, double period, std::function<void()> action) {
    // Written as a negation so that NaN is refused too. A period of 0 marks a one-shot timer
    // everywhere else in the scheduler.
    if (!(period > 0.0) || !std::isfinite(period)) {
        throw GameError("Scheduler: a repeating timer needs a period above 0 seconds, got " + std::to_string(period));
    }
    return AddTimer(owner, firstDelay, period, std::move(action));
}

TimerId Scheduler::Delay(const Node* owner, double delay, std::function<void()> action) {
    return AddTimer(owner, delay, 0.0, std::move(action));
}

TimerId Scheduler::AddTimer(const Node* owner, double delay, double period, std::function<void()> action) {
    // A NaN due time would break the ordering of the queues, so a delay that is not finite or is
    // negative counts as 0.
    if (!std::isfinite(delay) || delay < 0.0) delay = 0.0;
    if (freeSlots_.empty()) {
        slots_.emplace_back();
        warm_.emplace_back();
        // Releasing never allocates: the free list can always hold every slot.
        freeSlots_.reserve(slots_.capacity());
        freeSlots_.push_back(static_cast<std::uint32_t>(slots_.size() - 1));
    }
    const std::uint32_t index = freeSlots_.back();
    // Finding the lane and growing the owner's list may throw; the slot is still in the free list
    // until both are done.
    const std::uint8_t lane = LaneFor(period);
    std::vector<std::uint32_t>& ownerTimers = timersByOwner_[owner];
    ownerTimers.push_back(index);
    freeSlots_.pop_back();
    TimerSlot& slot = slots_[index];
    // The new generation makes ids and queued entries from the slot's earlier use fail in
    // LiveSlot.
    ++slot.generation;
    warm_[index] = {};
    slot.action = std::move(action);
    slot.owner = owner;
    slot.period = period;
    slot.lane = lane;
    slot.live = true;
    slot.ownerPosition = static_cast<std::uint32_t>(ownerTimers.size() - 1);
    ++liveTimers_;
    const DueEntry entry{time_ + delay, nextOrder_++, index, slot.generation};
    // A zero-delay timer made during Advance is held back until Advance ends. Otherwise an action
    // that keeps making such timers would never let FireDueTimers finish. queued stays false
    // meanwhile, so cancelling it does not count a stale entry that is in no queue.
    if (advancing_ && delay <= 0.0) {
        freshTimers_.push_back(entry);
    } else {
        slot.queued = true;
        Queue(entry, lane);
    }
    return MakeId(index, entry.generation);
}

// Gives null for a slot that is out of range, released or reused by a later timer. The pointer
// holds only until slots_ grows, so look it up again after running foreign code.
Scheduler::TimerSlot* Scheduler::LiveSlot(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    TimerSlot& candidate = slots_[slot];
    return candidate.live && candidate.generation == generation ? &candidate : nullptr;
}

void Scheduler::Release(std::uint32_t index) {
    TimerSlot& slot = slots_[index];
    // Destroyed last: what the action holds may call back into the scheduler from its destructor.
    const std::function<void()> doomed = std::move(slot.action);
    slot.action = nullptr;
    // Entries of this timer may still be queued; nothing may be fetched through them.
    warm_[index] = {};
    // Removal swaps in the owner's last timer: with slots [4, 7, 9], releasing slot 4 leaves [9,
    // 7], and slot 9 must then record position 0.
    if (auto it = timersByOwner_.find(slot.owner); it != timersByOwner_.end()) {
        std::vector<std::uint32_t>& ownerTimers = it->second;
        const std::uint32_t moved = ownerTimers.back();
        ownerTimers[slot.ownerPosition] = moved;
        slots_[moved].ownerPosition = slot.ownerPosition;
        ownerTimers.pop_back();
    }
    // The entry is left where it is, since finding it in the heap or a lane would need a search;
    // it is only counted as stale.
    if (slot.queued) ++staleEntries_;
    slot.live = false;
    slot.queued = false;
    slot.owner = nullptr;
    --liveTimers_;
    if (slot.generation != kLastGeneration) freeSlots_.push_back(index);
    // With 64 stale entries the sweep runs at 127 queued entries, but not yet at 128.
    if (staleEntries_ >= kStaleSweepMinimum && staleEntries_ * 2 > queuedEntries_) DropStaleEntries();
}

// An id whose timer has ended no longer matches its slot's generation, so cancelling it twice does
// nothing.
void Scheduler::Cancel(TimerId id) {
    const auto index = static_cast<std::uint32_t>(id);
    if (LiveSlot(index, static_cast<std::uint32_t>(id >> 32)) != nullptr) Release(index);
}

// A one-shot timer is already inactive while its action runs, whereas a repeating one is still
// active.
bool Scheduler::IsActive(TimerId id) const {
    const auto index = static_cast<std::uint32_t>(id);
    return index < slots_.size() && slots_[index].live && slots_[index].generation == (id >> 32);
}

void Scheduler::EndTimersOf(const Node* owner) {
    // Looked up again after every release: a dying action may add or end timers of this owner.
    for (;;) {
        const auto it = timersByOwner_.find(owner);
        if (it == timersByOwner_.end()) return;
        if (it->second.empty()) {
            timersByOwner_.erase(it);
            return;
        }
        // Taking the last one means Release has no other timer to move within the list.
        Release(it->second.back());
    }
}

void Scheduler::Lane::PopFront() {
    head = (head + 1) & (ring.size() - 1);
    --count;
}

// A full ring is copied out in queue order to the start of one twice as large. With 16 entries and
// head at 14, the old positions 14, 15, 0, 1 become 0, 1, 2, 3.
void Scheduler::Lane::PushBack(const DueEntry& entry) {
    if (count == ring.size()) {
        std::vector<DueEntry> bigger(std::max(kFirstRingSize, ring.size() * 2));
        for (std::size_t i = 0; i < count; ++i) bigger[i] = ring[(head + i) & (ring.size() - 1)];
        ring.swap(bigger);
        head = 0;
    }
    ring[(head + count) & (ring.size() - 1)] = entry;
    ++count;
}

// Returns 0 for the heap, otherwise the lane's index plus one. Periods must match exactly to share
// a lane; the first kMaxLanes distinct periods get one and keep it.
std::uint8_t Scheduler::LaneFor(double period) {
    if (!(period > 0.0)) return 0;
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        if (lanes_[i].period == period) return static_cast<std::uint8_t>(i + 1);
    }
    if (lanes_.size() == kMaxLanes) return 0;
    lanes_.push_back(Lane{period, {}, 0, 0});
    return static_cast<std::uint8_t>(lanes_.size());
}

// Timers of one period are requeued in the order they fire, so their entries normally just append
// to the lane. An entry that would come before the lane's last one goes to the heap instead,
// because a lane must stay sorted: if the last is due at 5.0, one due at 4.3 cannot join.
void Scheduler::Queue(const DueEntry& entry, std::uint8_t lane) {
    ++queuedEntries_;
    if (lane != 0) {
        Lane& run = lanes_[lane - 1];
        if (run.count == 0 || !Earlier(entry, run.Back())) {
            run.PushBack(entry);
            return;
        }
    }
    PushDue(entry);
}

// Later parents move down into the gap until the entry's place is found. The parent of position 6
// is (6 - 1) / 4 = 1.
void Scheduler::PushDue(const DueEntry& entry) {
    dueOrder_.push_back(entry);
    std::size_t position = dueOrder_.size() - 1;
    while (position > 0) {
        const std::size_t parent = (position - 1) / kHeapArity;
        if (!Earlier(entry, dueOrder_[parent])) break;
        dueOrder_[position] = dueOrder_[parent];
        position = parent;
    }
    dueOrder_[position] = entry;
}

void Scheduler::PopDue() {
    dueOrder_.front() = dueOrder_.back();
    dueOrder_.pop_back();
    if (!dueOrder_.empty()) SiftDown(0);
}

// Moves the entry down past earlier children. The children of position 1 are 5 to 8, and the last
// group may be short, hence the min.
void Scheduler::SiftDown(std::size_t position) {
    const DueEntry entry = dueOrder_[position];
    const std::size_t size = dueOrder_.size();
    for (;;) {
        const std::size_t first = position * kHeapArity + 1;
        if (first >= size) break;
        const std::size_t end = std::min(first + kHeapArity, size);
        std::size_t best = first;
        for (std::size_t child = first + 1; child < end; ++child) {
            if (Earlier(dueOrder_[child], dueOrder_[best])) best = child;
        }
        if (!Earlier(dueOrder_[best], entry)) break;
        dueOrder_[position] = dueOrder_[best];
        position = best;
    }
    dueOrder_[position] = entry;
}

void Scheduler::DropStaleEntries() {
    const auto stale = [this](const DueEntry& entry) { return LiveSlot(entry.slot, entry.generation) == nullptr; };
    std::erase_if(dueOrder_, stale);
    queuedEntries_ = dueOrder_.size();
    if (dueOrder_.size() > 1) {
        // Removing entries broke the heap order, so it is rebuilt from the last parent up to the
        // root. With 10 entries the last parent is (10 - 2) / 4 = 2, and positions 2, 1, 0 are
        // sifted.
        for (std::size_t position = (dueOrder_.size() - 2) / kHeapArity + 1; position-- > 0;) SiftDown(position);
    }
    // In place, keeping the order: nothing to allocate.
    for (Lane& lane : lanes_) {
        // A lane whose ring is still empty yields a meaningless mask here, but its count is 0 and
        // the loop never uses it.
        const std::size_t mask = lane.ring.size() - 1;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < lane.count; ++i) {
            const DueEntry entry = lane.ring[(lane.head + i) & mask];
            // kept never exceeds i, so a write cannot overwrite an entry that is still to be read.
            if (!stale(entry)) lane.ring[(lane.head + kept++) & mask] = entry;
        }
        lane.count = kept;
        queuedEntries_ += kept;
    }
    staleEntries_ = 0;
}

// Takes over the coroutine frame and runs it at once up to its first wait, before returning. An
// empty routine is ignored.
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

void Scheduler::EndAllOf(const Node* owner) {
    EndTimersOf(owner);
    EndRoutinesOf(std::span<const Node* const>(&owner, 1));
}

void Scheduler::EndAllOf(const std::vector<const Node*>& owners) {
    if (owners.empty()) return;
    // Timers end owner by owner through the map, but the routine lists are then walked once for
    // all owners together.
    for (const Node* owner : owners) EndTimersOf(owner);
    EndRoutinesOf(owners);
}

void Scheduler::EndRoutinesOf(std::span<const Node* const> owners) {
    if (!routines_.empty() || !startedWhileBusy_.empty()) {
        std::unordered_set<const Node*> owned;
        const bool hashed = owners.size() > kLinearOwnerSearch;
        if (hashed) owned.insert(owners.begin(), owners.end());
        const auto ownedBy = [&](const Node* owner) {
            return hashed ? owned.contains(owner) : std::find(owners.begin(), owners.end(), owner) != owners.end();
        };
        for (auto* list : {&routines_, &startedWhileBusy_}) {
            for (auto& routine : *list) {
                if (ownedBy(routine->owner)) End(*routine);
            }
        }
    }
    // End only marks the records. This pair removes them now if nothing else is in progress, and
    // otherwise leaves them to the outermost call.
    ++busy_;
    EndBusy();
}

void Scheduler::EndAll() {
    // Released rather than dropped, so the slots keep their generations and old ids stay dead.
    // Again while any is left: a dying action may make a timer.
    while (liveTimers_ > 0) {
        for (std::uint32_t index = 0; index < slots_.size(); ++index) {
            if (slots_[index].live) Release(index);
        }
    }
    dueOrder_.clear();
    // Only the counts are reset; the rings keep their memory for later timers.
    for (Lane& lane : lanes_) lane.count = 0;
    queuedEntries_ = 0;
    staleEntries_ = 0;
    freshTimers_.clear();
    timersByOwner_.clear();
    for (auto* list : {&routines_, &startedWhileBusy_}) {
        for (auto& routine : *list) End(*routine);
    }
    ++busy_;
    EndBusy();
}

void Scheduler::Advance(double deltaSeconds) {
    // A bad frame length counts as 0, which still lets frame waits and conditions make progress.
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0) deltaSeconds = 0.0;
    ++busy_;
    advancing_ = true;
    const double target = time_ + deltaSeconds;
    // Timers go before routines, so a routine resumed in this frame already sees what the timers
    // did.
    FireDueTimers(target);
    // A timer within the tolerance may have moved time_ slightly past target; time must not run
    // back.
    time_ = std::max(time_, target);
    ResumeRoutines(false);
    advancing_ = false;
    for (const DueEntry& entry : freshTimers_) {
        // Timers cancelled since they were made are dropped here. The others can fire from the
        // next Advance on.
        if (TimerSlot* slot = LiveSlot(entry.slot, entry.generation)) {
            slot->queued = true;
            Queue(entry, slot->lane);
        }
    }
    freshTimers_.clear();
    EndBusy();
}

// A routine that waits for the end of the frame again from here has had its turn in the loop, so
// it resumes in the next frame.
void Scheduler::EndOfFrame() {
    ++busy_;
    ResumeRoutines(true);
    EndBusy();
}

// The object must stay valid while the timer lives, because WarmUpcoming passes it to next.
// Release clears the entry, and an id that is no longer live is ignored.
void Scheduler::SetWarmData(TimerId id, const void* object, WarmNext next) {
    const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(id >> 32);
    if (LiveSlot(index, generation) == nullptr) return;
    warm_[index] = {object, next};
}

// Fetches memory in stages as an entry nears the front: its slot when two others are ahead, its
// object when one is, and the block that next finds when it comes first. Each stage reads what an
// earlier call asked for. Prefetches are hints and do not change which timers fire.
void Scheduler::WarmUpcoming(const Lane& lane) const {
    const std::size_t mask = lane.ring.size() - 1;
    const auto at = [&](std::size_t ahead) { return lane.ring[(lane.head + ahead) & mask].slot; };
    if (lane.count > 2) {
        __builtin_prefetch(&slots_[at(2)]);
        __builtin_prefetch(&warm_[at(2)]);
    }
    if (lane.count > 1) {
        if (const void* object = warm_[at(1)].object) {
            __builtin_prefetch(object);
            __builtin_prefetch(static_cast<const char*>(object) + 64);
        }
    }
    if (lane.count > 0) {
        const WarmData& next = warm_[at(0)];
        if (next.next != nullptr) {
            if (const void* block = next.next(next.object)) {
                const char* bytes = static_cast<const char*>(block);
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + 64);
                __builtin_prefetch(bytes + 128);
            }
        }
    }
}

void Scheduler::FireDueTimers(double until) {
    for (;;) {
        // The earliest of the heap's top and the lanes' fronts.
        const DueEntry* next = dueOrder_.empty() ? nullptr : &dueOrder_.front();
        // 0 stands for the heap and i + 1 for lane i, the same numbering as LaneFor.
        std::size_t source = 0;
        for (std::size_t i = 0; i < lanes_.size(); ++i) {
            const Lane& lane = lanes_[i];
            if (lane.count != 0 && (next == nullptr || Earlier(lane.Front(), *next))) {
                next = &lane.Front();
                source = i + 1;
            }
        }
        if (next == nullptr || next->due > until + kTimeEpsilon) break;
        // Copied because popping, and later queueing, overwrites or moves the entry next points
        // to.
        const DueEntry top = *next;
        if (source == 0) {
            PopDue();
        } else {
            lanes_[source - 1].PopFront();
        }
        --queuedEntries_;
        TimerSlot* slot = LiveSlot(top.slot, top.generation);
        if (slot == nullptr) {
            --staleEntries_;
            continue;
        }
        // Cleared since the entry has left the queue; a Release from now on must not count it as
        // stale.
        slot->queued = false;
        // Timers fire in no order their slots are kept in: fetch the likely next one's early.
        if (source != 0 && lanes_[source - 1].count != 0) {
            __builtin_prefetch(&slots_[lanes_[source - 1].Front().slot]);
            WarmUpcoming(lanes_[source - 1]);
        } else if (!dueOrder_.empty()) {
            __builtin_prefetch(&slots_[dueOrder_.front().slot]);
        }
        // Delays set by the action count from the due time, not from the frame's end. An entry
        // held back by the previous Advance may be due before time_, hence the max.
        time_ = std::max(time_, top.due);
        // The action leaves the timer while it runs, so cancelling it from inside is safe.
        std::function<void()> action = std::move(slot->action);
        const bool repeating = slot->period > 0.0;
        if (repeating) {
            slot->queued = true;
            // The next due time builds on the last one, so frame lengths cause no drift: a timer
            // due every 0.25 s fires four times in a 1 s frame. Queueing before the action runs
            // lets the action cancel the repetition.
            Queue(DueEntry{top.due + slot->period, top.order, top.slot, top.generation}, slot->lane);
        } else {
            Release(top.slot);
        }
        try {
            action();
        } catch (...) {
            LogFailure(log_, "Exception in a timer", std::current_exception());
            // A repeating timer ends at its first exception. A one-shot was released before its
            // action ran, so its id matches nothing here.
            Cancel(MakeId(top.slot, top.generation));
            continue;
        }
        // The action may have grown slots_, or cancelled this timer.
        if (repeating) {
            if (TimerSlot* again = LiveSlot(top.slot, top.generation)) again->action = std::move(action);
        }
    }
}

void Scheduler::ResumeRoutines(bool endOfFrame) {
    // routines_ does not grow while busy: routines started now wait in startedWhileBusy_.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RunningRoutine& routine = *routines_[i];
        // Ended records stay in the list until EndBusy, which keeps the indices steady during the
        // loop.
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

// Call it at most once per routine and pass, since a frame wait counts down here.
bool Scheduler::Ready(RunningRoutine& routine, bool endOfFrame) const {
    const RoutineWait& wait = routine.handle.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
            return !endOfFrame;
        case RoutineWait::Kind::Seconds:
            return !endOfFrame && time_ + kTimeEpsilon >= routine.resumeAt;
        case RoutineWait::Kind::Frames:
            if (endOfFrame) return false;
            // WaitFrames{2} goes from 2 to 1 in the first Advance and to 0 in the second, where it
            // resumes; 0 or less resumes in the first.
            return --routine.framesLeft <= 0;
        case RoutineWait::Kind::EndOfFrame:
            return endOfFrame;
        case RoutineWait::Kind::Condition:
            // An empty condition counts as fulfilled, so it is not called.
            return !endOfFrame && (!wait.condition || wait.condition());
    }
    return false;
}

void Scheduler::Resume(RunningRoutine& routine) {
    // Clears the previous wait, so a routine that suspends without setting a new one is resumed by
    // the next Advance.
    routine.handle.promise().wait = {};
    // A stack, because a running routine may start another. End looks here to see which frames are
    // still executing.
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
        // Copied first, because End destroys the frame and the promise that holds the error.
        const std::exception_ptr error = routine.handle.promise().error;
        End(routine);
        if (error) LogFailure(log_, "Exception in a routine", error);
        return;
    }
    const RoutineWait& wait = routine.handle.promise().wait;
    // Seconds count from the moment of suspension, not from when the last wait was due: with 0.2 s
    // frames a 0.5 s wait begun at 0 ends at 0.6, and a second one is due at 1.1.
    routine.resumeAt = time_ + wait.seconds;
    routine.framesLeft = wait.frames;
}

// Marks the routine before destroying its frame, so a repeated call returns at once. A frame that
// is still executing cannot be destroyed; Resume does it once control comes back.
void Scheduler::End(RunningRoutine& routine) {
    if (routine.ended) return;
    routine.ended = true;
    if (std::find(running_.begin(), running_.end(), routine.handle) != running_.end()) return;
    if (routine.handle) routine.handle.destroy();
    routine.handle = {};
}

// Closes each ++busy_. A routine started from a timer takes the count from 1 to 2 and back, so the
// lists that Advance is using stay untouched until it finishes.
void Scheduler::EndBusy() {
    if (--busy_ > 0) return;
    std::erase_if(routines_, [](const auto& routine) { return routine->ended; });
    for (auto& routine : startedWhileBusy_) {
        if (!routine->ended) routines_.push_back(std::move(routine));
    }
    startedWhileBusy_.clear();
}

// Counts routines in both lists, leaving out ended ones that EndBusy has yet to remove.
std::size_t Scheduler::RoutineCount() const {
    std::size_t count = 0;
    for (const auto* list : {&routines_, &startedWhileBusy_}) {
        count += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const auto& routine) { return !routine->ended; }));
    }
    return count;
}

}  // namespace bm
