#pragma once
// Delayed calls of the module in scaled game time, on one persistent object. A call never
// runs inside Invoke: the earliest is the next frame, so a zero delay cannot re-enter its
// caller. Finished calls are dropped from the list; a handle names one call by id, so an
// old handle can never cancel a newer call.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace Tov::Advertisement::Core::InvokeHelper {

struct InvokeHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A delayed call that has not been started; Start() hands it to the helper.
struct DelayedRun {
    std::function<void()> action;
    float delayTime = 0;
    InvokeHandle Start() const;
};

class TovAdInvokeHelper : public engine::Component {
public:
    static constexpr const char* ObjectName = "Tov.Advertisement.Core.InvokeHelper.TovAdInvokeHelper";

    static TovAdInvokeHelper* Instance();
    static InvokeHandle Invoke(std::function<void()> action, float waitingTime);
    template <class T>
    static InvokeHandle Invoke(std::function<void(T)> action, float waitingTime, T argument) {
        return Invoke([action = std::move(action), argument]() { action(argument); }, waitingTime);
    }
    // The same delayed call, not started (nothing in the module calls it).
    static DelayedRun DelayRun(std::function<void()> action, float delayTime) {
        return DelayedRun{std::move(action), delayTime};
    }
    // An empty or finished handle does nothing.
    static void CancelInvoke(InvokeHandle& handle);
    static int PendingCount();

    void Update() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::uint64_t id;
        float remaining;
        int armedFrame;
        std::function<void()> action;
    };
    std::vector<Entry> invokes;
};

}  // namespace Tov::Advertisement::Core::InvokeHelper
