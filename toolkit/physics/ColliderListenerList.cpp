#include "toolkit/physics/ColliderListenerList.h"

#include <algorithm>

using engine::GameObject;
using engine::ObjectId;
using engine::Ref;

namespace toolkit::detail {

void AppendListener(std::vector<Ref<GameObject>>& list, GameObject* listener) {
    list.emplace_back(listener);
}

void RemoveFirstListener(std::vector<Ref<GameObject>>& list, GameObject* listener) {
    const ObjectId id = Ref<GameObject>(listener).id();
    auto it = std::find_if(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.id() == id; });
    if (it != list.end())
        list.erase(it);
}

void ForwardToListeners(std::vector<Ref<GameObject>>& list, const engine::Object* owner,
                        const std::string& message, const engine::Value& argument) {
    // Receivers may change the list or destroy the owner: walk a snapshot. An object
    // that lost an entry to an earlier receiver of this contact hears no more of it.
    const Ref<engine::Object> self(const_cast<engine::Object*>(owner));
    const std::vector<Ref<GameObject>> snapshot = list;
    auto countIn = [](const std::vector<Ref<GameObject>>& v, ObjectId id) {
        return std::count_if(v.begin(), v.end(), [&](const Ref<GameObject>& r) { return r.id() == id; });
    };
    for (size_t i = snapshot.size(); i-- > 0;) {
        const Ref<GameObject>& entry = snapshot[i];
        GameObject* target = entry.Get();
        if (!target) {
            // Dead entries of one object are all dead: drop them together.
            std::erase_if(list, [&](const Ref<GameObject>& r) { return r.id() == entry.id(); });
            continue;
        }
        if (countIn(list, entry.id()) < countIn(snapshot, entry.id()))
            continue;
        target->SendMessage(message, argument);
        if (!self)
            return;
    }
}

}  // namespace toolkit::detail
