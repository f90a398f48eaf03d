#pragma once
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;

class ContactPoint {
public:
    ContactPoint() = default;
    ContactPoint(const Vector3& point, const Vector3& normal, float separation, Collider* thisCollider,
                 Collider* otherCollider);

    Vector3 point{0};
    // Points from the other collider towards this one.
    Vector3 normal{0};
    // Negative while the surfaces overlap.
    float separation = 0;

    Collider* thisCollider() const;
    Collider* otherCollider() const;

private:
    Ref<Collider> this_;
    Ref<Collider> other_;
};

}  // namespace engine
