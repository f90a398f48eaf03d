/*
 * Derives six frustum planes from a camera's matrices and tests axis-aligned boxes against them.
 * The planes come out in the space the matrix maps from, so boxes tested against a camera's planes
 * must be in world space; TransformBounds brings local ones there. The tests are conservative: a
 * box outside near a frustum corner can pass, because no single plane has it wholly behind.
 */
#include "engine/render/GeometryUtility.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    // Rows of the clip matrix (glm is column-major); clip z runs -1..1.
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A clip point is inside when -w <= x, y, z <= w. The left plane, for example, is x + w >= 0,
    // hence r3 + r0.
    Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        Vector3 n(raw[i]);
        float len = glm::length(n);
        // Normal and distance share one divisor, so dot(normal, point) + distance is a true signed
        // distance. A zero normal skips the division, which would give NaN.
        if (len > 0) {
            planes[i].normal = n / len;
            planes[i].distance = raw[i].w / len;
        } else {
            planes[i].normal = Vector3(0);
            planes[i].distance = raw[i].w;
        }
    }
    return planes;
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes)
        if (BehindPlane(p, b))
            return false;
    return true;
}

Bounds GeometryUtility::TransformBounds(const Matrix4x4& m, const Bounds& local) {
    // Written out (glm's indexed vector access is a branch per element); the same
    // operations in the same order as m * (center, 1) and the sum over |m| * extents.
    const Vector3& c = local.center;
    const Vector3& x = local.extents;
    Bounds out;
    out.center = Vector3((m[0][0] * c.x + m[1][0] * c.y) + (m[2][0] * c.z + m[3][0]),
                         (m[0][1] * c.x + m[1][1] * c.y) + (m[2][1] * c.z + m[3][1]),
                         (m[0][2] * c.x + m[1][2] * c.y) + (m[2][2] * c.z + m[3][2]));
    // Absolute values stop the axes cancelling: extents of 1 turned 45 degrees about z grow to
    // about 1.414 in x and y.
    out.extents = Vector3(
        ((0.0f + std::fabs(m[0][0]) * x.x) + std::fabs(m[1][0]) * x.y) + std::fabs(m[2][0]) * x.z,
        ((0.0f + std::fabs(m[0][1]) * x.x) + std::fabs(m[1][1]) * x.y) + std::fabs(m[2][1]) * x.z,
        ((0.0f + std::fabs(m[0][2]) * x.x) + std::fabs(m[1][2]) * x.y) + std::fabs(m[2][2]) * x.z);
    return out;
}

GeometryUtility::Containment GeometryUtility::ClassifyAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
    Containment result = Containment::Inside;
    for (const Plane& p : planes) {
        float r = b.extents.x * std::fabs(p.normal.x) + b.extents.y * std::fabs(p.normal.y) +
                  b.extents.z * std::fabs(p.normal.z);
        float d = glm::dot(p.normal, b.center) + p.distance;
        if (d + r < 0)
            return Containment::Outside;
        // No early return here, since a later plane may still reject the box. With d = 1 and r = 2
        // the box spans -1 to 3 and crosses.
        if (d - r < 0)
            result = Containment::Partial;
    }
    return result;
}

}  // namespace engine
