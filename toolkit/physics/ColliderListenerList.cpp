/*
 * Keeps a listener list and delivers a contact to it in two stages. ForwardToListeners first sends
 * the named message to an object; if the name is one of the six contact callbacks,
 * DeliverAsOwnContact then calls the matching virtual method on its components. Code run in either
 * stage may edit the list or destroy the target, the other collider or the owner, so references
 * are tested again after each stage.
 */
#include "toolkit/physics/ColliderListenerList.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "toolkit/physics/ColliderEvent.h"

using engine::GameObject;
using engine::ObjectId;
using engine::Ref;

namespace toolkit::detail {
namespace {

enum class Contact { None, CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };

// Compares the exact text; another name gives None, and the caller then leaves out the second
// stage.
Contact ContactOf(const std::string& message) {
    static const std::pair<const char*, Contact> names[] = {
        {"OnCollisionEnter", Contact::CollisionEnter}, {"OnCollisionStay", Contact::CollisionStay},
        {"OnCollisionExit", Contact::CollisionExit},   {"OnTriggerEnter", Contact::TriggerEnter},
        {"OnTriggerStay", Contact::TriggerStay},       {"OnTriggerExit", Contact::TriggerExit},
    };
    for (auto& [name, kind] : names)
        if (message == name)
            return kind;
    return Contact::None;
}

// A listener's own contact callbacks run as if the contact were its own, for every
// component that has no handler registered under the message's name (those got the
// message already).
void DeliverAsOwnContact(GameObject* target, Contact kind, const std::string& message,
                         const engine::Value& argument) {
    const engine::Collision* collision = nullptr;
    engine::Collider* collider = nullptr;
    // The argument is one of three things, tried in turn: a copied Collision, a ColliderEvent, or
    // else a collider object. These shared pointers keep the record alive while the loop below
    // uses raw pointers into it.
    std::shared_ptr<engine::Collision> record = argument.AsRecord<engine::Collision>();
    std::shared_ptr<ColliderEvent> event = argument.AsRecord<ColliderEvent>();
    if (record)
        collision = record.get();
    else if (event)
        collision = event->collision(), collider = event->collider();
    else
        collider = argument.As<engine::Collider>();
    const bool isCollision = kind == Contact::CollisionEnter || kind == Contact::CollisionStay ||
                             kind == Contact::CollisionExit;
    // Each kind needs its own half of the contact: collision callbacks dereference the record, and
    // a trigger whose collider is already gone has nothing to report.
    if (isCollision ? !collision : !collider)
        return;
    const Ref<engine::Collider> colliderRef(collider);
    // Callbacks may add or remove components, so the loop walks a copy; a component added
    // meanwhile gets no call for this contact.
    std::vector<Ref<engine::Component>> components(target->components().begin(), target->components().end());
    for (auto& r : components) {
        if (!isCollision && !(collider = colliderRef.Get()))
            return;  // an earlier callback destroyed the other collider
        engine::Component* c = r.Get();
        if (!c || c->IsDestroying())
            continue;
        // typeid(*c) yields the component's dynamic class, so the handler is looked up on the real
        // type. An unregistered class counts as having no handler and gets the virtual call.
        const engine::ClassInfo* info = engine::ClassRegistry::Find(typeid(*c));
        if (info && info->FindHandler(message))
            continue;
        switch (kind) {
            case Contact::CollisionEnter: c->OnCollisionEnter(*collision); break;
            case Contact::CollisionStay: c->OnCollisionStay(*collision); break;
            case Contact::CollisionExit: c->OnCollisionExit(*collision); break;
            case Contact::TriggerEnter: c->OnTriggerEnter(collider); break;
            case Contact::TriggerStay: c->OnTriggerStay(collider); break;
            case Contact::TriggerExit: c->OnTriggerExit(collider); break;
            case Contact::None: break;
        }
    }
}

}  // namespace

void AppendListener(std::vector<Ref<GameObject>>& list, GameObject* listener) {
    list.emplace_back(listener);
}

void RemoveFirstListener(std::vector<Ref<GameObject>>& list, GameObject* listener) {
    const ObjectId id = Ref<GameObject>(listener).id();
    // Finds the lowest index: removing A from A, B, A leaves B, A.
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
    // The test reads i before the decrement, so the body sees 2, 1, 0 for three entries and an
    // empty list is passed over.
    for (size_t i = snapshot.size(); i-- > 0;) {
        const Ref<GameObject>& entry = snapshot[i];
        GameObject* target = entry.Get();
        if (!target) {
            // Dead entries of one object are all dead: drop them together.
            std::erase_if(list, [&](const Ref<GameObject>& r) { return r.id() == entry.id(); });
            continue;
        }
        // Counts are compared because duplicates are allowed. If A is listed twice and its first
        // call removes one entry, the live list holds 1 against 2 in the snapshot, so A's second
        // turn is skipped. Entries added meanwhile only raise the live count and skip nothing.
        if (countIn(list, entry.id()) < countIn(snapshot, entry.id()))
            continue;
        // Taken before sending, since a receiver may destroy the target; the raw pointer is used
        // again only if this reference still holds.
        Ref<GameObject> targetRef(target);
        target->SendMessage(message, argument);
        if (!self)
            return;
        if (const Contact kind = ContactOf(message); kind != Contact::None && targetRef)
            DeliverAsOwnContact(target, kind, message, argument);
        // Component callbacks can destroy the owner just as message handlers can, and the next
        // round would read its list.
        if (!self)
            return;
    }
}

}  // namespace toolkit::detail
