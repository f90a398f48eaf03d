#pragma once
// The routine a TovBaseTask runs: a coroutine that yields what it waits for
// (co_yield engine::NextFrame{}, engine::Seconds{2}, engine::Until{...}, another
// engine::Routine). The task's wrapper advances it one step at a time, so pausing and
// stopping act between steps instead of inside an engine routine.
#include <coroutine>
#include <exception>
#include <utility>
#include <variant>

#include "engine/core/Routine.h"

namespace Tov::Base {

using TovBaseTaskWait =
    std::variant<engine::NextFrame, engine::Seconds, engine::RealSeconds, engine::Until, engine::Routine>;

class TovBaseTaskRoutine {
public:
    struct promise_type {
        TovBaseTaskWait pending;
        std::exception_ptr error;
        TovBaseTaskRoutine get_return_object() {
            return TovBaseTaskRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <class W>
        std::suspend_always yield_value(W&& wait) {
            pending = TovBaseTaskWait(std::forward<W>(wait));
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    TovBaseTaskRoutine() = default;
    TovBaseTaskRoutine(TovBaseTaskRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    TovBaseTaskRoutine& operator=(TovBaseTaskRoutine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    TovBaseTaskRoutine(const TovBaseTaskRoutine&) = delete;
    ~TovBaseTaskRoutine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Runs the routine to its next yield. True when it yielded (the wait is in TakeWait),
    // false when it has ended. An exception of the routine is passed on to the caller.
    bool MoveNext() {
        if (done())
            return false;
        handle_.resume();
        if (handle_.promise().error)
            std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
        return !handle_.done();
    }
    TovBaseTaskWait TakeWait() { return std::exchange(handle_.promise().pending, engine::NextFrame{}); }

private:
    explicit TovBaseTaskRoutine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Destroy() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace Tov::Base
