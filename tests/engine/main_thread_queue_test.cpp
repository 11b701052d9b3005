/*
 * Checks a queue that takes tasks from other threads and runs them, in posting order, on the
 * thread that calls Drain. Drain returns how many tasks it took, and a task that throws does not
 * stop those behind it.
 */
#include "engine/main_thread_queue.h"
#include "engine/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace bm {
namespace {

TEST(MainThreadQueueTest, TasksFromAWorkerRunOnDrainInPostingOrder) {
    MainThreadQueue queue;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) queue.Post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.Pending(), 200u);
    EXPECT_EQ(queue.Drain(), 200u);
    ASSERT_EQ(ran.size(), 200u);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
}

TEST(MainThreadQueueTest, TasksPostedWhileDrainingWaitForTheNextDrain) {
    MainThreadQueue queue;
    int runs = 0;
    queue.Post([&] {
        ++runs;
        // This Post happens inside Drain, so it must neither block nor join the batch being run.
        queue.Post([&] { ++runs; });
    });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueueTest, ThrowingTaskDoesNotDropTheOthers) {
    MainThreadQueue queue;
    Log log;
    LogCapture capture(log);
    int runs = 0;
    for (int round = 0; round < 2; ++round) {
        queue.Post([] { throw std::runtime_error("share failed"); });
        queue.Post([&] { ++runs; });
    }
    // The exception comes out after the whole batch has run, so both counting tasks behind a
    // throwing one still ran.
    EXPECT_THROW(queue.Drain(), std::runtime_error);
    EXPECT_EQ(runs, 2);
    queue.Post([] { throw std::runtime_error("share failed"); });
    queue.Post([&] { ++runs; });
    // Given a log, Drain writes the failure there instead of throwing, and the failed task still
    // counts towards the 2.
    EXPECT_EQ(queue.Drain(log), 2u);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "share failed"));
}

}  // namespace
}  // namespace bm
