#pragma once
// Exact ray and sphere tests against one collider's shape in world space. The physics
// world uses Bullet's broadphase to find candidates and these for the answer.
#include "engine/math/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Transform;

struct ShapeGeometry {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    // Box, sphere and capsule: centre and rotation of the shape.
    Vector3 center{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0};  // box
    float radius = 0;        // sphere, capsule
    Vector3 p0{0}, p1{0};    // capsule segment ends
    // Mesh: the object's full matrix (scale included) and its inverse.
    Matrix4x4 localToWorld{1};
    Matrix4x4 worldToLocal{1};
    const MeshShapeData* mesh = nullptr;

    struct RayHit {
        float distance = 0;
        Vector3 point{0};
        Vector3 normal{0};
        int triangle = -1;
        Vector3 barycentric{0};
        Vector2 uv{0};
    };

    // From the collider's shape and its transform's current world pose.
    static ShapeGeometry FromTransform(const ColliderShape& shape, const Transform& transform);

    // direction must be a unit vector; hits at distances in [0, maxDistance].
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, bool hitBackfaces,
                 RayHit& hit) const;
    bool OverlapsSphere(const Vector3& center, float radius) const;
    Bounds WorldBounds() const;
};

}  // namespace engine
