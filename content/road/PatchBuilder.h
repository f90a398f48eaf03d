#pragma once
// Builders shared by the road patches: materials, tile measures and a builder that lays
// one patch's ground, road, entries, building spots, trees and nodes in its own frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/StaticBatch.h"
#include "game/road/Building.h"
#include "game/road/EntryMarker.h"
#include "game/road/Patch.h"
#include "game/road/Placeholder.h"
#include "game/road/SpeedBump.h"

namespace content::roadkit {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;
using Size = Building::BuildingSize;

constexpr float kHalfTile = 20.0f;
constexpr float kRoadWidth = 8.0f;
constexpr float kHalfRoad = kRoadWidth * 0.5f;
constexpr float kLineInset = 0.4f;  // edge lines this far inside the road's edge
// Building fronts stand this far from the road's centre line.
constexpr float kBuildingLine = kHalfRoad + 2.5f;
// Trigger volumes stay out of the whisker rays, which skip this layer. They reach
// below the ground, so a ground ray always starts inside them and never hits them.
constexpr int kTriggerLayer = 2;  // "Ignore Raycast"
// The driving cameras' sky, for every stop camera of the road.
constexpr Color kSkyColor{0.55f, 0.78f, 0.95f, 1.0f};
// Seam triggers span the tile's edge but for 2 units at each corner.
constexpr float kSeamTriggerWidth = 2 * kHalfTile - 4.0f;

inline MaterialPtr MakeMaterial(const Color& c) {
    MaterialPtr m = engine::Material::Create("Diffuse");
    m->SetColor(c);
    return m;
}

struct Materials {
    MaterialPtr grass = MakeMaterial({0.36f, 0.62f, 0.3f, 1});
    MaterialPtr road = MakeMaterial({0.42f, 0.42f, 0.45f, 1});
    MaterialPtr line = MakeMaterial({0.97f, 0.97f, 0.97f, 1});
    MaterialPtr bump = MakeMaterial({0.95f, 0.8f, 0.1f, 1});
    MaterialPtr wall = MakeMaterial({0.6f, 0.55f, 0.5f, 1});
    MaterialPtr roof = MakeMaterial({0.45f, 0.42f, 0.4f, 1});
    MaterialPtr shelter = MakeMaterial({0.2f, 0.45f, 0.85f, 1});
    MaterialPtr marker = MakeMaterial({1.0f, 0.0f, 1.0f, 1});
    MaterialPtr trunk = MakeMaterial({0.45f, 0.3f, 0.15f, 1});
    MaterialPtr crown = MakeMaterial({0.2f, 0.5f, 0.2f, 1});
    MaterialPtr dark = MakeMaterial({0.1f, 0.1f, 0.12f, 1});
    MaterialPtr gate = MakeMaterial({0.98f, 0.98f, 0.98f, 1});
    MaterialPtr red = MakeMaterial({0.85f, 0.12f, 0.1f, 1});
    MaterialPtr rail = MakeMaterial({0.5f, 0.5f, 0.55f, 1});
    MaterialPtr water = MakeMaterial({0.2f, 0.45f, 0.8f, 1});
};

// A named node under parent, turned by yaw about y: for patches built without a PatchBuilder.
inline Transform* Node(const std::string& name, Transform* parent, const Vector3& at, float yaw = 0.0f) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(at);
    g->transform()->SetLocalRotation(engine::Quat::Euler(0, yaw, 0));
    return g->transform();
}

// A road end's seam trigger with its entry marker. Across the tile's whole edge but its
// corners, as on every patch: a bus beside the road's centre still crosses the seam.
inline EntryMarker* Entry(Transform* root, const Vector3& at, float yaw) {
    Transform* t = Node("Entry", root, at, yaw);
    t->gameObject()->SetLayer(kTriggerLayer);
    auto* volume = t->gameObject()->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetCenter({0, 2.5f, 0});
    volume->SetSize({kSeamTriggerWidth, 6.0f, 2.0f});
    return t->gameObject()->AddComponent<EntryMarker>();
}

// Marks what a piece draws as static geometry of its patch's batch.
inline GameObject* Static(engine::StaticBatch* batch, GameObject* g) {
    if (auto* r = g->GetComponent<engine::MeshRenderer>())
        batch->Add(r);
    return g;
}

inline float YawOf(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
}

// Builds one patch in its own frame (root at the origin, unturned); the patch parks
// itself when it starts.
class PatchBuilder {
public:
    PatchBuilder(const std::string& name, const Materials& m) : m_(m) {
        root_ = GameObject::Create(name);
        patch_ = root_->AddComponent<Patch>();
        // Ground, road, lines, bumps and trees never move within the patch: drawn merged.
        batch_ = root_->AddComponent<engine::StaticBatch>();
    }

    // Marks what a piece draws as static geometry of the patch.
    GameObject* Static(GameObject* g) { return roadkit::Static(batch_, g); }

    Patch* patch() const { return patch_; }
    Transform* root() const { return root_->transform(); }

