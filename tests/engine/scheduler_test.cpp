#include "engine/game_error.h"
#include "engine/scheduler.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bm {
namespace {

using Events = std::vector<std::pair<std::string, double>>;

class SchedulerTest : public ::testing::Test, public test::EngineFixture {
protected:
    Scheduler& scheduler = scene.GetScheduler();
    Node& owner = scene.CreateNode("Owner");
    Events events;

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
    scheduler.Advance(4.5);
    const Events expected{{"B", 0.25}, {"A", 1.0}, {"B", 1.75}, {"A", 2.0}, {"C", 2.0}, {"A", 3.0},
                          {"B", 3.25}, {"A", 4.0}, {"C", 4.0}};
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
    self = scheduler.Repeat(&owner, 1.0, 1.0, [&] {
        if (++runs == 2) scheduler.Cancel(self);
    });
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
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (std::pair<std::string, double>{"quarter", 0.75}));
    scheduler.Advance(0.1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, "zero");
}

TEST_F(SchedulerTest, ThrowingTimerIsLoggedAndEndedWhileOthersGoOn) {
    const TimerId failing = scheduler.Repeat(&owner, 0.1, 0.1, [] { throw GameError("TimerBroke: boom"); });
    scheduler.Repeat(&owner, 0.1, 0.1, Record("healthy"));
    Step(1.0);
    EXPECT_FALSE(scheduler.IsActive(failing));
    EXPECT_EQ(logCapture.Count("TimerBroke: boom"), 1u);
    EXPECT_TRUE(logCapture.Contains(LogLevel::Error, "TimerBroke"));
    EXPECT_EQ(events.size(), 10u);
}

TEST_F(SchedulerTest, RepeatWithoutPositivePeriodIsRefused) {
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

// --- Routines ---

struct Flag {
    bool* destroyed;
    ~Flag() { *destroyed = true; }
};

Routine Script(std::vector<std::string>& trace, Scheduler& scheduler, bool& ready) {
    trace.push_back("begin");
    co_await WaitSeconds{1.0};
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
    EXPECT_EQ(steps, 6);
    survivor.Destroy();  // its frame refers to this test's locals
}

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
    EXPECT_EQ(trace, (std::vector<std::string>{"inner begin", "outer after start"}));
    scene.Frame(0.1);
    EXPECT_EQ(trace.back(), "inner resumed");
}

}  // namespace
}  // namespace bm
