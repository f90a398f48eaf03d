/*
 * Turns the six engine contact callbacks into messages for the listed objects. Each callback
 * passes its own name to one of two dispatchers, which wrap a collision as a shared record and a
 * trigger as the collider object itself. Both end in ForwardToListeners, which walks the list and
 * also removes destroyed entries from it. The names must match the engine callbacks letter for
 * letter, because the forwarding code looks them up to choose the method it runs on a listener's
 * components.
 */
#include "toolkit/physics/ColliderEventListener.h"

#include <memory>

#include "engine/physics/Collider.h"
#include "toolkit/physics/ColliderListenerList.h"

void ColliderEventListener::AddEventListener(engine::GameObject* listener) {
    toolkit::detail::AppendListener(listeners, listener);
}

void ColliderEventListener::RemoveEventListener(engine::GameObject* listener) {
    toolkit::detail::RemoveFirstListener(listeners, listener);
}

void ColliderEventListener::OnCollisionEnter(const engine::Collision& c) {
    DispatchCollision("OnCollisionEnter", c);
}
void ColliderEventListener::OnCollisionStay(const engine::Collision& c) {
    DispatchCollision("OnCollisionStay", c);
}
void ColliderEventListener::OnCollisionExit(const engine::Collision& c) {
    DispatchCollision("OnCollisionExit", c);
}
void ColliderEventListener::OnTriggerEnter(engine::Collider* other) {
    DispatchTrigger("OnTriggerEnter", other);
}
void ColliderEventListener::OnTriggerStay(engine::Collider* other) {
    DispatchTrigger("OnTriggerStay", other);
}
void ColliderEventListener::OnTriggerExit(engine::Collider* other) {
    DispatchTrigger("OnTriggerExit", other);
}

void ColliderEventListener::DispatchCollision(const std::string& message,
                                              const engine::Collision& collision) {
    // The engine's record lives only for the callback; listeners may keep this copy.
    const engine::Value arg = engine::Value::FromRecord(std::make_shared<engine::Collision>(collision));
    toolkit::detail::ForwardToListeners(listeners, this, message, arg);
}

void ColliderEventListener::DispatchTrigger(const std::string& message, engine::Collider* collider) {
    // The collider travels as a plain engine object, not as a record; the forwarding code reads it
    // back with As<engine::Collider>.
    toolkit::detail::ForwardToListeners(listeners, this, message,
                                        engine::Value(static_cast<engine::Object*>(collider)));
}
