#pragma once

#include "engine/core/Ref.h"

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

namespace detail {
class RoutineScheduler;
struct RoutineState;
} // namespace detail

// Anything the routine step polls once per frame: it holds the routine while keepWaiting() answers true.
template <class T>
concept KeepWaitingWait = requires(T& wait) {
    { wait.keepWaiting() } -> std::convertible_to<bool>;
};

// The base of custom waits that derive from the engine's wait step (a game-time wait, for instance).
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool keepWaiting() = 0;
};

class RoutineHandle;

// A resumable routine: a C++20 coroutine whose body runs one step per frame between its waits.
//
//   engine::Routine Blink() { while (true) { Toggle(); co_await engine::Seconds(0.5f); } }
//   handle = StartRoutine(Blink());
//
// Awaitables: NextFrame, Seconds (engine-scaled time), RealSeconds, EndOfFrame, WaitUntil, WaitWhile, any
// object with `bool keepWaiting()` (asked once when awaited, then once per frame at the routine step),
// a RoutineHandle (resumes in the frame that routine ends, however it ends) and another Routine (runs
// nested: synchronously up to its first wait, stopping with its parent; its exception reaches the parent).
// Write routines as member or free functions taking their inputs by value; a coroutine lambda's captures
// do not live in the routine.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    bool valid() const { return static_cast<bool>(handle_); }

private:
    friend class detail::RoutineScheduler;
    friend struct NestedRoutineAwaiter;

    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Take() { return std::exchange(handle_, {}); }
    void Release() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

namespace detail {
// Polls a keepWaiting() object through a type-erased pointer: the object lives in the routine's frame (a
// temporary of the co_await) or is owned by the caller.
struct PollTarget {
    void* object = nullptr;
    bool (*poll)(void*) = nullptr;
};
} // namespace detail

struct NestedRoutineAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Routine::promise_type> parent) noexcept;
    void await_resume();
};

struct PollAwaiter {
    detail::PollTarget target;
    bool await_ready();
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

struct HandleAwaiter {
    const RoutineHandle* handle;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    detail::RoutineState* state = nullptr; // the running chain's record, shared by nested routines
    std::coroutine_handle<> continuation;  // the parent of a nested routine
    std::exception_ptr exception;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) const noexcept {
            if (auto next = h.promise().continuation) {
                return next;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    // Every co_await in a routine goes through here, so waits of any shape become engine waits.
    template <class T> decltype(auto) await_transform(T&& awaited) {
        using Plain = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<Plain, Routine>) {
            static_assert(std::is_rvalue_reference_v<T&&>, "await a nested routine as a temporary");
            return NestedRoutineAwaiter{std::move(awaited)};
        } else if constexpr (std::is_same_v<Plain, RoutineHandle>) {
            return HandleAwaiter{&awaited};
        } else if constexpr (KeepWaitingWait<Plain>) {
            using Target = std::remove_reference_t<T>;
            return PollAwaiter{detail::PollTarget{
                const_cast<void*>(static_cast<const void*>(&awaited)), [](void* object) -> bool {
                    return static_cast<bool>(static_cast<Target*>(object)->keepWaiting());
                }}};
        } else {
            return std::forward<T>(awaited);
        }
    }
};

// Resumes at the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the first routine step of a later frame at which this many seconds of engine-scaled time have
// passed; frozen while the engine time scale is 0.
struct Seconds {
    float seconds;
    explicit Seconds(float value) : seconds(value) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// As Seconds, in real time: it runs on whatever the time scales are.
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float value) : seconds(value) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after drawing, at the end of this frame (of the next one when awaited that late or later).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Holds until the predicate answers true (asked when awaited, then once per frame).
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool keepWaiting() { return !predicate_(); }

private:
    std::function<bool()> predicate_;
};

// Holds while the predicate answers true (asked when awaited, then once per frame).
class WaitWhile {
public:
    explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool keepWaiting() { return predicate_(); }

private:
    std::function<bool()> predicate_;
};

// The handle StartRoutine returns. It knows the routine's owner; a handle of a routine that ended, or of
// an owner that is gone, is simply no longer running. An empty handle was never set.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsSet() const { return scheduler_ != nullptr; }
    explicit operator bool() const { return IsSet(); }
    bool IsRunning() const;
    Ref<Component> Owner() const { return owner_; }
    void Reset() { *this = RoutineHandle(); }

    bool operator==(const RoutineHandle& other) const {
        return scheduler_ == other.scheduler_ && slot_ == other.slot_ && generation_ == other.generation_;
    }

private:
    friend class detail::RoutineScheduler;
    friend struct HandleAwaiter;

    detail::RoutineScheduler* scheduler_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    Ref<Component> owner_;
};

} // namespace engine
