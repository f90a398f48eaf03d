/*
 * Turns a collider's shape and transform into world-space geometry and answers ray, sphere overlap
 * and bounds queries on it. FromTransform takes a snapshot, so a moved or rescaled object needs a
 * new one before it is queried. Each query then branches on the kind and uses just the fields
 * filled for that kind. Boxes, spheres and capsules are solved directly, while meshes first gather
 * candidate triangles from Bullet's BVH in mesh space and then test them in world space. Ray
 * directions must have unit length, since the formulas rely on it and the results are distances.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/MeshShapeData.h"

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxComponent(const Vector3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}

Vector3 TransformPoint(const Matrix4x4& m, const Vector3& p) {
    return Vector3(m * Vector4(p, 1.0f));
}

// False for a scale with a zero axis, such as (1, 0, 1), whose determinant is 0. Meshes under such
// a transform are queried without the BVH.
bool Invertible(const Matrix4x4& m) {
    float det = glm::determinant(m);
    return std::isfinite(det) && det != 0.0f;
}

// Gathers triangle indices from Bullet's BVH (candidates only; tests are ours).
struct TriangleCollector : btTriangleCallback {
    std::vector<int> triangles;
    void processTriangle(btVector3*, int, int triangleIndex) override { triangles.push_back(triangleIndex); }
};

// Ericson, Real-Time Collision Detection 5.1.5.
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // The point is first checked against the regions of the corners and edges; p lies beyond
    // corner a when it is behind a along both edges.
    if (d1 <= 0 && d2 <= 0)
        return a;
    Vector3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    // vc is the unscaled weight of c; at zero or below, p lies on the outer side of edge ab. With
    // a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,0), d1 is 4 and d3 is -12, so the result
    // is a + ab * 4/16 = (1,0,0).
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // No corner or edge region matched, so p projects into the interior and the three weights,
    // scaled to sum to 1, give the projection.
    float denom = 1.0f / (va + vb + vc);
    float v = vb * denom, w = vc * denom;
    return a + ab * v + ac * w;
}

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A capsule no taller than its diameter has both ends at one point, and dividing by its zero
    // length would give NaN.
    if (len2 <= 0)
        return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Entry distance of a ray starting outside the sphere, or -1.
float RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r) {
    // Solves t * t + 2 * b * t + cc = 0, which has no leading factor because d has unit length.
    // From (0,0,-5) along +z at a unit sphere in the origin, b is -5, cc is 24 and disc is 1, so t
    // is 4.
    Vector3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    // Outside the sphere and heading away from its centre, so both roots would lie behind the
    // origin.
    if (cc > 0 && b > 0)
        return -1;
    float disc = b * b - cc;
    if (disc < 0)
        return -1;
    return std::max(0.0f, -b - std::sqrt(disc));
}

}  // namespace

ShapeGeometry ShapeGeometry::FromTransform(const ColliderShape& shape, const Transform& transform) {
    ShapeGeometry g;
    g.kind = shape.kind;
    // Sizes use the absolute scale, so a mirrored object keeps positive extents: a box of size 2
    // with scale (1,-3,1) gets half extents (1,3,1). The centre goes through the full transform
    // and keeps the mirroring.
    Vector3 scale = Abs(transform.lossyScale());
    g.rotation = transform.rotation();
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            g.center = transform.TransformPoint(shape.center);
            g.halfExtents = Abs(shape.size) * 0.5f * scale;
            break;
        case ColliderShape::Kind::Sphere:
            g.center = transform.TransformPoint(shape.center);
            // A sphere stays a sphere under uneven scale, so it takes the largest axis: radius 0.5
            // with scale (1,2,3) becomes 1.5.
            g.radius = std::fabs(shape.radius) * MaxComponent(scale);
            break;
        case ColliderShape::Kind::Capsule: {
            g.center = transform.TransformPoint(shape.center);
            int axis = std::clamp(shape.direction, 0, 2);
            // The radius follows the larger scale of the two axes across the capsule, the height
            // the scale along it.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            g.radius = std::fabs(shape.radius) * across;
            // Half the height is raised to at least the radius, so p0 and p1 cannot swap over.
            // Height 2 and radius 0.5 place them 0.5 either side of the centre; height 1 and
            // radius 1 place both at the centre, which makes a sphere.
            float half = std::max(std::fabs(shape.height) * scale[axis] * 0.5f, g.radius);
            Vector3 unit(0);
            unit[axis] = 1;
            Vector3 dir = g.rotation * unit;
            g.p0 = g.center - dir * (half - g.radius);
            g.p1 = g.center + dir * (half - g.radius);
            break;
        }
        case ColliderShape::Kind::Mesh:
            g.center = transform.position();
            g.localToWorld = transform.localToWorldMatrix();
            // The zero matrix marks a transform without an inverse. Raycast and OverlapsSphere
            // compare against it and then try every triangle instead of using the BVH.
            g.worldToLocal = Invertible(g.localToWorld) ? glm::inverse(g.localToWorld) : Matrix4x4(0.0f);
            // A plain pointer without ownership: the shape's mesh data must outlive this geometry.
            g.mesh = shape.mesh.get();
            break;
    }
    return g;
}

// Finds the first entry into the shape within maxDistance. On false, hit is left untouched; on
// true, the triangle, barycentric and uv fields are written for meshes alone, so a caller that
// reuses a hit must reset them. hitBackfaces matters just for meshes.
bool ShapeGeometry::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                            bool hitBackfaces, RayHit& hit) const {
    switch (kind) {
        case ColliderShape::Kind::Box: {
            // The conjugate of a unit quaternion is its inverse. Rotating the ray into the box's
            // frame keeps lengths, so distances found there hold in world space.
            Quaternion inv = glm::conjugate(rotation);
            Vector3 o = inv * (origin - center);
            Vector3 d = inv * direction;
            // The ray is inside the box where its intervals between the three pairs of faces
            // overlap: tmin is the latest entry, tmax the earliest exit. With half extents 1, a
            // ray from (0,0,-5) along +z skips x and y and gets 4 and 6 on z, so it hits at 4 with
            // normal (0,0,-1).
            float tmin = -kInf, tmax = kInf;
            int axis = -1;
            float side = 0;
            for (int i = 0; i < 3; ++i) {
                float h = halfExtents[i];
                // A ray parallel to this pair of faces never crosses them, and dividing could give
                // NaN. It either misses outright or leaves the interval as it is.
                if (std::fabs(d[i]) < 1e-12f) {
                    if (o[i] < -h || o[i] > h)
                        return false;
                    continue;
                }
                float t1 = (-h - o[i]) / d[i];
                float t2 = (h - o[i]) / d[i];
                if (t1 > t2)
                    std::swap(t1, t2);
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                    // The entry face looks against the ray, so its normal has the opposite sign to
                    // the direction on this axis.
                    side = d[i] > 0 ? -1.0f : 1.0f;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax)
                    return false;
            }
            // Starting inside (or behind) is not a hit.
            if (axis < 0 || tmin < 0 || tmin > maxDistance)
                return false;
            Vector3 n(0);
            n[axis] = side;
            hit.distance = tmin;
            hit.point = origin + direction * tmin;
            hit.normal = rotation * n;
            return true;
        }
        case ColliderShape::Kind::Sphere: {
            if (radius <= 0)
                return false;
            // A ray from inside does not hit, as with the box. RaySphere would clamp its negative
            // entry to 0 and report a hit at the origin.
            if (glm::dot(origin - center, origin - center) < radius * radius)
                return false;
            float t = RaySphere(origin, direction, center, radius);
            if (t < 0 || t > maxDistance)
                return false;
            hit.distance = t;
            hit.point = origin + direction * t;
            hit.normal = Vec3::Normalized(hit.point - center);
            return true;
        }
        case ColliderShape::Kind::Capsule: {
            if (radius <= 0)
                return false;
            // The origin is inside the capsule when it is nearer to the axis segment than the
            // radius. Ruling that out first also meets RaySphere's need for a start outside both
            // end spheres.
            Vector3 toAxis = origin - ClosestPointOnSegment(origin, p0, p1);
            if (glm::dot(toAxis, toAxis) < radius * radius)
                return false;
            // The first entry into the union of the two end spheres and the lateral
            // surface between them.
            float best = kInf;
            Vector3 bestNormalFrom(0);
            for (const Vector3& c : {p0, p1}) {
                float t = RaySphere(origin, direction, c, radius);
                if (t >= 0 && t < best) {
                    best = t;
                    bestNormalFrom = c;
                }
            }
            Vector3 ba = p1 - p0, oa = origin - p0;
            float baba = glm::dot(ba, ba), bard = glm::dot(ba, direction), baoa = glm::dot(ba, oa);
            // This is near zero when the ray runs along the axis; it can then enter through the
            // end spheres alone, and the division by a below would be unstable.
            float a = baba - bard * bard;
            if (baba > 0 && a > 1e-9f * baba) {
                // The quadratic for an endless cylinder, multiplied through by baba to avoid
                // divisions. For p0 = (0,0,0), p1 = (0,2,0), radius 1 and a ray from (-5,1,0)
                // along +x, a is 4, b is -20, c is 96 and h is 16, so t is 4.
                float b = baba * glm::dot(direction, oa) - baoa * bard;
                float c = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
                float h = b * b - a * c;
                if (h >= 0) {
                    float t = (-b - std::sqrt(h)) / a;
                    // The hit's position along the axis, scaled by baba: 0 is p0 and baba is p1.
                    // Hits outside that range lie on the endless cylinder but not on the capsule,
                    // whose ends the spheres cover.
                    float y = baoa + t * bard;
                    if (t >= 0 && y > 0 && y < baba && t < best) {
                        best = t;
                        bestNormalFrom = p0 + ba * (y / baba);
                    }
                }
            }
            if (best == kInf || best > maxDistance)
                return false;
            hit.distance = best;
            hit.point = origin + direction * best;
            hit.normal = Vec3::Normalized(hit.point - bestNormalFrom);
            return true;
        }
        case ColliderShape::Kind::Mesh: {
            if (!mesh)
                return false;
            std::vector<int> candidates;
            if (worldToLocal != Matrix4x4(0.0f)) {
                TriangleCollector collect;
                Vector3 from = TransformPoint(worldToLocal, origin);
                Vector3 to = TransformPoint(worldToLocal, origin + direction * maxDistance);
                mesh->bvh->performRaycast(&collect, ToBt(from), ToBt(to));
                candidates = std::move(collect.triangles);
                // Together with the rejection of equal distances below, the sort makes the lowest
                // triangle index win a tie, whatever order the BVH visits them in.
                std::sort(candidates.begin(), candidates.end());
            } else {
                for (int i = 0; i < mesh->triangleCount(); ++i) candidates.push_back(i);
            }
            bool found = false;
            for (int tri : candidates) {
                const int i0 = mesh->indices[tri * 3], i1 = mesh->indices[tri * 3 + 1],
                          i2 = mesh->indices[tri * 3 + 2];
                // Testing in world space makes t a world distance even under uneven scale, and
                // works for transforms without an inverse.
                Vector3 a = TransformPoint(localToWorld, mesh->vertices[i0]);
                Vector3 b = TransformPoint(localToWorld, mesh->vertices[i1]);
                Vector3 c = TransformPoint(localToWorld, mesh->vertices[i2]);
                Vector3 e1 = b - a, e2 = c - a;
                Vector3 pvec = glm::cross(direction, e2);
                float det = glm::dot(e1, pvec);
                // det > 0: the ray meets the front face (clockwise seen from the normal's side).
                if (det == 0 || (!hitBackfaces && det < 0))
                    continue;
                float invDet = 1.0f / det;
                Vector3 tvec = origin - a;
                // u is the weight of b and v that of c. Outside 0 to 1, or with a sum above 1, the
                // ray passes beside the triangle.
                float u = glm::dot(tvec, pvec) * invDet;
                if (u < 0 || u > 1)
                    continue;
                Vector3 qvec = glm::cross(tvec, e1);
                float v = glm::dot(direction, qvec) * invDet;
                if (v < 0 || u + v > 1)
                    continue;
                float t = glm::dot(e2, qvec) * invDet;
                if (t < 0 || t > maxDistance)
                    continue;
                // hit.distance is read only once this call has written it, so the caller's old
                // value cannot hide a triangle.
                if (found && t >= hit.distance)
                    continue;
                found = true;
                hit.distance = t;
                hit.point = origin + direction * t;
                Vector3 n = Vec3::Normalized(glm::cross(e1, e2));
                // The normal is turned against the ray, so a back face reports the side that was
                // struck.
                hit.normal = det > 0 ? n : -n;
                hit.triangle = tri;
                // Ordered like the triangle's indices a, b, c: u = 0.25 and v = 0.5 give (0.25,
                // 0.25, 0.5).
                hit.barycentric = Vector3(1.0f - u - v, u, v);
                hit.uv = mesh->uv.empty()
                             ? Vector2(0)
                             : mesh->uv[i0] * hit.barycentric.x + mesh->uv[i1] * hit.barycentric.y +
                                   mesh->uv[i2] * hit.barycentric.z;
            }
            return found;
        }
    }
    return false;
}

// Compares squared distances from the sphere's centre to the nearest point of the shape; touching
// counts as overlap. A mesh is tested as a surface, so a sphere wholly inside a closed mesh
// without reaching a triangle does not overlap it.
bool ShapeGeometry::OverlapsSphere(const Vector3& c, float r) const {
    switch (kind) {
        case ColliderShape::Kind::Box: {
            Vector3 local = glm::conjugate(rotation) * (c - center);
            // A centre inside the box clamps to itself and gives distance 0. With half extents 1,
            // a centre at (3,0,0) clamps to (1,0,0), so a radius of 2 just touches.
            Vector3 closest = glm::clamp(local, -halfExtents, halfExtents);
            Vector3 d = local - closest;
            return glm::dot(d, d) <= r * r;
        }
        case ColliderShape::Kind::Sphere: {
            float sum = r + radius;
            return glm::dot(c - center, c - center) <= sum * sum;
        }
        case ColliderShape::Kind::Capsule: {
            Vector3 d = c - ClosestPointOnSegment(c, p0, p1);
            float sum = r + radius;
            return glm::dot(d, d) <= sum * sum;
        }
        case ColliderShape::Kind::Mesh: {
            if (!mesh)
                return false;
            std::vector<int> candidates;
            if (worldToLocal != Matrix4x4(0.0f)) {
                Bounds local;
                bool first = true;
                // Brings the sphere's world box into mesh space by its corners, since a rotated or
                // scaled sphere is no longer a sphere there. The bits of i choose the sides: 5 is
                // +x, -y, +z. The result encloses the sphere and may add candidates, which the
                // exact test below drops.
                for (int i = 0; i < 8; ++i) {
                    Vector3 corner(i & 1 ? c.x + r : c.x - r, i & 2 ? c.y + r : c.y - r,
                                   i & 4 ? c.z + r : c.z - r);
                    Vector3 p = TransformPoint(worldToLocal, corner);
                    // The first corner starts the bounds, so that the contents of a default Bounds
                    // play no part.
                    if (first) {
                        local = Bounds(p, Vector3(0));
                        first = false;
                    } else {
                        local.Encapsulate(p);
                    }
                }
                TriangleCollector collect;
                mesh->bvh->processAllTriangles(&collect, ToBt(local.min()), ToBt(local.max()));
                candidates = std::move(collect.triangles);
            } else {
                for (int i = 0; i < mesh->triangleCount(); ++i) candidates.push_back(i);
            }
            for (int tri : candidates) {
                Vector3 a = TransformPoint(localToWorld, mesh->vertices[mesh->indices[tri * 3]]);
                Vector3 b = TransformPoint(localToWorld, mesh->vertices[mesh->indices[tri * 3 + 1]]);
                Vector3 cc = TransformPoint(localToWorld, mesh->vertices[mesh->indices[tri * 3 + 2]]);
                Vector3 d = c - ClosestPointOnTriangle(c, a, b, cc);
                if (glm::dot(d, d) <= r * r)
                    return true;
            }
            return false;
        }
    }
    return false;
}

Bounds ShapeGeometry::WorldBounds() const {
    switch (kind) {
        case ColliderShape::Kind::Box: {
            glm::mat3 m = glm::mat3_cast(rotation);
            Vector3 ext(0);
            // Each world axis sums what the three box axes reach along it; m[j] is box axis j in
            // world space. A box with half extents 1 turned 45 degrees about z reaches about 0.707
            // + 0.707 = 1.414 on x.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) ext[i] += std::fabs(m[j][i]) * halfExtents[j];
            // Bounds takes the full size, not half extents.
            return Bounds(center, ext * 2.0f);
        }
        case ColliderShape::Kind::Sphere:
            return Bounds(center, Vector3(radius * 2.0f));
        case ColliderShape::Kind::Capsule: {
            Bounds b;
            b.SetMinMax(glm::min(p0, p1) - Vector3(radius), glm::max(p0, p1) + Vector3(radius));
            return b;
        }
        case ColliderShape::Kind::Mesh: {
            if (!mesh)
                return Bounds(center, Vector3(0));
            Bounds out;
            // Encloses the transformed corners of the mesh's local bounds, which avoids a pass
            // over its vertices but can be looser than the mesh itself once rotated.
            for (int i = 0; i < 8; ++i) {
                Vector3 mn = mesh->localBounds.min(), mx = mesh->localBounds.max();
                Vector3 corner(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z);
                Vector3 p = TransformPoint(localToWorld, corner);
                if (i == 0)
                    out = Bounds(p, Vector3(0));
                else
                    out.Encapsulate(p);
            }
            return out;
        }
    }
    return {};
}

}  // namespace engine
