#include "engine/render/GeometryUtility.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    // Rows of the clip matrix (glm is column-major); clip z runs -1..1.
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        Vector3 n(raw[i]);
        float len = glm::length(n);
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
    for (const Plane& p : planes) {
        // The box corner furthest along the normal.
        float r = b.extents.x * std::fabs(p.normal.x) + b.extents.y * std::fabs(p.normal.y) +
                  b.extents.z * std::fabs(p.normal.z);
        float d = glm::dot(p.normal, b.center) + p.distance;
        if (d + r < 0)
            return false;
    }
    return true;
}

Bounds GeometryUtility::TransformBounds(const Matrix4x4& m, const Bounds& local) {
    Vector3 center = Vector3(m * Vector4(local.center, 1));
    Vector3 e(0);
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 3; ++k) e[axis] += std::fabs(m[k][axis]) * local.extents[k];
    Bounds out;
    out.center = center;
    out.extents = e;
    return out;
}

}  // namespace engine
