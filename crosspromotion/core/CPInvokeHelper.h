#pragma once
// Delayed calls for the module's scene objects, run on one helper object of the current
// scene ("CPInvokeHelper"). The helper goes with the scene and cancels what it started.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Tov::CrossPromotion {

class CPInvokeHelper : public engine::Behaviour {
public:
    // A delayed call that has not been started (DelayRun) holds its routine here until
    // Start; after that it is a handle on the helper.
    struct Invocation {
        engine::RoutineHandle handle;
        std::function<void()> action;
        float seconds = 0;
        bool started = false;
    };
    using InvocationPtr = std::shared_ptr<Invocation>;

    static CPInvokeHelper* Instance();
    static bool IsPresent();

    static InvocationPtr Invoke(std::function<void()> action, float seconds);
    template <class T>
    static InvocationPtr Invoke(std::function<void(T)> action, T argument, float seconds) {
        return Invoke([action = std::move(action), argument]() { action(argument); }, seconds);
    }
    static void CancelInvoke(const InvocationPtr& invocation);
    static void CleanInvokes();
    // Not started: Start runs it on the helper (once).
    static InvocationPtr DelayRun(std::function<void()> action, float seconds);
    static void Start(const InvocationPtr& invocation);

    // The recorded calls, finished ones included until cancelled or cleaned.
    static const std::vector<InvocationPtr>& Invocations();

    void OnDestroy() override;

private:
    static engine::Routine Wait(float seconds, std::function<void()> action);
};

}  // namespace Tov::CrossPromotion
