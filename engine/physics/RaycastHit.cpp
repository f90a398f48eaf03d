/*
 * Derives the body and transform of a ray hit from the stored collider reference, looked up anew
 * on each call, so a null reference gives null from every accessor.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider* RaycastHit::collider() const {
    return collider_.Get();
}
void RaycastHit::SetCollider(Collider* c) {
    collider_ = c;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider_.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody())
        return body->transform();
    Collider* c = collider_.Get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
