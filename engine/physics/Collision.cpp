/*
 * Describes the other side of a contact, worked out on demand. Only the collider is stored, as a
 * Ref; body, transform and game object are derived from it at each call. All of them turn to
 * nullptr once the collider is gone, and the body is the one attached now, which may differ from
 * the one at contact time.
 */
#include "engine/physics/Collision.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collision::Collision(Collider* other, const Vector3& relativeVelocity, std::vector<ContactPoint> contacts)
    : collider_(other), relativeVelocity_(relativeVelocity), contacts_(std::move(contacts)) {}

Collider* Collision::collider() const {
    return collider_.Get();
}

Rigidbody* Collision::rigidbody() const {
    Collider* c = collider_.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* Collision::transform() const {
    if (Rigidbody* body = rigidbody())
        return body->transform();
    Collider* c = collider_.Get();
    return c ? c->transform() : nullptr;
}

GameObject* Collision::gameObject() const {
    Transform* t = transform();
    return t ? t->gameObject() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
    assert(index >= 0 && index < contactCount());
    return contacts_[static_cast<size_t>(index)];
}

}  // namespace engine