    GameObject* Box(const std::string& name, const MaterialPtr& mat, const Vector3& centre,
                    const Vector3& size, float yaw = 0.0f, Transform* parent = nullptr) {
        GameObject* g = engine::CreatePrimitive(PrimitiveType::Cube, mat, name);
        Place(g, parent, centre, yaw);
        g->transform()->SetLocalScale(size);
        return g;
    }

    // Grass the bus drives on: a solid box whose top is the ground (y = 0).
    void Ground(const Vector3& centre, const Vector3& size) {
        GameObject* g = Static(Box("Ground", m_.grass, {centre.x, -0.25f, centre.z}, {size.x, 0.5f, size.z}));
        g->AddComponent<engine::BoxCollider>();
    }
    void TileGround(float halfLength = kHalfTile) { Ground({0, 0, 0}, {2 * kHalfTile, 0, 2 * halfLength}); }

    // Road surface from a to b (on the ground), with edge lines where asked and a dashed
    // centre line.
    void Road(const Vector3& a, const Vector3& b, bool leftEdge = true, bool rightEdge = true,
              bool dashes = true) {
        const Vector3 d = b - a;
        const float length = engine::Vec3::Magnitude(d);
        const float yaw = YawOf(d);
        const Vector3 mid = (a + b) * 0.5f;
        const Vector3 dir = d / length;
        const Vector3 right(dir.z, 0, -dir.x);
        Static(Box("Road", m_.road, mid + Vector3(0, 0.01f, 0), {kRoadWidth, 0.02f, length}, yaw));
        const float edge = kHalfRoad - kLineInset;
        if (leftEdge)
            Static(Box("EdgeLine", m_.line, mid - right * edge + Vector3(0, 0.025f, 0), {0.2f, 0.02f, length},
                       yaw));
        if (rightEdge)
            Static(Box("EdgeLine", m_.line, mid + right * edge + Vector3(0, 0.025f, 0), {0.2f, 0.02f, length},
                       yaw));
        if (dashes)
            for (float s = 1.0f; s + 2.0f <= length; s += 4.0f)
                Static(Box("CentreLine", m_.line, a + dir * (s + 1.0f) + Vector3(0, 0.025f, 0),
                           {0.2f, 0.02f, 2.0f}, yaw));
    }

    // A quarter circle of road around centre from angle 0 to 90 degrees: the point at
    // angle t is centre + radius * (sx * -cos t, 0, sin t) (sx = 1: a right turn for a
    // bus driving in from -Z, sx = -1: a left turn). Surface and lines are single flat
    // ribbons at distinct heights: no overlapping coplanar pieces, smooth outer edges.
    void Arc(const Vector3& centre, float radius, float sx) {
        const float edge = kHalfRoad - kLineInset;
        Static(
            Ribbon("Road", m_.road, centre, radius - kHalfRoad, radius + kHalfRoad, sx, 0.0f, 90.0f, 0.02f));
        for (float r : {radius - edge, radius + edge})
            Static(Ribbon("EdgeLine", m_.line, centre, r - 0.1f, r + 0.1f, sx, 0.0f, 90.0f, 0.035f));
        // Dashes of about 2 units with gaps of 2, as on the straights.
        const float arcLength = radius * 90.0f * engine::Mathf::Deg2Rad;
        const int dashes = std::max(1, static_cast<int>(arcLength / 4.0f));
        const float step = 90.0f / static_cast<float>(dashes);
        for (int k = 0; k < dashes; ++k) {
            const float a0 = (k + 0.25f) * step;
            Static(Ribbon("CentreLine", m_.line, centre, radius - 0.1f, radius + 0.1f, sx, a0,
                          a0 + step * 0.5f, 0.035f));
        }
    }

