#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

// A frame routine: a C++20 coroutine that a behaviour starts with
// StartCoroutine and that waits between its steps with co_await:
//   co_await WaitForSeconds{0.5f};     scaled time
//   co_await WaitForSecondsRealtime{1}; unscaled wall or simulated clock
//   co_await NextFrame{};
//   co_await WaitForEndOfFrame{};       after this frame's render
//   co_await WaitUntil{[&] { return done; }};  co_await WaitWhile{...};
//   co_await OtherRoutine();            runs it to its end as part of this one
//   co_await StartCoroutine(Other());   waits for an independent routine
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it nested: stopping the outer one stops it.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// The handle of a started routine, for StopCoroutine and for waiting on it.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    // The checks happen in await_suspend, where the awaiting routine is
    // known: a routine that was stopped while running never goes on.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

// Checked once per frame after Update; goes on at once when already true.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
