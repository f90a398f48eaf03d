/*
 * Stores the values of one contact and holds both colliders through Ref, so each getter looks its
 * collider up anew at every call.
 */
#include "engine/physics/ContactPoint.h"

#include "engine/physics/Collider.h"

namespace engine {

ContactPoint::ContactPoint(const Vector3& p, const Vector3& n, float s, Collider* thisCollider,
                           Collider* otherCollider)
    : point(p), normal(n), separation(s), this_(thisCollider), other_(otherCollider) {}

Collider* ContactPoint::thisCollider() const {
    return this_.Get();
}
Collider* ContactPoint::otherCollider() const {
    return other_.Get();
}

}  // namespace engine
