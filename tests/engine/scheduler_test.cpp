/*
 * Checks the scheduler's timers and coroutine routines against one set of rules: earliest due
 * first, ties by creation, nothing more from a cancelled timer or a destroyed owner. Actions
 * record their name with the scheduler's time, which during a long advance is the due time and not
 * the end of the frame. Some tests call Advance directly to choose the frame length; others go
 * through Step or whole scene frames. Two larger tests compare hundreds of timers with an expected
 * order worked out separately, and the last part covers routines and the frame on which they
 * resume.
 */
#include "engine/scheduler.h"
#include "engine/game_error.h"
#include "engine/random.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bm {
namespace {

using Events = std::vector<std::pair<std::string, double>>;

class SchedulerTest : public ::testing::Test, public test::EngineFixture {
protected:
    // The fixture is a base class and is built before these members, so their initialisers may
    // already use its scene.
    Scheduler& scheduler = scene.GetScheduler();
    Node& owner = scene.CreateNode("Owner");
    Events events;

    // The name is copied into the action, but the time is read when it fires. The action refers to
    // this fixture, so it must not run after the test object is gone.
    std::function<void()> Record(std::string name) {
        return [this, name] { events.emplace_back(name, scheduler.Time()); };
    }
};

TEST_F(SchedulerTest, RepeatWaitsFirstDelayThenFiresEveryPeriod) {
    scheduler.Repeat(&owner, 0.5, 1.0, Record("tick"));
    Step(3.0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NEAR(events[0].second, 0.5, 1e-9);
    EXPECT_NEAR(events[1].second, 1.5, 1e-9);
    EXPECT_NEAR(events[2].second, 2.5, 1e-9);
}

TEST_F(SchedulerTest, LongFrameFiresEveryEndedPeriodInDueOrder) {
    scheduler.Repeat(&owner, 1.0, 1.0, Record("A"));
    scheduler.Repeat(&owner, 0.25, 1.5, Record("B"));
    scheduler.Repeat(&owner, 2.0, 2.0, Record("C"));  // due together with A at 2 and 4: A first
    // One advance covers several periods of each timer. The runs of A, B and C are interleaved by
    // due time, and their next ones, at 5, 4.75 and 6, stay for later.
    scheduler.Advance(4.5);
    const Events expected{{"B", 0.25}, {"A", 1.0},  {"B", 1.75}, {"A", 2.0}, {"C", 2.0},
                          {"A", 3.0},  {"B", 3.25}, {"A", 4.0},  {"C", 4.0}};
    EXPECT_EQ(events, expected);
    EXPECT_DOUBLE_EQ(scheduler.Time(), 4.5);
}

TEST_F(SchedulerTest, DelayFiresOnceAndThenIsInactive) {
    const TimerId id = scheduler.Delay(&owner, 0.3, Record("once"));
    EXPECT_TRUE(scheduler.IsActive(id));
    Step(2.0);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(scheduler.IsActive(id));
    EXPECT_EQ(scheduler.TimerCount(), 0u);
}

TEST_F(SchedulerTest, CancelFromInsideStopsItselfAndLaterTimersOfTheSameFrame) {
    TimerId self = 0;
    TimerId victim = 0;
    int runs = 0;
    // The id is captured by reference because it is assigned after Repeat returns; a copy would
    // still hold 0.
    self = scheduler.Repeat(&owner, 1.0, 1.0, [&] {
        if (++runs == 2) scheduler.Cancel(self);
    });
    // Runs at 0.5 and removes a timer due at 0.7 within the same advance. Its own second run, at
    // 10.5, is out of reach.
    scheduler.Repeat(&owner, 0.5, 10.0, [&] { scheduler.Cancel(victim); });
    victim = scheduler.Delay(&owner, 0.7, Record("victim"));
    scheduler.Advance(10.0);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(scheduler.IsActive(self));
}

TEST_F(SchedulerTest, TimerMadeInsideATimerRunsOnLaterAdvanceWhenItHasNoDelay) {
    scheduler.Delay(&owner, 0.5, [&] {
        scheduler.Delay(&owner, 0.0, Record("zero"));
        scheduler.Delay(&owner, 0.25, Record("quarter"));
    });
    scheduler.Advance(1.0);
    // The timer without a delay was already due when it was made, yet it waits. Otherwise an
    // action that keeps making such timers could hold a single Advance forever.
    ASSERT_EQ(events.size(), 1u);
    // The delay counts from the time of the running action, 0.5 + 0.25, and not from the frame's
    // end at 1.0.
    EXPECT_EQ(events[0], (std::pair<std::string, double>{"quarter", 0.75}));
    scheduler.Advance(0.1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, "zero");
}

TEST_F(SchedulerTest, TimerDestroyingItsOwnerEndsItselfAndItsSiblings) {
    int runs = 0;
    scheduler.Repeat(&owner, 0.1, 0.1, [&] {
        ++runs;
        owner.Destroy();
    });
    scheduler.Repeat(&owner, 0.1, 0.1, Record("sibling"));  // due at the same moment, later
    scheduler.Advance(1.0);
    EXPECT_EQ(runs, 1);
    // Both timers were due at 0.1. The first one's Destroy ends the second at once, before its
    // turn in the same advance.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(scheduler.TimerCount(), 0u);
}

TEST_F(SchedulerTest, ThrowingTimerIsLoggedAndEndedWhileOthersGoOn) {
    const TimerId failing = scheduler.Repeat(&owner, 0.1, 0.1, [] { throw GameError("TimerBroke: boom"); });
    scheduler.Repeat(&owner, 0.1, 0.1, Record("healthy"));
    Step(1.0);
    EXPECT_FALSE(scheduler.IsActive(failing));
    // One message, not ten: the timer ends at its first exception and is not tried again.
    EXPECT_EQ(logCapture.Count("TimerBroke: boom"), 1u);
    EXPECT_TRUE(logCapture.Contains(LogLevel::Error, "TimerBroke"));
    EXPECT_EQ(events.size(), 10u);
}

// What a timer's warm data names is read only while the timer lives: the scheduler asks the
// next timers' objects for their data as it fires a lane, never a cancelled one's.
struct WarmProbe {
    // Counts the requests, which shows whether the scheduler still reads this object.
    int asked = 0;
    static const void* Next(const void* object) {
        // The callback receives a const pointer; casting const away is valid because the probes in
        // the test are not const objects.
        ++const_cast<WarmProbe*>(static_cast<const WarmProbe*>(object))->asked;
        return nullptr;
    }
};

TEST_F(SchedulerTest, WarmDataIsAskedOnlyOfLiveTimersAndChangesNoOrder) {
    WarmProbe probes[4];
    TimerId ids[4];
    for (int i = 0; i < 4; ++i) {
        // The dues are 0.1 apart and the period is shared, so t0 to t3 keep firing in turn.
        ids[i] = scheduler.Repeat(&owner, 0.1 * (i + 1), 1.0, Record("t" + std::to_string(i)));
        scheduler.SetWarmData(ids[i], &probes[i], &WarmProbe::Next);
    }
    Step(1.0);
    int askedBefore = 0;
    for (const WarmProbe& probe : probes) askedBefore += probe.asked;
    // How often data is asked for is left open; it must merely happen, or the check after the
    // cancel would prove nothing.
    EXPECT_GT(askedBefore, 0);
    scheduler.Cancel(ids[2]);
    const int cancelledAsked = probes[2].asked;
    Step(3.0);
    EXPECT_EQ(probes[2].asked, cancelledAsked) << "a cancelled timer's object is never read";
    std::vector<std::string> order;
    for (const auto& [name, time] : events) order.push_back(name);
    // One full round of four, then three rounds without t2: thirteen runs.
    EXPECT_EQ(order, (std::vector<std::string>{"t0", "t1", "t2", "t3", "t0", "t1", "t3", "t0", "t1", "t3", "t0", "t1",
                                               "t3"}));
    scheduler.SetWarmData(ids[2], &probes[2], &WarmProbe::Next);  // a dead id is ignored
    Step(1.0);
    EXPECT_EQ(probes[2].asked, cancelledAsked);
}

TEST_F(SchedulerTest, RepeatWithoutPositivePeriodIsRefused) {
    // A period of zero would leave the timer due at the same time after each run, so an advance
    // could not get past it. A first delay of zero is accepted elsewhere.
    EXPECT_THROW(scheduler.Repeat(&owner, 0.0, 0.0, [] {}), GameError);
    EXPECT_THROW(scheduler.Repeat(&owner, 0.0, -1.0, [] {}), GameError);
}

TEST_F(SchedulerTest, EndAllOfEndsOnlyThatOwnersTimers) {
    Node& other = scene.CreateNode("Other");
    scheduler.Repeat(&owner, 0.1, 0.1, Record("mine"));
    scheduler.Repeat(&other, 0.1, 0.1, Record("theirs"));
    scheduler.EndAllOf(&owner);
    Step(0.3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, "theirs");
}

TEST_F(SchedulerTest, CancelledIdStaysDeadWhenLaterTimersReuseItsPlace) {
    const TimerId first = scheduler.Delay(&owner, 1.0, Record("first"));
    scheduler.Cancel(first);
    const TimerId second = scheduler.Delay(&owner, 1.0, Record("second"));
    EXPECT_NE(first, 0u);
    // An id must tell timers apart even if their storage is reused, since callers may keep one
    // long after its timer has ended.
    EXPECT_NE(second, first);
    EXPECT_FALSE(scheduler.IsActive(first));
    scheduler.Cancel(first);  // must not reach the timer made after it
    EXPECT_TRUE(scheduler.IsActive(second));
    scheduler.Advance(1.0);
    EXPECT_EQ(events, (Events{{"second", 1.0}}));
    EXPECT_FALSE(scheduler.IsActive(second));
}

TEST_F(SchedulerTest, TiesKeepCreationOrderEvenAfterCancellations) {
    const TimerId a = scheduler.Delay(&owner, 1.0, Record("a"));
    scheduler.Delay(&owner, 1.0, Record("b"));
    scheduler.Cancel(a);
    scheduler.Delay(&owner, 1.0, Record("c"));
    // It is put back for 1.0 while b and c are already waiting. The tie goes by when the timer was
    // made, not when it was last queued, so it still runs behind them.
    scheduler.Repeat(&owner, 0.5, 0.5, Record("r"));  // its second run ties with b and c, made later
    scheduler.Advance(1.0);
    EXPECT_EQ(events, (Events{{"r", 0.5}, {"b", 1.0}, {"c", 1.0}, {"r", 1.0}}));
}

TEST_F(SchedulerTest, RepeatingTimerReplacedFromInsideItsOwnRunKeepsOnlyTheNewOne) {
    TimerId self = 0;
    TimerId replacement = 0;
    self = scheduler.Repeat(&owner, 0.5, 0.5, [&] {
        events.emplace_back("old", scheduler.Time());
        // The action goes on using its captures after this call, so the callable has to stay alive
        // until it returns.
        scheduler.Cancel(self);
        replacement = scheduler.Repeat(&owner, 1.0, 1.0, Record("new"));
    });
    scheduler.Advance(3.0);
    // The replacement counts from 0.5, which gives 1.5 and 2.5; 3.5 lies beyond the advance.
    EXPECT_EQ(events, (Events{{"old", 0.5}, {"new", 1.5}, {"new", 2.5}}));
    EXPECT_FALSE(scheduler.IsActive(self));
    EXPECT_TRUE(scheduler.IsActive(replacement));
    EXPECT_EQ(scheduler.TimerCount(), 1u);
}

TEST_F(SchedulerTest, ZeroDelayTimerFromARoutineWaitsAndCanBeCancelledFirst) {
    TimerId kept = 0;
    TimerId dropped = 0;
    // The lambda captures nothing because its closure is gone once this statement ends, while the
    // coroutine resumes later. Parameters are kept in the coroutine frame, so they remain usable.
    scheduler.Start(&owner, [](Scheduler& s, Node& node, TimerId& k, TimerId& d, Events& out) -> Routine {
        co_await WaitFrames{1};
        // Capturing a reference parameter by reference binds to the object behind it, so this
        // action still works after the coroutine frame has been destroyed.
        k = s.Delay(&node, 0.0, [&s, &out] { out.emplace_back("kept", s.Time()); });
        d = s.Delay(&node, 0.0, [&s, &out] { out.emplace_back("dropped", s.Time()); });
    }(scheduler, owner, kept, dropped, events));
    // The routine resumes during this advance with the time at 0.5. Both timers are due at that
    // moment but are left for the next advance, which gives the caller a chance to cancel one.
    scheduler.Advance(0.5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(scheduler.TimerCount(), 2u);
    scheduler.Cancel(dropped);
    EXPECT_EQ(scheduler.TimerCount(), 1u);
    scheduler.Advance(0.5);
    EXPECT_EQ(events, (Events{{"kept", 0.5}}));  // due when it was made: before this frame's end
    EXPECT_FALSE(scheduler.IsActive(kept));
}

// Many timers with random due times, most of them cancelled, some inside actions: the rest
// must still fire in (due, creation) order, each at its due time.
TEST_F(SchedulerTest, ManyTimersWithCancellationsFireInDueThenCreationOrder) {
    Random random(7);
    struct Planned {
        double due;
        int created;
        TimerId id;
        bool cancelled = false;
    };
    std::vector<Planned> planned;
    std::vector<std::pair<int, double>> fired;
    for (int i = 0; i < 2000; ++i) {
        // Whole tenths, so many timers tie; none due before the canceller below.
        const double due = static_cast<double>(random.Range(1, 50)) / 10.0;
        const TimerId id = scheduler.Delay(&owner, due, [&, i] { fired.emplace_back(i, scheduler.Time()); });
        planned.push_back({due, i, id});
    }
    for (Planned& timer : planned) {
        // Leaves about 600 of the 2000 timers, and the canceller below then removes roughly half
        // of those.
        if (random.Chance(0.7)) {
            scheduler.Cancel(timer.id);
            timer.cancelled = true;
        }
    }
    // Cancels made while firing: the first timer due cancels every later one that is odd.
    scheduler.Delay(&owner, 0.0, [&] {
        // This action was made last but is due at 0, ahead of the earliest planned timer at 0.1,
        // so none of its victims has fired yet.
        for (Planned& timer : planned) {
            if (!timer.cancelled && timer.created % 2 == 1) {
                scheduler.Cancel(timer.id);
                timer.cancelled = true;
            }
        }
    });
    // Sixty frames reach 6.0, well past the latest possible due time of 4.9.
    for (int frame = 0; frame < 60; ++frame) scheduler.Advance(0.1);

    std::vector<Planned> expected;
    for (const Planned& timer : planned) {
        if (!timer.cancelled) expected.push_back(timer);
    }
    // The list is in creation order, and a stable sort by due time alone keeps it that way within
    // ties.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Planned& a, const Planned& b) { return a.due < b.due; });
    ASSERT_EQ(fired.size(), expected.size());
    for (std::size_t i = 0; i < fired.size(); ++i) {
        EXPECT_EQ(fired[i].first, expected[i].created) << "at " << i;
        EXPECT_NEAR(fired[i].second, expected[i].due, 1e-9) << "at " << i;
    }
    EXPECT_EQ(scheduler.TimerCount(), 0u);
}

// Repeating timers of more periods than get a queue of their own, ties included, some
// cancelling others from inside their runs: the order must match a plain reading of the rules
// (earliest due first, ties by creation, a cancelled timer never runs again).
TEST_F(SchedulerTest, RepeatingTimersOfManyPeriodsMatchTheRulesOverLongFrames) {
    // Ten different periods; 0.25 and 0.5 appear twice, so equal periods also meet at different
    // places in the creation order.
    const std::vector<double> periods{0.25, 0.5, 1.0, 0.3, 0.7, 1.1, 1.3, 1.7, 1.9, 2.3, 0.25, 0.5};
    constexpr int kTimers = 300;
    Random random(11);
    // One timer of the reference model, which is searched from front to back for every run instead
    // of being kept in queues.
    struct Model {
        double due;
        double period;
        int cancels;  // the timer it cancels on its third run
        bool alive = true;
        int runs = 0;
    };
    std::vector<Model> model;
    std::vector<TimerId> ids(kTimers);
    std::vector<std::pair<int, double>> fired;
    std::vector<int> runs(kTimers, 0);
    for (int i = 0; i < kTimers; ++i) {
        const double firstDelay = static_cast<double>(random.Range(0, 40)) * 0.05;
        const double period = periods[static_cast<std::size_t>(i) % periods.size()];
        // Since 7 and 300 share no factor, each timer is the victim of exactly one other: 0
        // cancels 3, 3 cancels 24. No timer picks itself.
        const int victim = (i * 7 + 3) % kTimers;
        model.push_back({firstDelay, period, victim});
        // The actions look up ids when they fire, by which time the loop has filled in the whole
        // vector.
        ids[static_cast<std::size_t>(i)] = scheduler.Repeat(&owner, firstDelay, period, [&, i, victim] {
            fired.emplace_back(i, scheduler.Time());
            if (++runs[static_cast<std::size_t>(i)] == 3) scheduler.Cancel(ids[static_cast<std::size_t>(victim)]);
        });
    }
    constexpr double kFrame = 0.4;
    // A frame of 0.4 is longer than the shortest periods, so one timer can run twice within a
    // frame: dues of 0 and 0.25 both fall in the first.
    for (int frame = 0; frame < 25; ++frame) scheduler.Advance(kFrame);

    std::vector<std::pair<int, double>> expected;
    double time = 0.0;
    for (int frame = 0; frame < 25; ++frame) {
        const double until = time + kFrame;
        for (;;) {
            int next = -1;
            for (int i = 0; i < kTimers; ++i) {
                const Model& timer = model[static_cast<std::size_t>(i)];
                // The small tolerance keeps a due time that rounding pushed just past the frame's
                // end in this frame. The strict comparison on the next line leaves a tie with the
                // lower index, which is the older timer.
                if (timer.alive && timer.due <= until + 1e-9 &&
                    (next < 0 || timer.due < model[static_cast<std::size_t>(next)].due))
                    next = i;
            }
            if (next < 0) break;
            Model& timer = model[static_cast<std::size_t>(next)];
            // Time does not step back when a due time lies slightly behind it.
            time = std::max(time, timer.due);
            expected.emplace_back(next, time);
            // The next run is counted from the due time, not from the current time, so lateness
            // does not add up.
            timer.due += timer.period;
            if (++timer.runs == 3) model[static_cast<std::size_t>(timer.cancels)].alive = false;
        }
        time = std::max(time, until);
    }
    ASSERT_EQ(fired.size(), expected.size());
    for (std::size_t i = 0; i < fired.size(); ++i) {
        // The times are compared exactly, so the model has to do its additions in the same way as
        // the scheduler; a rearranged sum could differ in the last bit.
        ASSERT_EQ(fired[i], expected[i]) << "run " << i;
    }
    int alive = 0;
    for (int i = 0; i < kTimers; ++i) {
        EXPECT_EQ(scheduler.IsActive(ids[static_cast<std::size_t>(i)]), model[static_cast<std::size_t>(i)].alive);
        alive += model[static_cast<std::size_t>(i)].alive ? 1 : 0;
    }
    EXPECT_EQ(scheduler.TimerCount(), static_cast<std::size_t>(alive));
}

// Calls back into the scheduler from its destructor. Copying is deleted so that the counter rises
// once per guard.
struct CancelsOnDestruction {
    CancelsOnDestruction(Scheduler& s, TimerId t, int& d) : scheduler(s), target(t), destroyed(d) {}
    CancelsOnDestruction(const CancelsOnDestruction&) = delete;
    CancelsOnDestruction& operator=(const CancelsOnDestruction&) = delete;
    ~CancelsOnDestruction() {
        ++destroyed;
        scheduler.Cancel(target);
    }
    Scheduler& scheduler;
    TimerId target;
    int& destroyed;
};

TEST_F(SchedulerTest, ActionWhoseCapturesCancelTimersOnDestructionEndsCleanly) {
    Node& other = scene.CreateNode("Other");
    int destroyed = 0;
    const TimerId foreign = scheduler.Repeat(&other, 0.1, 0.1, Record("foreign"));
    TimerId sibling = 0;
    for (int i = 0; i < 3; ++i) {
        // The shared pointer makes the closure copyable although the guard is not. The local
        // reference ends with the iteration, which leaves the timer's action holding the guard.
        auto guard = std::make_shared<CancelsOnDestruction>(scheduler, foreign, destroyed);
        scheduler.Repeat(&owner, 0.1, 0.1, [guard] {});
    }
    sibling = scheduler.Repeat(&owner, 0.1, 0.1, Record("sibling"));
    // Ending the owner's timers destroys their captures, and those call Cancel while the scheduler
    // is still busy ending timers. The first guard ends the foreign timer; the other two pass an
    // id that is already dead.
    owner.Destroy();
    EXPECT_EQ(destroyed, 3);
    EXPECT_FALSE(scheduler.IsActive(foreign));
    EXPECT_FALSE(scheduler.IsActive(sibling));
    EXPECT_EQ(scheduler.TimerCount(), 0u);
    Step(0.5);
    EXPECT_TRUE(events.empty());
}

TEST_F(SchedulerTest, EndAllFromInsideATimerStopsTheRestOfTheFrame) {
    scheduler.Delay(&owner, 0.2, [&] {
        events.emplace_back("ender", scheduler.Time());
        scheduler.EndAll();
    });
    scheduler.Repeat(&owner, 0.1, 0.1, Record("tick"));
    scheduler.Advance(1.0);
    // The tick's second run ties with the ender at 0.2 but was made later.
    EXPECT_EQ(events, (Events{{"tick", 0.1}, {"ender", 0.2}}));
    EXPECT_EQ(scheduler.TimerCount(), 0u);
    // EndAll leaves the scheduler usable, and the interrupted advance still moved time on to 1.0,
    // so this timer is due at 1.1.
    scheduler.Delay(&owner, 0.1, Record("later"));
    scheduler.Advance(0.1);
    EXPECT_EQ(events.back(), (std::pair<std::string, double>{"later", 1.1}));
}

// --- Routines ---

struct Flag {
    bool* destroyed;
    // Runs when the coroutine frame holding the flag is destroyed, which makes that moment visible
    // to a test.
    ~Flag() { *destroyed = true; }
};

// The reference parameters are stored as references in the coroutine frame, so the caller's
// variables must live until the routine ends.
Routine Script(std::vector<std::string>& trace, Scheduler& scheduler, bool& ready) {
    trace.push_back("begin");
    co_await WaitSeconds{1.0};
    // Tenths are rounded before the cast, because summed frame times may fall just short:
    // 0.9999999 gives 10.499999 and so 10.
    trace.push_back("seconds@" + std::to_string(static_cast<int>(scheduler.Time() * 10 + 0.5)));
    co_await WaitFrames{2};
    trace.push_back("frames@" + std::to_string(static_cast<int>(scheduler.Time() * 10 + 0.5)));
    co_await WaitUntil{[&] { return ready; }};
    trace.push_back("condition");
}

TEST_F(SchedulerTest, RoutineWaitsSecondsFramesAndConditions) {
    std::vector<std::string> trace;
    bool ready = false;
    scheduler.Start(&owner, Script(trace, scheduler, ready));
    ASSERT_EQ(trace, std::vector<std::string>{"begin"});  // ran up to its first wait at once
    EXPECT_EQ(scheduler.RoutineCount(), 1u);
    Step(0.9);
    EXPECT_EQ(trace.size(), 1u);
    Step(0.1);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1], "seconds@10");
    Step(0.2);
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[2], "frames@12");
    // The condition stays false for these frames, and the routine must not move on by itself.
    Step(0.5);
    EXPECT_EQ(trace.size(), 3u);
    ready = true;
    Step(0.1);
    EXPECT_EQ(trace.back(), "condition");
    EXPECT_EQ(scheduler.RoutineCount(), 0u);
}

