#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace bm {

class Log;

// Completions posted from worker threads, run on the main thread once per frame.
class MainThreadQueue {
public:
    void Post(std::function<void()> task);
    // Runs every task posted before the call, in posting order; returns how many ran.
    // Tasks posted while draining wait for the next drain.
    // When a task throws, the remaining tasks still run and the first error is rethrown.
    std::size_t Drain();
    // Same, but a throwing task is logged and the others go on (what the scene uses).
    std::size_t Drain(Log& log);
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace bm
