/*
 * Collects tasks from any thread under a mutex and runs them, in the order posted, on the thread
 * that calls Drain.
 */
#include "engine/main_thread_queue.h"

#include "engine/log.h"

#include <exception>
#include <utility>

namespace bm {

void MainThreadQueue::Post(std::function<void()> task) {
    // Calling an empty std::function would throw, so it is dropped here.
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // The lock is released before any task runs, so a task may call Post itself; what it posts
        // waits for the next Drain.
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // A throwing task must not swallow the tasks behind it: run them all, then rethrow.
    std::exception_ptr firstError;
    for (auto& task : batch) {
        try {
            task();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    // Only the first error is passed on, and the caller then gets no count.
    if (firstError) std::rethrow_exception(firstError);
    return batch.size();
}

std::size_t MainThreadQueue::Drain(Log& log) {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // Here each failure is logged, so the count is returned even when tasks throw.
    for (auto& task : batch) {
        try {
            task();
        } catch (const std::exception& error) {
            log.Error("Main-thread task failed", error);
        } catch (...) {
            log.Error("Main-thread task failed with an unknown error");
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace bm