struct OrderProbe : Behavior {
    std::vector<std::string>* trace;
    explicit OrderProbe(std::vector<std::string>* t) : trace(t) {}
    void Update(double) override { trace->push_back("update"); }
};

Routine EndOfFrameScript(std::vector<std::string>& trace) {
    co_await WaitEndOfFrame{};
    trace.push_back("end of frame");
    // Even a wait of zero seconds gives up the rest of this frame; the routine resumes in the next
    // timer pass, ahead of the updates.
    co_await WaitSeconds{0.0};
    trace.push_back("next frame");
}

TEST_F(SchedulerTest, EndOfFrameResumesAfterUpdatesAndZeroSecondsOnTheNextFrame) {
    std::vector<std::string> trace;
    owner.AddBehavior<OrderProbe>(&trace);
    scene.StartPending();
    scheduler.Start(&owner, EndOfFrameScript(trace));
    scene.Frame(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "end of frame"}));
    scene.Frame(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "end of frame", "next frame", "update"}));
}

// Has no way out of its loop, so it ends by having its frame destroyed, which runs the flag's
// destructor.
Routine Guarded(bool& destroyed, int& steps) {
    Flag flag{&destroyed};
    for (;;) {
        ++steps;
        co_await WaitFrames{1};
    }
}

TEST_F(SchedulerTest, RoutinesAndTimersEndWithTheirOwnerAndItsDescendants) {
    Node& child = owner.CreateChild("Child");
    bool destroyed = false;
    int steps = 0;
    scheduler.Start(&child, Guarded(destroyed, steps));
    scheduler.Repeat(&child, 0.1, 0.1, Record("child timer"));
    Step(0.3);
    // One step when the routine was started, then one for each of three frames.
    EXPECT_EQ(steps, 4);
    owner.Destroy();
    EXPECT_TRUE(destroyed);  // the frame is gone at once, not at the end of the frame
    EXPECT_EQ(scheduler.RoutineCount(), 0u);
    EXPECT_EQ(scheduler.TimerCount(), 0u);
    Step(0.3);
    EXPECT_EQ(steps, 4);
}

