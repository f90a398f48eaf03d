/*
 * Wraps each contact in a new ColliderEvent and sends it to the listed objects under the engine
 * callback's name. The two dispatchers differ in which half of the event they fill, and the
 * forwarding code depends on that: for a collision message it needs the event's collision, for a
 * trigger message its collider.
 */
#include "toolkit/physics/ColliderEventListener2.h"

#include <memory>

#include "toolkit/physics/ColliderEvent.h"
#include "toolkit/physics/ColliderListenerList.h"

void ColliderEventListener2::AddEventListener(engine::GameObject* listener) {
    toolkit::detail::AppendListener(listeners, listener);
}

void ColliderEventListener2::RemoveEventListener(engine::GameObject* listener) {
    toolkit::detail::RemoveFirstListener(listeners, listener);
}

void ColliderEventListener2::OnCollisionEnter(const engine::Collision& c) {
    DispatchCollision("OnCollisionEnter", c);
}
void ColliderEventListener2::OnCollisionStay(const engine::Collision& c) {
    DispatchCollision("OnCollisionStay", c);
}
void ColliderEventListener2::OnCollisionExit(const engine::Collision& c) {
    DispatchCollision("OnCollisionExit", c);
}
void ColliderEventListener2::OnTriggerEnter(engine::Collider* other) {
    DispatchTrigger("OnTriggerEnter", other);
}
void ColliderEventListener2::OnTriggerStay(engine::Collider* other) {
    DispatchTrigger("OnTriggerStay", other);
}
void ColliderEventListener2::OnTriggerExit(engine::Collider* other) {
    DispatchTrigger("OnTriggerExit", other);
}

void ColliderEventListener2::DispatchCollision(const std::string& message,
                                               const engine::Collision& collision) {
    // The constructor copies the collision through this pointer, so the engine's record need not
    // outlive the call.
    auto event = std::make_shared<ColliderEvent>(this, nullptr, &collision);
    toolkit::detail::ForwardToListeners(listeners, this, message, engine::Value::FromRecord(event));
}

void ColliderEventListener2::DispatchTrigger(const std::string& message, engine::Collider* collider) {
    // The null collision makes collision() return null, which lets a listener tell a trigger event
    // from a collision event.
    auto event = std::make_shared<ColliderEvent>(this, collider, nullptr);
    toolkit::detail::ForwardToListeners(listeners, this, message, engine::Value::FromRecord(event));
}
