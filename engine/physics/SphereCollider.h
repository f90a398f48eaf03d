#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// The radius scales with the largest absolute component of the object's scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Kind::Sphere) {}

    Vector3 center() const { return shape().center; }
    void SetCenter(const Vector3& center);
    float radius() const { return shape().radius; }
    void SetRadius(float radius);
};

}  // namespace engine
