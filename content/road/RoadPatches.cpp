#include "content/road/RoadPatches.h"

#include <cmath>
#include <string>

#include "content/road/BuildingTemplates.h"
#include "content/road/BusStopPatches.h"
#include "content/road/ServiceBuildingPatches.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/road/BuildingPool.h"
#include "game/road/EntryMarker.h"
#include "game/road/Patch.h"
#include "game/road/Placeholder.h"
#include "game/road/SpeedBump.h"
#include "game/road/SunBlocker.h"
#include "game/road/TunnelMarker.h"
#include "game/situations/BusStopCamera.h"
#include "game/situations/StopSituation.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;
using Size = Building::BuildingSize;

namespace {

constexpr float kHalfTile = 20.0f;
constexpr float kRoadWidth = 8.0f;
constexpr float kHalfRoad = kRoadWidth * 0.5f;
constexpr float kLineInset = 0.4f;  // edge lines this far inside the road's edge
// Building fronts stand this far from the road's centre line.
constexpr float kBuildingLine = kHalfRoad + 2.5f;
// Trigger volumes stay out of the whisker rays, which skip this layer. They reach
// below the ground, so a ground ray always starts inside them and never hits them.
constexpr int kTriggerLayer = 2;  // "Ignore Raycast"

MaterialPtr MakeMaterial(const Color& c) {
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
};

float YawOf(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
}

// Builds one patch in its own frame (root at the origin, unturned); the patch parks
// itself when it starts.
class PatchBuilder {
public:
    PatchBuilder(const std::string& name, const Materials& m) : m_(m) {
        root_ = GameObject::Create(name);
        patch_ = root_->AddComponent<Patch>();
    }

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
        GameObject* g = Box("Ground", m_.grass, {centre.x, -0.25f, centre.z}, {size.x, 0.5f, size.z});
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
        Box("Road", m_.road, mid + Vector3(0, 0.01f, 0), {kRoadWidth, 0.02f, length}, yaw);
        const float edge = kHalfRoad - kLineInset;
        if (leftEdge)
            Box("EdgeLine", m_.line, mid - right * edge + Vector3(0, 0.025f, 0), {0.2f, 0.02f, length}, yaw);
        if (rightEdge)
            Box("EdgeLine", m_.line, mid + right * edge + Vector3(0, 0.025f, 0), {0.2f, 0.02f, length}, yaw);
        if (dashes)
            for (float s = 1.0f; s + 2.0f <= length; s += 4.0f)
                Box("CentreLine", m_.line, a + dir * (s + 1.0f) + Vector3(0, 0.025f, 0), {0.2f, 0.02f, 2.0f},
                    yaw);
    }

