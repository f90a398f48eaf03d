#pragma once
// Inline parts of Routine; the scheduler lives in World.cpp / Routine.cpp.

namespace engine {

namespace detail {
// Called when a routine reaches its end (or dies of an exception). Returns the
// routine to continue with (the awaiting parent), or a no-op handle.
std::coroutine_handle<> RoutineFinished(Routine::promise_type& p) noexcept;

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept { return RoutineFinished(h.promise()); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline auto Routine::promise_type::final_suspend() noexcept {
    return detail::FinalAwaiter{};
}

}  // namespace engine
