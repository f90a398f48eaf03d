/*
 * Runs delayed actions as coroutines on one helper object that is created when first needed.
 * Invoke is DelayRun followed by Start; Start records the call in a shared list, and CancelInvoke
 * or CleanInvokes stops it and takes it out again. Destroying the helper cleans the whole list, so
 * pending actions do not outlive it.
 */
#include "crosspromotion/core/CPInvokeHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Tov::CrossPromotion {

namespace {
struct HelperState {
    engine::Ref<CPInvokeHelper> instance;
    std::vector<CPInvokeHelper::InvocationPtr> invocations;
};

HelperState& State() {
    static HelperState state;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::ResetRegistry::Add([] { State() = HelperState{}; });
    }
    return state;
}
}  // namespace

// Creating a new helper also empties the list, because handles recorded earlier belong to a helper
// that is gone.
CPInvokeHelper* CPInvokeHelper::Instance() {
    HelperState& s = State();
    if (!s.instance) {
        // Not kept across scene loads: the calls belong to the scene that asked for them.
        engine::GameObject* go = engine::GameObject::Create("CPInvokeHelper");
        s.instance = go->AddComponent<CPInvokeHelper>();
        s.invocations.clear();
    }
    return s.instance.Get();
}

bool CPInvokeHelper::IsPresent() {
    return static_cast<bool>(State().instance);
}

const std::vector<CPInvokeHelper::InvocationPtr>& CPInvokeHelper::Invocations() {
    return State().invocations;
}

// Both arguments are taken by value and so live in the coroutine's own frame, whatever happens to
// the Invocation meanwhile.
engine::Routine CPInvokeHelper::Wait(float seconds, std::function<void()> action) {
    co_await engine::Seconds{seconds};
    if (action)
        action();
}

// Only stores the action and its delay. The time starts counting at Start, not here.
CPInvokeHelper::InvocationPtr CPInvokeHelper::DelayRun(std::function<void()> action, float seconds) {
    auto invocation = std::make_shared<Invocation>();
    invocation->action = std::move(action);
    invocation->seconds = seconds;
    return invocation;
}

void CPInvokeHelper::Start(const InvocationPtr& invocation) {
    if (!invocation || invocation->started)
        return;
    // Set first and never cleared, so one invocation runs at most once, even after it was
    // cancelled.
    invocation->started = true;
    // Fetch the helper before recording: if it has to be created, Instance clears the list and
    // would drop an entry pushed earlier.
    CPInvokeHelper* helper = Instance();
    State().invocations.push_back(invocation);
    invocation->handle = helper->StartCoroutine(Wait(invocation->seconds, invocation->action));
}

CPInvokeHelper::InvocationPtr CPInvokeHelper::Invoke(std::function<void()> action, float seconds) {
    InvocationPtr invocation = DelayRun(std::move(action), seconds);
    Start(invocation);
    return invocation;
}

void CPInvokeHelper::CancelInvoke(const InvocationPtr& invocation) {
    if (!invocation)
        return;
    HelperState& s = State();
    if (CPInvokeHelper* helper = s.instance.Get(); helper && invocation->handle)
        helper->StopCoroutine(invocation->handle);
    std::erase(s.invocations, invocation);
}

void CPInvokeHelper::CleanInvokes() {
    HelperState& s = State();
    // Last to first, as they were started.
    while (!s.invocations.empty()) {
        // The copy keeps the invocation alive after the pop, as the list may have held the last
        // pointer to it.
        InvocationPtr last = s.invocations.back();
        s.invocations.pop_back();
        if (CPInvokeHelper* helper = s.instance.Get(); helper && last->handle)
            helper->StopCoroutine(last->handle);
    }
}

void CPInvokeHelper::OnDestroy() {
    CleanInvokes();
    // Lets go of the shared reference only if it still points to this helper, so a newer one is
    // not forgotten.
    if (State().instance.Get() == this)
        State().instance = nullptr;
}

}  // namespace Tov::CrossPromotion
