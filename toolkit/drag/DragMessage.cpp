#include "toolkit/drag/DragMessage.h"

#include <algorithm>

using engine::GameObject;
using engine::Ref;

namespace DragMessage {

void Send(std::vector<Ref<GameObject>>& listeners, engine::Component* sender, const std::string& message) {
    // Receivers may change the list or destroy the sender: walk a snapshot, drop dead
    // entries from the live list and stop once the sender is gone.
    const Ref<engine::Component> self(sender);
    const engine::Value arg(sender);
    const std::vector<Ref<GameObject>> snapshot = listeners;
    for (size_t i = snapshot.size(); i-- > 0;) {
        const Ref<GameObject>& entry = snapshot[i];
        GameObject* target = entry.Get();
        if (!target) {
            std::erase_if(listeners, [&](const Ref<GameObject>& r) { return r.id() == entry.id(); });
            continue;
        }
        if (std::none_of(listeners.begin(), listeners.end(),
                         [&](const Ref<GameObject>& r) { return r.id() == entry.id(); }))
            continue;  // removed by an earlier receiver
        target->SendMessage(message, arg);
        if (!self)
            return;
    }
    if (engine::Component* c = self.Get())
        c->gameObject()->SendMessage(message, arg);
}

void RemoveFirst(std::vector<Ref<GameObject>>& listeners, GameObject* listener) {
    engine::ObjectId id = Ref<GameObject>(listener).id();
    auto it = std::find_if(listeners.begin(), listeners.end(),
                           [&](const Ref<GameObject>& r) { return r.id() == id; });
    if (it != listeners.end())
        listeners.erase(it);
}

}  // namespace DragMessage
