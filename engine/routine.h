#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace bm {

// What a suspended routine waits for. The scheduler resumes it when the wait is over.
struct RoutineWait {
    enum class Kind { None, Seconds, Frames, EndOfFrame, Condition };
    Kind kind = Kind::None;
    double seconds = 0.0;
    int frames = 0;
    std::function<bool()> condition;
};

// A routine written as a C++20 coroutine:
//
//   Routine Blink(Node& node) {
//       co_await WaitSeconds{0.5};
//       co_await WaitFrames{1};
//       co_await WaitUntil{[&] { return ready; }};
//   }
//
// Start it with Scheduler::Start(owner, Blink(node)); it ends when it returns or when its
// owner node is destroyed (its frame is then destroyed without resuming).
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scene time (0 resumes on the next frame).
struct WaitSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {RoutineWait{RoutineWait::Kind::Seconds, seconds, 0, {}}}; }
};

// Waits this many frames (1 resumes in the next frame).
struct WaitFrames {
    int frames = 1;
    detail::WaitAwaiter operator co_await() const { return {RoutineWait{RoutineWait::Kind::Frames, 0.0, frames, {}}}; }
};

// Waits until the end of the current frame (after every update of the frame).
struct WaitEndOfFrame {
    detail::WaitAwaiter operator co_await() const { return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0.0, 0, {}}}; }
};

// Waits until the condition holds; checked once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const {
        return {RoutineWait{RoutineWait::Kind::Condition, 0.0, 0, condition}};
    }
};

}  // namespace bm
