#pragma once
// Single-receiver callbacks of the module: raising skips an unset one; toggling sets or clears.
#include <functional>

namespace Tov::Advertisement::Core::Events {

using Callback = std::function<void()>;

class TovAdEventsHelper {
public:
    template <class... A>
    static void InvokeAction(const std::function<void(A...)>& callback, A... args) {
        if (callback) {
            auto copy = callback;  // the receiver may replace the callback while it runs
            copy(args...);
        }
    }
    template <class... A>
    static void ToggleEvent(std::function<void(A...)>& callback, std::function<void(A...)> receiver, bool registerCallback) {
        callback = registerCallback ? std::move(receiver) : nullptr;
    }
};

}  // namespace Tov::Advertisement::Core::Events