    // A flat annular sector between radii r0 and r1 from angle a0 to a1 (degrees, as in
    // Arc), its top at height y, facing up.
    GameObject* Ribbon(const std::string& name, const MaterialPtr& mat, const Vector3& centre, float r0,
                       float r1, float sx, float a0, float a1, float y) {
        const int segments = std::max(2, static_cast<int>(std::ceil((a1 - a0) / 3.0f)));
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
        std::vector<engine::Vector2> uvs;
        std::vector<int> triangles;
        for (int k = 0; k <= segments; ++k) {
            const float t = (a0 + (a1 - a0) * k / segments) * engine::Mathf::Deg2Rad;
            for (float r : {r0, r1}) {
                vertices.push_back(centre + Vector3(-sx * std::cos(t) * r, y, std::sin(t) * r));
                normals.push_back(engine::Vec3::up);
                uvs.push_back({r == r0 ? 0.0f : 1.0f, static_cast<float>(k) / segments});
            }
        }
        for (int k = 0; k < segments; ++k) {
            const int a = 2 * k, b = a + 1, c = a + 2, d = a + 3;
            for (std::array<int, 3> tri : {std::array<int, 3>{a, b, d}, std::array<int, 3>{a, d, c}}) {
                // Front faces turn clockwise seen from above.
                const Vector3 n = engine::Vec3::Cross(vertices[tri[1]] - vertices[tri[0]],
                                                      vertices[tri[2]] - vertices[tri[0]]);
                if (n.y < 0)
                    std::swap(tri[1], tri[2]);
                triangles.insert(triangles.end(), tri.begin(), tri.end());
            }
        }
        auto mesh = engine::Mesh::Create(name);
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uvs));
        mesh->SetTriangles(std::move(triangles));
        GameObject* g = GameObject::Create(name);
        Place(g, nullptr, Vector3(0), 0.0f);
        g->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
        return g;
    }

    SpeedBump* Bump(const Vector3& position, float yaw) {
        GameObject* g = GameObject::Create("SpeedBump");
        Place(g, nullptr, position, yaw);
        g->SetLayer(kTriggerLayer);
        auto* volume = g->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetCenter({0, 1.0f, 0});
        volume->SetSize({kRoadWidth, 3.0f, 1.0f});
        auto* bump = g->AddComponent<SpeedBump>();
        Static(Box("Bump", m_.bump, {0, 0.06f, 0}, {kRoadWidth - 0.4f, 0.12f, 0.8f}, 0.0f, g->transform()));
        return bump;
    }

    // An entry at the seam `position`, its forward (yaw) pointing out of the patch; a
    // speed bump lies 3 units inside when asked for.
    EntryMarker* Entry(const Vector3& position, float yaw, bool withBump = false) {
        SpeedBump* bump = nullptr;
        if (withBump) {
            const Vector3 out(std::sin(yaw * engine::Mathf::Deg2Rad), 0,
                              std::cos(yaw * engine::Mathf::Deg2Rad));
            bump = Bump(position - out * 3.0f, yaw);
        }
        GameObject* g = GameObject::Create("Entry");
        Place(g, nullptr, position, yaw);
        g->SetLayer(kTriggerLayer);
        auto* volume = g->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetCenter({0, 2.5f, 0});
        // Across the whole edge of the tile (short of the corners): a bus off the road's
        // centre, or beside it, still crosses the seam.
        volume->SetSize({kSeamTriggerWidth, 6.0f, 2.0f});
        auto* marker = g->AddComponent<EntryMarker>();
        marker->speedBump = bump;
        return marker;
    }

    Placeholder* Spot(const Vector3& position, float yaw, Size size) {
        GameObject* g = GameObject::Create(size == Size::Large ? "PlaceholderLarge" : "PlaceholderSmall");
        Place(g, nullptr, position, yaw);
        auto* spot = g->AddComponent<Placeholder>();
        spot->size = size;
        GameObject* mark = Box("Marker", m_.marker, {0, 0.5f, 0}, {1, 1, 1}, 0.0f, g->transform());
        spot->markerRenderer = mark->GetComponent<engine::MeshRenderer>();
        return spot;
    }
    // Buildings along a road running along Z: fronts at the building line, facing it.
    void SpotLeft(float z, Size size) { Spot({-kBuildingLine, 0, z}, 90.0f, size); }
    void SpotRight(float z, Size size) { Spot({kBuildingLine, 0, z}, -90.0f, size); }

    void Tree(const Vector3& position) {
        GameObject* t = engine::CreatePrimitive(PrimitiveType::Cylinder, m_.trunk, "Trunk");
        Place(t, nullptr, position + Vector3(0, 1.5f, 0), 0.0f);
        t->transform()->SetLocalScale({0.6f, 1.5f, 0.6f});
        Static(t);
        GameObject* c = engine::CreatePrimitive(PrimitiveType::Sphere, m_.crown, "Crown");
        Place(c, nullptr, position + Vector3(0, 4.0f, 0), 0.0f);
        c->transform()->SetLocalScale({4, 4, 4});
        Static(c);
        // The trunk is solid: a box on an unscaled node, sized in world units.
        GameObject* solid = GameObject::Create("TreeSolid");
        Place(solid, nullptr, position, 0.0f);
        auto* box = solid->AddComponent<engine::BoxCollider>();
        box->SetCenter({0, 1.5f, 0});
        box->SetSize({0.7f, 3.0f, 0.7f});
    }

    Transform* Node(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name);
        Place(g, parent, position, 0.0f);
        return g->transform();
    }

    const Materials& materials() const { return m_; }

private:
    void Place(GameObject* g, Transform* parent, const Vector3& position, float yaw) {
        g->transform()->SetParent(parent ? parent : root(), false);
        g->transform()->SetLocalPosition(position);
        g->transform()->SetLocalRotation(engine::Quat::Euler(0, yaw, 0));
    }

    const Materials& m_;
    GameObject* root_ = nullptr;
    Patch* patch_ = nullptr;
    engine::StaticBatch* batch_ = nullptr;
};

// Entries of a tile: at the middle of its edges, facing out.
const Vector3 kSouth(0, 0, -kHalfTile), kNorth(0, 0, kHalfTile), kEast(kHalfTile, 0, 0),
    kWest(-kHalfTile, 0, 0);
constexpr float kYawSouth = 180.0f, kYawNorth = 0.0f, kYawEast = 90.0f, kYawWest = -90.0f;

}  // namespace content::roadkit
