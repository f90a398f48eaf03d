#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; height is end to end and never less than two radii.
// The radius scales with the larger of the other two axes' scales.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Kind::Capsule) {}

    Vector3 center() const { return shape().center; }
    void SetCenter(const Vector3& center);
    float radius() const { return shape().radius; }
    void SetRadius(float radius);
    float height() const { return shape().height; }
    void SetHeight(float height);
    int direction() const { return shape().direction; }  // 0 X, 1 Y, 2 Z
    void SetDirection(int direction);                    // others log an error and keep it
};

}  // namespace engine