Routine DestroysItsOwner(Node& node, int& after) {
    co_await WaitFrames{1};
    // A running coroutine may not be destroyed, so the routine continues from here to its next
    // wait and is ended there, before the increment.
    node.Destroy();
    co_await WaitFrames{1};
    ++after;
}

Routine Fails() {
    co_await WaitFrames{1};
    throw GameError("RoutineBroke: oops");
}

TEST_F(SchedulerTest, RoutineEndingItsOwnOwnerOrThrowingEndsJustThatRoutine) {
    int after = 0;
    int steps = 0;
    bool destroyed = false;
    Node& survivor = scene.CreateNode("Survivor");
    scheduler.Start(&owner, DestroysItsOwner(owner, after));
    scheduler.Start(&survivor, Fails());
    scheduler.Start(&survivor, Guarded(destroyed, steps));
    Step(0.5);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(logCapture.Contains(LogLevel::Error, "RoutineBroke: oops"));
    EXPECT_EQ(scheduler.RoutineCount(), 1u);
    // The first step at the start plus five frames: the failure of its neighbour on the same node
    // cost this routine nothing.
    EXPECT_EQ(steps, 6);
    survivor.Destroy();  // its frame refers to this test's locals
}

// Starts another routine while it is itself being resumed, so the scheduler's set of routines
// grows in the middle of a pass.
Routine Starter(Scheduler& scheduler, const Node* owner, std::vector<std::string>& trace) {
    co_await WaitFrames{1};
    scheduler.Start(owner, [](std::vector<std::string>& t) -> Routine {
        t.push_back("inner begin");
        co_await WaitFrames{1};
        t.push_back("inner resumed");
    }(trace));
    trace.push_back("outer after start");
}

TEST_F(SchedulerTest, RoutineStartedFromARoutineWaitsItsOwnFrame) {
    std::vector<std::string> trace;
    scheduler.Start(&owner, Starter(scheduler, &owner, trace));
    scene.Frame(0.1);
    // Start runs the inner routine up to its first wait before it returns, hence the order. The
    // frame in progress does not count towards that wait, so "inner resumed" is still absent.
    EXPECT_EQ(trace, (std::vector<std::string>{"inner begin", "outer after start"}));
    scene.Frame(0.1);
    EXPECT_EQ(trace.back(), "inner resumed");
}

}  // namespace
}  // namespace bm