    // A quarter circle of road around centre from angle 0 to 90 degrees: the point at
    // angle t is centre + radius * (sx * -cos t, 0, sin t) (sx = 1: a right turn for a
    // bus driving in from -Z, sx = -1: a left turn).
    void Arc(const Vector3& centre, float radius, float sx) {
        const int segments = 12;
        const float step = 90.0f / segments;
        for (int k = 0; k < segments; ++k) {
            const float t0 = k * step * engine::Mathf::Deg2Rad;
            const float t1 = (k + 1) * step * engine::Mathf::Deg2Rad;
            const float tm = (t0 + t1) * 0.5f;
            auto at = [&](float t, float r) {
                return centre + Vector3(-sx * std::cos(t) * r, 0, std::sin(t) * r);
            };
            const Vector3 mid = at(tm, radius);
            const float yaw = sx * tm * engine::Mathf::Rad2Deg;
            const float chord = 2.0f * radius * std::sin((t1 - t0) * 0.5f);
            // A little longer than the chord, so that the pieces overlap at the joints.
            Box("Road", m_.road, mid + Vector3(0, 0.01f, 0), {kRoadWidth, 0.02f, chord * 1.08f}, yaw);
            const float edge = kHalfRoad - kLineInset;
            for (float r : {radius - edge, radius + edge})
                Box("EdgeLine", m_.line, at(tm, r) + Vector3(0, 0.025f, 0),
                    {0.2f, 0.02f, chord * r / radius * 1.08f}, yaw);
            if (k % 2 == 0)
                Box("CentreLine", m_.line, mid + Vector3(0, 0.025f, 0), {0.2f, 0.02f, chord}, yaw);
        }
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
        Box("Bump", m_.bump, {0, 0.06f, 0}, {kRoadWidth - 0.4f, 0.12f, 0.8f}, 0.0f, g->transform());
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
        volume->SetSize({kRoadWidth + 2.0f, 6.0f, 2.0f});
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
        GameObject* c = engine::CreatePrimitive(PrimitiveType::Sphere, m_.crown, "Crown");
        Place(c, nullptr, position + Vector3(0, 4.0f, 0), 0.0f);
        c->transform()->SetLocalScale({4, 4, 4});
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
};

// Entries of a tile: at the middle of its edges, facing out.
const Vector3 kSouth(0, 0, -kHalfTile), kNorth(0, 0, kHalfTile), kEast(kHalfTile, 0, 0),
    kWest(-kHalfTile, 0, 0);
constexpr float kYawSouth = 180.0f, kYawNorth = 0.0f, kYawEast = 90.0f, kYawWest = -90.0f;

Patch* Straight(const Materials& m) {
    PatchBuilder b("Straight01", m);
    b.TileGround();
    b.Road(kSouth, kNorth);
    b.SpotLeft(-10, Size::Large);
    b.SpotRight(10, Size::Small);
    b.Entry(kSouth, kYawSouth);
    b.Entry(kNorth, kYawNorth);
    return b.patch();
}

Patch* StraightLong(const Materials& m) {
    PatchBuilder b("StraightLong01", m);
    b.TileGround(2 * kHalfTile);
    b.Road({0, 0, -2 * kHalfTile}, {0, 0, 2 * kHalfTile});
    b.SpotLeft(-28, Size::Large);
    b.SpotLeft(-12, Size::Small);
    b.SpotRight(6, Size::Large);
    b.SpotRight(26, Size::Large);
    b.Tree({-10, 0, 14});
    b.Tree({-12, 0, 26});
    b.Tree({10, 0, -20});
    b.Entry({0, 0, -2 * kHalfTile}, kYawSouth);
    b.Entry({0, 0, 2 * kHalfTile}, kYawNorth);
    return b.patch();
}

// A quarter turn from the south entry to the east (sx = 1) or west (sx = -1) one.
Patch* Curve(const Materials& m, const std::string& name, float sx) {
    PatchBuilder b(name, m);
    b.TileGround();
    const Vector3 centre(sx * kHalfTile, 0, -kHalfTile);
    b.Arc(centre, kHalfTile, sx);
    // Outside the bend (beyond its outer edge at radius 24) a large house faces the
    // road; inside it (within the inner edge at 16) a small one.
    const float outYaw = YawOf(Vector3(sx, 0, -1));
    b.Spot(centre + Vector3(-sx * 26.5f, 0, 26.5f) * 0.7071f, outYaw, Size::Large);
    b.Spot(centre + Vector3(-sx * 13.0f, 0, 13.0f) * 0.7071f, YawOf(Vector3(-sx, 0, 1)), Size::Small);
    b.Tree({-sx * 15.0f, 0, 15.0f});
    b.Entry(kSouth, kYawSouth);
    b.Entry(sx > 0 ? kEast : kWest, sx > 0 ? kYawEast : kYawWest);
    return b.patch();
}

Patch* TJunction(const Materials& m) {
    PatchBuilder b("TJunction01", m);
    b.TileGround();
    b.Road(kSouth, {0, 0, -kHalfRoad}, true, true, true);
    b.Road({0, 0, -kHalfRoad}, {0, 0, kHalfRoad}, true, false, false);
    b.Road({0, 0, kHalfRoad}, kNorth, true, true, true);
    b.Road({kHalfRoad, 0, 0}, kEast, true, true, true);
    b.SpotLeft(-10, Size::Small);
    b.SpotLeft(10, Size::Large);
    b.Spot({12, 0, kBuildingLine}, 180.0f, Size::Small);
    b.Tree({12, 0, -12});
    b.Entry(kSouth, kYawSouth);
    b.Entry(kNorth, kYawNorth);
    b.Entry(kEast, kYawEast);
    return b.patch();
}

Patch* Crossroads(const Materials& m) {
    PatchBuilder b("Crossroads01", m);
    b.TileGround();
    b.Road(kSouth, {0, 0, -kHalfRoad});
    b.Road({0, 0, -kHalfRoad}, {0, 0, kHalfRoad}, false, false, false);
    b.Road({0, 0, kHalfRoad}, kNorth);
    b.Road({kHalfRoad, 0, 0}, kEast);
    b.Road({-kHalfRoad, 0, 0}, kWest);
    b.Spot({12, 0, kBuildingLine}, 180.0f, Size::Small);
    b.Spot({-12, 0, -kBuildingLine}, 0.0f, Size::Small);
    b.Tree({-12, 0, 12});
    b.Tree({12, 0, -12});
    b.Entry(kSouth, kYawSouth);
    b.Entry(kEast, kYawEast);
    b.Entry(kNorth, kYawNorth);
    b.Entry(kWest, kYawWest);
    return b.patch();
}

Patch* Tunnel(const Materials& m) {
    PatchBuilder b("Tunnel01", m);
    b.TileGround();
    b.Road(kSouth, kNorth);
    const float half = 15.0f;
    for (float sx : {-1.0f, 1.0f}) {
        GameObject* wall =
            b.Box("TunnelWall", m.wall, {sx * (kHalfRoad + 1.5f), 2.75f, 0}, {1.0f, 5.5f, 2 * half});
        wall->AddComponent<engine::BoxCollider>();
    }
    b.Box("TunnelRoof", m.roof, {0, 5.75f, 0}, {kRoadWidth + 4.0f, 0.5f, 2 * half});
    for (float sz : {-1.0f, 1.0f})
        b.Box("TunnelPortal", m.wall, {0, 6.75f, sz * half}, {kRoadWidth + 6.0f, 1.5f, 1.0f});
    GameObject* shade = b.Box("SunBlocker", m.roof, {0, 2.75f, 0}, {kRoadWidth + 3.0f, 5.5f, 2 * half});
    shade->AddComponent<SunBlocker>();
    // Two overlapping markers: one tunnel-enter when the first is entered, one
    // tunnel-exit when the last is left.
    for (float z : {-7.0f, 7.0f}) {
        Transform* t = b.Node("TunnelMarker", {0, 0, z});
        t->gameObject()->SetLayer(kTriggerLayer);
        auto* volume = t->gameObject()->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetCenter({0, 2.5f, 0});
        volume->SetSize({kRoadWidth + 1.0f, 6.0f, 16.0f});
        t->gameObject()->AddComponent<TunnelMarker>()->patch = b.patch();
    }
    b.Tree({-12, 0, -17});
    b.Tree({12, 0, 17});
    b.Entry(kSouth, kYawSouth);
    b.Entry(kNorth, kYawNorth);
    return b.patch();
}

Patch* SpeedBumps(const Materials& m) {
    PatchBuilder b("SpeedBumps01", m);
    b.TileGround();
    b.Road(kSouth, kNorth);
    b.SpotRight(-10, Size::Large);
    b.SpotRight(10, Size::Small);
    b.SpotLeft(0, Size::Large);
    b.Entry(kSouth, kYawSouth, true);
    b.Entry(kNorth, kYawNorth, true);
    return b.patch();
}

Patch* Houses(const Materials& m) {
    PatchBuilder b("Houses01", m);
    b.TileGround();
    b.Road(kSouth, kNorth);
    b.SpotLeft(-12, Size::Large);
    b.SpotLeft(1, Size::Small);
    b.SpotLeft(13, Size::Large);
    b.SpotRight(-13, Size::Small);
    b.SpotRight(0, Size::Large);
    b.SpotRight(13, Size::Small);
    b.Entry(kSouth, kYawSouth);
    b.Entry(kNorth, kYawNorth);
    return b.patch();
}

Patch* Trees(const Materials& m) {
    PatchBuilder b("Trees01", m);
    b.TileGround();
    b.Road(kSouth, kNorth);
    for (float z = -16.0f; z <= 16.0f; z += 8.0f) {
        b.Tree({-8.5f, 0, z});
        b.Tree({8.5f, 0, z + 4.0f});
    }
    b.Entry(kSouth, kYawSouth);
    b.Entry(kNorth, kYawNorth);
    return b.patch();
}

// A straight road with a lay-by on the right and a plain stop situation: its volume
// covers the approach, its drive-in line runs from the road into the bay.
Patch* StopBay(const Materials& m) {
    PatchBuilder b("StopBay01", m);
    b.TileGround();
    b.Road(kSouth, {0, 0, -9}, true, true, true);
    b.Road({0, 0, -9}, {0, 0, 9}, true, false, true);
    b.Road({0, 0, 9}, kNorth, true, true, true);
    b.Box("Bay", m.road, {kHalfRoad + 2.0f, 0.01f, 0}, {4.0f, 0.02f, 18.0f});
    b.Box("BayLine", m.line, {kHalfRoad + 3.6f, 0.025f, 0}, {0.2f, 0.02f, 18.0f});
    b.Box("Shelter", m.shelter, {kHalfRoad + 6.5f, 1.5f, 2}, {1.5f, 3.0f, 5.0f});
    b.Box("ShelterRoof", m.shelter, {kHalfRoad + 5.8f, 3.1f, 2}, {3.0f, 0.2f, 5.6f});
    b.SpotLeft(-8, Size::Large);
    b.SpotLeft(10, Size::Small);

    Transform* t = b.Node("StopSituation", {2, 0, -7});
    t->gameObject()->SetLayer(kTriggerLayer);
    auto* volume = t->gameObject()->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetCenter({0, 2.5f, 0});
    volume->SetSize({12.0f, 6.0f, 8.0f});
    auto* situation = t->gameObject()->AddComponent<StopSituation>();
    situation->situationType = StopSituation::SituationType::BusStop;
    situation->driveInPoint = b.Node("DriveInPoint", {0.5f, 0, 1}, t);  // patch (2.5, 0, -6)
    situation->stopPoint = b.Node("StopPoint", {4.0f, 0, 11}, t);       // patch (6, 0, 4), in the bay
    // The bus stands in the bay until the owner releases it: keep its view meanwhile.
    situation->keepCameraOn = true;
    AddBusStop(b.patch(), {situation}, {{kHalfRoad + 5.0f, 0, 1}, {kHalfRoad + 5.0f, 0, 3.5f}}, -90.0f);

    Transform* camNode = b.Node("StopCamera", {16, 6, 16});
    camNode->LookAt(Vector3(5, 1, -1));
    auto* camera = camNode->gameObject()->AddComponent<engine::Camera>();
    camera->fieldOfView = 50;
    camera->SetEnabled(false);
    // The stop view is the only one on while the bus stands in the bay.
    camNode->gameObject()->AddComponent<engine::AudioListener>()->SetEnabled(false);
    situation->cameras.push_back(camNode->gameObject()->AddComponent<BusStopCamera>());

    b.Entry(kSouth, kYawSouth);
    b.Entry(kNorth, kYawNorth);
    return b.patch();
}

}  // namespace

RoadContent CreateRoadPatches() {
    RegisterBuildingTemplates();
    RoadContent road;
    GameObject* poolObject = GameObject::Create("BuildingPool");
    road.pool = poolObject->AddComponent<BuildingPool>();
    for (const std::string& name : LargeBuildingTemplates()) road.pool->largePrefabs.push_back({name});
    for (const std::string& name : SmallBuildingTemplates()) road.pool->smallPrefabs.push_back({name});
    road.pool->preAllocateGroups = 3;

    const Materials materials;
    // The creation order is the order of Patch::instances and of the stored layout.
    road.patches = {
        StopBay(materials),
        Straight(materials),
        StraightLong(materials),
        Curve(materials, "CurveRight01", 1.0f),
        Curve(materials, "CurveLeft01", -1.0f),
        TJunction(materials),
        Crossroads(materials),
        Tunnel(materials),
        SpeedBumps(materials),
        Houses(materials),
        Trees(materials),
    };
    for (Patch* patch : CreateBusStopPatches()) road.patches.push_back(patch);
    road.patches.push_back(CreateServiceBuildingPatch());
    for (Patch* patch : road.patches) patch->transform()->SetPosition(Patch::kParkingPosition);
    return road;
}

}  // namespace content
