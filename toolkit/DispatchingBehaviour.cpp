/*
 * Keeps a list of object references and sends each message to them from the newest to the oldest.
 * Entries are matched by id, which a reference still has after its object is gone, so dead entries
 * can be found and dropped.
 */
#include "toolkit/DispatchingBehaviour.h"

#include <algorithm>

using engine::GameObject;
using engine::ObjectId;
using engine::Ref;

namespace {

ObjectId IdOf(GameObject* object) {
    return Ref<GameObject>(object).id();
}

bool Contains(const std::vector<Ref<GameObject>>& list, ObjectId id) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.id() == id; });
}

}  // namespace

void DispatchingBehaviour::AddEventListener(GameObject* listener) {
    // Removing first keeps the object unique and moves it to the end, the newest place.
    RemoveEventListener(listener);
    listeners.emplace_back(listener);
}

void DispatchingBehaviour::RemoveEventListener(GameObject* listener) {
    ObjectId id = IdOf(listener);
    auto it = std::find_if(listeners.begin(), listeners.end(),
                           [&](const Ref<GameObject>& r) { return r.id() == id; });
    if (it != listeners.end())
        listeners.erase(it);
}

void DispatchingBehaviour::DispatchMessage(const std::string& message, const engine::Value& parameter) {
    // Receivers may add or remove listeners, or destroy this component: walk a
    // snapshot and apply removals to the live list.
    const Ref<DispatchingBehaviour> self(this);
    const std::vector<Ref<GameObject>> snapshot = listeners;
    // With listeners A, B, C the order is C, B, A. If C removes A, A gets nothing; one added
    // meanwhile waits for the next dispatch.
    for (size_t i = snapshot.size(); i-- > 0;) {
        const Ref<GameObject>& entry = snapshot[i];
        GameObject* target = entry.Get();
        if (!target) {
            std::erase_if(listeners, [&](const Ref<GameObject>& r) { return r.id() == entry.id(); });
            continue;
        }
        // Removed by an earlier receiver of this dispatch.
        if (!Contains(listeners, entry.id()))
            continue;
        target->SendMessage(message, parameter);
        // A receiver destroyed this component, so its list must not be touched again.
        if (!self)
            return;
    }
}
