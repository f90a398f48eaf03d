/*
 * Keeps weak references to the two objects but its own copy of the collision, so an event that
 * outlives the callback still has readable contact data.
 */
#include "toolkit/physics/ColliderEvent.h"

#include "toolkit/physics/ColliderEventListener2.h"

ColliderEvent::ColliderEvent(ColliderEventListener2* sourceIn, engine::Collider* colliderIn,
                             const engine::Collision* collisionIn)
    : _source(sourceIn), _collider(colliderIn) {
    if (collisionIn)
        _collision = *collisionIn;
}

ColliderEventListener2* ColliderEvent::source() const {
    return _source.Get();
}

engine::Collider* ColliderEvent::collider() const {
    return _collider.Get();
}
