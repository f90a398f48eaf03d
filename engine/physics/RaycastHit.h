#pragma once
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    // Mesh colliders only: the hit triangle, its barycentric weights and the
    // interpolated first texture coordinate (zero without texture coordinates).
    int triangleIndex = -1;
    Vector3 barycentricCoordinate{0};
    Vector2 textureCoord{0};

    Collider* collider() const;
    Rigidbody* rigidbody() const;
    // The body's transform when the collider belongs to one, else the collider's own.
    Transform* transform() const;
    void SetCollider(Collider* c);

private:
    Ref<Collider> collider_;
};

}  // namespace engine
