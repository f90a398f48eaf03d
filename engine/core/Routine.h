#pragma once
// Routines: C++20 coroutines resumed by the world once per frame or after a wait.
//
//   Routine Blink() { while (true) { co_await Seconds(0.5f); Toggle(); } }
//   StartCoroutine(Blink());
//
// A routine belongs to the behaviour that started it; it ends when that object is
// deactivated or destroyed, and the owner's liveness is checked before every resume.
// The first segment (up to the first co_await) runs inside StartCoroutine.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

struct RoutineState;

// Awaitables.
struct NextFrame {};
struct Seconds {  // scaled time; resumes on the first later frame at or past the end
    float seconds;
};
struct RealSeconds {  // unscaled time
    float seconds;
};
struct EndOfFrame {};
struct WaitForFixedUpdate {};  // after the next fixed step's physics
struct Until {                 // resumes on the first frame the predicate holds (checked each frame)
    std::function<bool()> predicate;
};
struct While {  // resumes on the first frame the predicate fails
    std::function<bool()> predicate;
};

namespace detail {
enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedUpdate, Until, While };
struct WaitAwaiter {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h);
    Routine(Routine&& o) noexcept;
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release();

    // Awaiting a routine inside a routine runs it to completion first (nested routine);
    // its first segment runs at once, as a nested StartCoroutine would.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
    void await_resume() const noexcept {}

    struct promise_type {
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept;
        void return_void() noexcept {}
        void unhandled_exception();

        detail::WaitAwaiter await_transform(NextFrame) noexcept {
            return {detail::WaitKind::NextFrame, 0, {}};
        }
        detail::WaitAwaiter await_transform(Seconds s) noexcept {
            return {detail::WaitKind::Seconds, s.seconds, {}};
        }
        detail::WaitAwaiter await_transform(RealSeconds s) noexcept {
            return {detail::WaitKind::RealSeconds, s.seconds, {}};
        }
        detail::WaitAwaiter await_transform(EndOfFrame) noexcept {
            return {detail::WaitKind::EndOfFrame, 0, {}};
        }
        detail::WaitAwaiter await_transform(WaitForFixedUpdate) noexcept {
            return {detail::WaitKind::FixedUpdate, 0, {}};
        }
        detail::WaitAwaiter await_transform(Until u) noexcept {
            return {detail::WaitKind::Until, 0, std::move(u.predicate)};
        }
        detail::WaitAwaiter await_transform(While w) noexcept {
            return {detail::WaitKind::While, 0, std::move(w.predicate)};
        }
        Routine& await_transform(Routine& r) noexcept { return r; }
        Routine&& await_transform(Routine&& r) noexcept { return std::move(r); }

        // Set by the scheduler and by awaitables.
        std::shared_ptr<RoutineState> state;
        std::coroutine_handle<> continuation;  // the routine awaiting this one
    };

private:
    Handle handle_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine

#include "engine/core/Routine.inl"
