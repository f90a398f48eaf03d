#pragma once
// Frustum planes and box tests for visibility.
#include <array>

#include "engine/math/Math.h"

namespace engine {

class Camera;

class GeometryUtility {
public:
    // Left, right, bottom, top, near, far; normals point into the view volume.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToClip);
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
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
