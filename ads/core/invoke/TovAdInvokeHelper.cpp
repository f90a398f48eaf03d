/*
 * Queues callbacks on a persistent component and runs them from its Update once their waiting time
 * has been used up. Invoke creates the component on demand, stores an entry and returns its id as
 * a handle; CancelInvoke and Update look entries up by that id. Because callbacks may add or
 * cancel calls, or destroy the helper, Update first collects the due ids and then runs them one by
 * one.
 */
#include "ads/core/invoke/TovAdInvokeHelper.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Tov::Advertisement::Core::InvokeHelper {

namespace {
engine::Ref<TovAdInvokeHelper>& InstanceRef() {
    static engine::Ref<TovAdInvokeHelper> ref;
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { ref = nullptr; });
        return true;
    }();
    (void)registered;
    return ref;
}
// Starts at 1 because id 0 marks an empty handle. The reset clears the helper but not this
// counter, so a handle kept across it matches no newer call.
std::uint64_t nextId = 1;
}  // namespace

TovAdInvokeHelper* TovAdInvokeHelper::Instance() {
    auto& ref = InstanceRef();
    TovAdInvokeHelper* helper = ref.Get();
    // A helper already being destroyed counts as absent, otherwise a new call would be queued on
    // it and lost.
    if (!helper || helper->IsDestroying()) {
        auto* object = engine::GameObject::Create(ObjectName);
        helper = object->AddComponent<TovAdInvokeHelper>();
        engine::DontDestroyOnLoad(object);
        ref = helper;
    }
    return helper;
}

InvokeHandle DelayedRun::Start() const { return TovAdInvokeHelper::Invoke(action, delayTime); }

InvokeHandle TovAdInvokeHelper::Invoke(std::function<void()> action, float waitingTime) {
    auto* helper = Instance();
    InvokeHandle handle{nextId++};
    helper->invokes.push_back(Entry{handle.id, waitingTime, engine::Time::frameCount(), std::move(action)});
    return handle;
}

void TovAdInvokeHelper::CancelInvoke(InvokeHandle& handle) {
    if (!handle) return;
    // Reads the reference directly, since Instance() would create a helper just to cancel nothing.
    if (auto* helper = InstanceRef().Get())
        std::erase_if(helper->invokes, [&](const Entry& e) { return e.id == handle.id; });
    handle = {};
}

int TovAdInvokeHelper::PendingCount() {
    auto* helper = InstanceRef().Get();
    return helper ? static_cast<int>(helper->invokes.size()) : 0;
}

void TovAdInvokeHelper::Update() {
    // Waiting starts with the frame after the call, as a routine's first resume does; a
    // small tolerance keeps summed frame times from missing their frame.
    constexpr float kTolerance = 1e-4f;
    float dt = engine::Time::deltaTime();
    int frame = engine::Time::frameCount();
    std::vector<std::uint64_t> due;
    for (auto& e : invokes) {
        // A call queued in frame 10 is first reduced in frame 11, so with 0.1 per frame a wait of
        // 0.3 ends in frame 13.
        if (e.armedFrame == frame) continue;
        e.remaining -= dt;
        if (e.remaining <= kTolerance) due.push_back(e.id);
    }
    // A callback may destroy this component; the reference then tests false and the loop stops
    // before touching members.
    engine::Ref<TovAdInvokeHelper> self(this);
    for (auto id : due) {
        if (!self) return;
        auto it = std::find_if(invokes.begin(), invokes.end(), [id](const Entry& e) { return e.id == id; });
        if (it == invokes.end()) continue;  // cancelled by an earlier call of this frame
        // Moved out and erased before running, because the callback may call Invoke and reallocate
        // the vector, which would invalidate the iterator.
        auto action = std::move(it->action);
        invokes.erase(it);
        if (action) action();
    }
}

void TovAdInvokeHelper::OnDestroy() {
    while (!invokes.empty()) invokes.pop_back();
    // A replacement may already be registered while this one is being destroyed, and it must stay.
    if (InstanceRef().Get() == this) InstanceRef() = nullptr;
}

}  // namespace Tov::Advertisement::Core::InvokeHelper
