#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Kind::Box) {}

    Vector3 center() const { return shape().center; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return shape().size; }
    // Negative sizes count as their absolute value.
    void SetSize(const Vector3& size);
};

}  // namespace engine
