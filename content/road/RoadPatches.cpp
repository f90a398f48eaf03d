/*
 * Builds the set of patches the road is made from, together with the pool of buildings that goes
 * with them. Each patch laid here comes from one function that fills a short-lived PatchBuilder
 * with ground, road, spots and entries around the origin, then hands back the Patch.
 * CreateRoadPatches runs these in a fixed order, appends the crossing, bus stop and service
 * building patches made elsewhere, and moves the whole set to the parking position last. Positions
 * are in patch coordinates, with +Z running from the south entry to the north one.
 */
#include "content/road/RoadPatches.h"

#include <cmath>
#include <string>

#include "content/road/BuildingTemplates.h"
#include "content/road/CrossingPatches.h"
#include "content/road/PatchBuilder.h"
#include "content/road/BusStopPatches.h"
#include "content/road/ServiceBuildingPatches.h"
#include "content/scenery/RoadsideScenery.h"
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


namespace {

using namespace roadkit;


// The plainest tile, 40 by 40 units. Left and right are those of a bus driving north, so SpotLeft
// stands at negative x.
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

// Twice the usual length but the same width: the ground is 40 by 80, so the road ends and both
// entries move out to z = -40 and 40. The trees stand on stretches that have no building spot on
// their side.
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
    // The bend turns about a tile corner with radius 20, so its ends meet the entries exactly. For
    // sx = 1 the centre is (20, 0, -20): angle 0 gives (0, 0, -20), the south entry, and angle 90
    // gives (20, 0, 0), the east one.
    const Vector3 centre(sx * kHalfTile, 0, -kHalfTile);
    b.Arc(centre, kHalfTile, sx);
    // Outside the bend (beyond its outer edge at radius 24) a large house faces the
    // road; inside it (within the inner edge at 16) a small one.
    const float outYaw = YawOf(Vector3(sx, 0, -1));
    // 0.7071 puts the spot on the diagonal, 26.5 from the centre: the radius of 20 plus the
    // building line of 6.5. For sx = 1 that is about (1.3, 0, -1.3) with yaw 135, facing back
    // across the road towards the centre.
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
    // The middle piece has no right edge line, as the east arm opens there, and no dashes. Right
    // is +x because the piece is laid from south to north; swapping its ends would drop the line
    // on the wrong side.
    b.Road({0, 0, -kHalfRoad}, {0, 0, kHalfRoad}, true, false, false);
    b.Road({0, 0, kHalfRoad}, kNorth, true, true, true);
    // Starts at the through road's edge, not its centre: both surfaces have the same height and
    // would overlap.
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
    // The 8 by 8 middle carries no lines, since all four sides open into an arm.
    b.Road({0, 0, -kHalfRoad}, {0, 0, kHalfRoad}, false, false, false);
    b.Road({0, 0, kHalfRoad}, kNorth);
    b.Road({kHalfRoad, 0, 0}, kEast);
    b.Road({-kHalfRoad, 0, 0}, kWest);
    // The two houses stand at diagonal corners, each facing the arm beside it, and the trees take
    // the other two corners.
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

// The walls' inner faces are at x = -5 and 5, one unit beyond the road's edges. The roof's
// underside at 5.5 rests on the wall tops, and the portals sit on the roof from 6 to 7.5.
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
    // Fills the tunnel from the ground to the roof's underside, with its sides at x = -5.5 and
    // 5.5, in the middle of the walls' thickness.
    GameObject* shade = b.Box("SunBlocker", m.roof, {0, 2.75f, 0}, {kRoadWidth + 3.0f, 5.5f, 2 * half});
    shade->AddComponent<SunBlocker>();
    // Two overlapping markers: one tunnel-enter when the first is entered, one
    // tunnel-exit when the last is left.
    for (float z : {-7.0f, 7.0f}) {
        // The volumes are 16 long, so they cover z from -15 to 1 and from -1 to 15: the whole
        // tunnel, with 2 units shared in the middle. A change of length or spacing must keep that
        // overlap, or a bus could be outside both while still in the tunnel.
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
    // 4.75 and 5.25 lie a quarter unit inside the walls' inner faces and below the roof's
    // underside.
    AddTunnelLights(b.root(), half, kHalfRoad + 0.75f, 5.25f);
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
    // The bumps end up 3 units inside the seams, at z = -17 and 17, and each entry's marker keeps
    // a pointer to its own.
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
    // Five trees on each side, the right row shifted by half a step so that the trunks alternate.
    for (float z = -16.0f; z <= 16.0f; z += 8.0f) {
        b.Tree({-8.5f, 0, z});
        b.Tree({8.5f, 0, z + 4.0f});
    }
    // The three raised points match trees of the loop above, at left z = -8, right z = 4 and left
    // z = 16, just over the crowns. They must move along if the rows change.
    AddParkLife(b.root(), {{-8.5f, 6.1f, -8.0f}, {8.5f, 6.1f, 4.0f}, {-8.5f, 6.1f, 16.0f}}, {-14.0f, 0, -4.0f});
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
    // Beside the bay the right edge line is left out, so the road is open towards it from z = -9
    // to 9.
    b.Road({0, 0, -9}, {0, 0, 9}, true, false, true);
    b.Road({0, 0, 9}, kNorth, true, true, true);
    // Spans x from 4 to 8, flush with the road's edge.
    b.Box("Bay", m.road, {kHalfRoad + 2.0f, 0.01f, 0}, {4.0f, 0.02f, 18.0f});
    b.Box("BayLine", m.line, {kHalfRoad + 3.6f, 0.025f, 0}, {0.2f, 0.02f, 18.0f});
    b.Box("Shelter", m.shelter, {kHalfRoad + 6.5f, 1.5f, 2}, {1.5f, 3.0f, 5.0f});
    b.Box("ShelterRoof", m.shelter, {kHalfRoad + 5.8f, 3.1f, 2}, {3.0f, 0.2f, 5.6f});
    b.SpotLeft(-8, Size::Large);
    b.SpotLeft(10, Size::Small);

    // The volume set up below covers x from -4 to 8 and z from -11 to -3: the full road and the
    // bay's width. The two points are children of this node, so moving it shifts them too.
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
    // A bus coming from the north has its own approach to the bay.
    StopSituation* south = AddBaySituation(b.root(), "StopSituationSouth", -1.0f, kHalfRoad + 2.0f);
    // Both approaches share one stop. The two points at x = 9 are under the shelter's roof, in
    // front of its wall, and yaw -90 turns towards the road.
    AddBusStop(b.patch(), {situation, south}, {{kHalfRoad + 5.0f, 0, 1}, {kHalfRoad + 5.0f, 0, 3.5f}}, -90.0f);

    Transform* camNode = b.Node("StopCamera", {16, 6, 16});
    // The target is in patch coordinates, which equal world coordinates only while the root is
    // still at the origin, so the camera must be aimed before the patch is parked.
    camNode->LookAt(Vector3(5, 1, -1));
    auto* camera = camNode->gameObject()->AddComponent<engine::Camera>();
    camera->fieldOfView = 50;
    // The sky of the driving cameras, not the engine's default navy.
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kSkyColor;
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

    // One set of materials serves all the patches laid here. The builders keep only a reference to
    // it, which holds because each is gone before this function returns.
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
    for (Patch* crossing : CreateCrossingPatches(materials)) road.patches.push_back(crossing);
    ApplyTestPatchDraws();
    for (Patch* patch : CreateBusStopPatches()) road.patches.push_back(patch);
    road.patches.push_back(CreateServiceBuildingPatch());
    // Parking waits until everything is built, because the patches are laid out around the origin.
    for (Patch* patch : road.patches) patch->transform()->SetPosition(Patch::kParkingPosition);
    return road;
}

}  // namespace content
