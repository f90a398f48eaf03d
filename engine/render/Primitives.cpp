/*
 * Generates the primitive meshes and the objects that show them. Each shape function fills a
 * Builder with vertices, lets it orient the triangles by their normals, and moves the arrays into
 * a Mesh. SharedMesh builds each type on first request and keeps it, and CreatePrimitive attaches
 * that shared mesh and a material to a new object. Grid shapes store their vertices row by row, so
 * their index arithmetic depends on the exact order of the Add calls.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Collects vertices and triangles; each triangle is wound so that it faces the side
// its vertices' normals point to (clockwise seen from there), which keeps every
// primitive consistent with the engine's convention without hand-ordering indices.
struct Builder {
    // The three vertex arrays run in parallel: one index names the position, normal and texture
    // coordinate, which is why they grow together in Add.
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<int> tri;

    int Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    void Tri(int a, int b, int c) {
        // The cross product gives the side that the order a, b, c faces. For (0,0,0), (0,1,0),
        // (1,0,0) it is (0,0,-1), so with normals along -Z the order stays; with normals along +Z,
        // b and c are swapped.
        Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // This compares a squared length. A small threshold is used instead of zero because the
        // sine of pi is not exactly zero in floats, so the vertices of a bottom pole differ by
        // tiny amounts.
        if (glm::dot(face, face) < 1e-14f)
            return;  // degenerate (poles)
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0)
            std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // Four corners in ring order (either direction).
    void Quad(int a, int b, int c, int d) {
        // Split along the a-c diagonal. At a pole one half collapses and is dropped, leaving a
        // single triangle.
        Tri(a, b, c);
        Tri(a, c, d);
    }
    MeshPtr Build(const char* name) {
        // The arrays are moved out, so a Builder serves for one mesh only.
        auto m = Mesh::Create(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(tri));
        return m;
    }
};

// A flat face: centre, outward normal and the face's up direction (its right follows
// from them in the left-handed frame).
void Face(Builder& b, const Vector3& center, const Vector3& normal, const Vector3& up, float w, float h) {
    // Both vectors must be unit length and perpendicular, or the face comes out with the wrong
    // size. For normal (0,0,-1) and up (0,1,0) the result is (1,0,0).
    Vector3 right = glm::cross(up, -normal);
    Vector3 r = right * (w * 0.5f), u = up * (h * 0.5f);
    int bl = b.Add(center - r - u, normal, {0, 0});
    int br = b.Add(center + r - u, normal, {1, 0});
    int tr = b.Add(center + r + u, normal, {1, 1});
    int tl = b.Add(center - r + u, normal, {0, 1});
    b.Quad(bl, tl, tr, br);
}

}  // namespace

namespace Primitives {

MeshPtr Cube() {
    Builder b;
    const Vector3 up(0, 1, 0), fwd(0, 0, 1);
    // Every face adds its own four corners, 24 in total, so that normals are not shared across the
    // edges and the edges stay sharp.
    Face(b, {0, 0, -0.5f}, {0, 0, -1}, up, 1, 1);
    Face(b, {0, 0, 0.5f}, {0, 0, 1}, up, 1, 1);
    Face(b, {-0.5f, 0, 0}, {-1, 0, 0}, up, 1, 1);
    Face(b, {0.5f, 0, 0}, {1, 0, 0}, up, 1, 1);
    // The Y axis is parallel to the normal of the top and bottom faces and would give a zero right
    // vector, so these two take their up direction from Z.
    Face(b, {0, 0.5f, 0}, {0, 1, 0}, fwd, 1, 1);
    Face(b, {0, -0.5f, 0}, {0, -1, 0}, -fwd, 1, 1);
    return b.Build("Cube");
}

MeshPtr Sphere(int lon, int lat) {
    // Fewer than three segments around or two from pole to pole would enclose no volume.
    lon = std::max(3, lon);
    lat = std::max(2, lat);
    Builder b;
    for (int i = 0; i <= lat; ++i) {
        float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(lat);
        // The last column repeats the first position with u = 1 instead of 0; without it the
        // texture would run backwards across the final strip. The defaults give 25 x 17 = 425
        // vertices.
        for (int j = 0; j <= lon; ++j) {
            float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(lon);
            Vector3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            b.Add(dir * 0.5f, dir,
                  {static_cast<float>(j) / static_cast<float>(lon),
                   1.0f - static_cast<float>(i) / static_cast<float>(lat)});
        }
    }
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            // Rows are lon + 1 vertices apart because of the repeated column: with 24 segments,
            // row 1 starts at 25 and row 2 at 50.
            int a = i * (lon + 1) + j, c = (i + 1) * (lon + 1) + j;
            b.Quad(a, a + 1, c + 1, c);
        }
    return b.Build("Sphere");
}

MeshPtr Cylinder(int segments) {
    segments = std::max(3, segments);
    Builder b;
    // Side.
    for (int j = 0; j <= segments; ++j) {
        float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        Vector3 dir(std::cos(phi), 0, std::sin(phi));
        float u = static_cast<float>(j) / static_cast<float>(segments);
        // Bottom and top alternate, so column j has its bottom vertex at 2j and its top one at 2j
        // + 1. The quads below rely on this: the first joins 0, 1, 3 and 2 in ring order.
        b.Add(dir * 0.5f + Vector3(0, -1, 0), dir, {u, 0});
        b.Add(dir * 0.5f + Vector3(0, 1, 0), dir, {u, 1});
    }
    for (int j = 0; j < segments; ++j) b.Quad(2 * j, 2 * j + 1, 2 * j + 3, 2 * j + 2);
    // Caps.
    for (float y : {1.0f, -1.0f}) {
        // The caps repeat the rim positions, because their normals point along Y while those of
        // the side point outwards.
        Vector3 normal(0, y, 0);
        int center = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
        // Taken after the centre was added, so it is the index of the first rim vertex. With 24
        // segments the side uses 0 to 49, the top centre is 50 and its rim starts at 51.
        int first = static_cast<int>(b.v.size());
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            b.Add({c * 0.5f, y, s * 0.5f}, normal, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
        }
        // The same order serves both caps, as Tri turns the triangles of one of them round.
        for (int j = 0; j < segments; ++j) b.Tri(center, first + j, first + j + 1);
    }
    return b.Build("Cylinder");
}

MeshPtr Capsule(int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    Builder b;
    // Rings from the top pole to the bottom one; the equator appears twice (top
    // hemisphere raised by 0.5, bottom one lowered) and the band between is the side.
    std::vector<std::pair<float, float>> rings;  // theta, y offset
    // With 6 cap rings this makes 14 rings: 0 to 6 go from 0 to 90 degrees, 7 to 13 from 90 to
    // 180. Rings 6 and 7 share the angle but lie at y = 0.5 and -0.5, so the quads between them
    // form the straight side.
    for (int i = 0; i <= capRings; ++i)
        rings.emplace_back(0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(capRings), 0.5f);
    for (int i = 0; i <= capRings; ++i)
        rings.emplace_back(0.5f * Mathf::PI * (1.0f + static_cast<float>(i) / static_cast<float>(capRings)),
                           -0.5f);
    int ringCount = static_cast<int>(rings.size());
    for (int i = 0; i < ringCount; ++i) {
        auto [theta, yOff] = rings[static_cast<size_t>(i)];
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            Vector3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            Vector3 p = dir * 0.5f + Vector3(0, yOff, 0);
            // The v coordinate follows height, not ring number: y runs from -1 to 1 and maps to 0
            // to 1, so the texture is not squeezed by the number of rings.
            b.Add(p, dir, {static_cast<float>(j) / static_cast<float>(segments), (p.y + 1.0f) * 0.5f});
        }
    }
    for (int i = 0; i + 1 < ringCount; ++i)
        for (int j = 0; j < segments; ++j) {
            int a = i * (segments + 1) + j, c = (i + 1) * (segments + 1) + j;
            b.Quad(a, a + 1, c + 1, c);
        }
    return b.Build("Capsule");
}

MeshPtr Plane() {
    Builder b;
    constexpr int kCells = 10;
    for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j) {
            // Ten cells of one unit each, so the coordinates run from -5 to 5.
            float x = -5.0f + static_cast<float>(j), z = -5.0f + static_cast<float>(i);
            b.Add({x, 0, z}, {0, 1, 0}, {static_cast<float>(j) / kCells, static_cast<float>(i) / kCells});
        }
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            int a = i * (kCells + 1) + j, c = (i + 1) * (kCells + 1) + j;
            b.Quad(a, a + 1, c + 1, c);
        }
    return b.Build("Plane");
}

MeshPtr Quad() {
    Builder b;
    Face(b, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 1, 1);
    return b.Build("Quad");
}

MeshPtr SharedMesh(PrimitiveType type) {
    // Indexed by the enum value, so a new PrimitiveType needs a larger array as well as a case in
    // the switch.
    static std::array<MeshPtr, 6> cache;
    MeshPtr& slot = cache[static_cast<size_t>(type)];
    if (!slot) {
        switch (type) {
            case PrimitiveType::Sphere:
                slot = Sphere();
                break;
            case PrimitiveType::Capsule:
                slot = Capsule();
                break;
            case PrimitiveType::Cylinder:
                slot = Cylinder();
                break;
            case PrimitiveType::Cube:
                slot = Cube();
                break;
            case PrimitiveType::Plane:
                slot = Plane();
                break;
            case PrimitiveType::Quad:
                slot = Quad();
                break;
        }
    }
    return slot;
}

}  // namespace Primitives

namespace {
const char* TypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    // Reached only with a value outside the enum, since each named type returns above.
    return "Primitive";
}
}  // namespace

GameObject* CreatePrimitive(PrimitiveType type, MaterialPtr material, const std::string& name) {
    GameObject* go = GameObject::Create(name.empty() ? TypeName(type) : name);
    // The mesh is the cached one, so changing it through this object changes every object made
    // from the same type.
    go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::SharedMesh(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

GameObject* CreatePrimitive(PrimitiveType type, const Color& color, const std::string& name) {
    // A new material per call, so recolouring one object leaves the others alone. Passing it on as
    // a MaterialPtr selects the other overload, which does the rest.
    auto material = Material::Create("Diffuse");
    material->SetName("Default-Material");
    material->SetColor(color);
    return CreatePrimitive(type, std::move(material), name);
}

}  // namespace engine
