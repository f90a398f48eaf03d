#pragma once
// Frustum planes and box tests for visibility.
#include <array>
#include <cmath>

#include "engine/math/Math.h"

namespace engine {

class Camera;

class GeometryUtility {
public:
    // Left, right, bottom, top, near, far; normals point into the view volume.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToClip);
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    // True when the box lies wholly behind the plane (its corner furthest along the
    // normal is behind it). Inline: per-frame passes run it for every renderer.
    static bool BehindPlane(const Plane& p, const Bounds& b) {
        const float r = b.extents.x * std::fabs(p.normal.x) + b.extents.y * std::fabs(p.normal.y) +
                        b.extents.z * std::fabs(p.normal.z);
        const float d = glm::dot(p.normal, b.center) + p.distance;
        return d + r < 0;
    }
    // False only when the box lies wholly behind one of the planes.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
    // Where a box lies against the planes: wholly behind one (what TestPlanesAABB
    // rejects), wholly in front of all, or across.
    enum class Containment { Outside, Inside, Partial };
    static Containment ClassifyAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
    // The axis-aligned box around a local box moved by a matrix.
    static Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local);
};

}  // namespace engine
