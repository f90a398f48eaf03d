/*
 * Assembles straight road tiles with a lay-by from coloured boxes, empty nodes and game
 * components. Each tile gets its fixed surfaces first, then one stop situation per direction of
 * travel, then the bus stop that takes those situations and holds the waiting places, and finally
 * the building placeholders and the entries at both ends. Everything is placed in the patch's own
 * frame around the origin; the finished tiles are moved to the parking position last.
 */
#include "content/road/BusStopPatches.h"

#include "content/passengers/StopSignBuilder.h"

#include <string>

#include "content/road/PatchBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "game/road/Building.h"
#include "game/road/EntryMarker.h"
#include "game/road/Patch.h"
#include "game/road/Placeholder.h"
#include "game/situations/BusStop.h"
#include "game/situations/BusStopAnimalSpot.h"
#include "game/situations/BusStopCamera.h"
#include "game/situations/StopSituation.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace {

using roadkit::Entry;
using roadkit::Node;
using roadkit::Static;

constexpr float kHalfTile = 20.0f;
// Width and half width are separate literals and must be changed together: the surface uses the
// first, the lines, bay and placeholders the second.
constexpr float kRoadWidth = 8.0f;
constexpr float kHalfRoad = 4.0f;
constexpr int kTriggerLayer = 2;  // "Ignore Raycast": out of the whiskers' and the ground's rays

const Color kGrass(0.36f, 0.62f, 0.3f, 1), kRoad(0.42f, 0.42f, 0.45f, 1), kLine(0.97f, 0.97f, 0.97f, 1),
    kShelter(0.2f, 0.45f, 0.85f, 1), kKerb(0.75f, 0.75f, 0.72f, 1);
const Color kSkyBlue(0.55f, 0.78f, 0.95f, 1);

// The size goes into the local scale, so a child of a box would be stretched; boxes here hang
// under nodes, not under one another. Centre and yaw (degrees) are in the parent's frame.
GameObject* Box(const std::string& name, const Color& c, Transform* parent, const Vector3& centre,
                const Vector3& size, float yaw = 0.0f) {
    GameObject* g = engine::CreatePrimitive(PrimitiveType::Cube, c, name);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(centre);
    g->transform()->SetLocalRotation(engine::Quat::Euler(0, yaw, 0));
    g->transform()->SetLocalScale(size);
    return g;
}

// Marks where a building of the given size can stand. The magenta cube is handed to the
// placeholder as its marker renderer.
void Spot(Transform* root, const Vector3& position, float yaw, Building::BuildingSize size) {
    Transform* t = Node(size == Building::BuildingSize::Large ? "PlaceholderLarge" : "PlaceholderSmall", root,
                        position, yaw);
    auto* spot = t->gameObject()->AddComponent<Placeholder>();
    spot->size = size;
    GameObject* mark = Box("Marker", Color(1, 0, 1, 1), t, {0, 0.5f, 0}, {1, 1, 1});
    spot->markerRenderer = mark->GetComponent<engine::Renderer>();
}

}  // namespace

// Both directions use the same bay, so only the z offsets change sign with `along`, which must be
// +1 or -1. The situation's node is not rotated, so its children's offsets simply add to its
// position.
StopSituation* AddBaySituation(Transform* root, const std::string& name, float along, float bayX) {
    // Northbound the node lies at z -7 and the volume covers z -11 to -3; southbound it is z 7 and
    // 3 to 11. In x it reaches from -4 to 8, over the road and the bay.
    const float z0 = -7.0f * along;
    Transform* t = Node(name, root, {2, 0, z0});
    t->gameObject()->SetLayer(kTriggerLayer);
    auto* volume = t->gameObject()->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetCenter({0, 2.5f, 0});
    volume->SetSize({12.0f, 6.0f, 8.0f});
    auto* situation = t->gameObject()->AddComponent<StopSituation>();
    situation->situationType = StopSituation::SituationType::BusStop;
    // With bayX 6 and northbound, the bus is led from (2.5, -6) in x and z to the stop point at
    // (6, 4); southbound the z values are 6 and -4. The stop point's x subtracts the node's own 2,
    // so it lands exactly on bayX.
    situation->driveInPoint = Node("DriveInPoint", t, {0.5f, 0, along * 1.0f});
    // The stop point faces along the road: the bus leaves the bay on the road's heading.
    situation->stopPoint = Node("StopPoint", t, {bayX - 2.0f, 0, along * 11.0f}, along > 0 ? 0.0f : 180.0f);

    Transform* camNode = Node("StopCamera", root, {16, 7, along * 18.0f});
    // The aim is given in the patch's frame and turned into a world point for LookAt, so it holds
    // wherever the root stands.
    camNode->LookAt(root->TransformPoint(Vector3(5, 1, -along * 2.0f)));
    auto* camera = camNode->gameObject()->AddComponent<engine::Camera>();
    camera->fieldOfView = 50;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kSkyBlue;
    // Camera and listener both start disabled, so a freshly built patch takes over neither the
    // view nor the hearing.
    camera->SetEnabled(false);
    camNode->gameObject()->AddComponent<engine::AudioListener>()->SetEnabled(false);
    situation->cameras.push_back(camNode->gameObject()->AddComponent<BusStopCamera>());
    return situation;
}

namespace {

// A straight tile with a lay-by on the east side; `name` must be unique in the scene.
Patch* BayPatch(const std::string& name, float shelterZ, const std::vector<Vector3>& spots) {
    GameObject* rootObject = GameObject::Create(name);
    auto* patch = rootObject->AddComponent<Patch>();
    Transform* root = rootObject->transform();
    // The ground, road and its lines never move within the patch: drawn merged.
    auto* batch = rootObject->AddComponent<engine::StaticBatch>();
    // The slab's top lies at y 0, the level that the heights below count from. It is the one
    // surface here given a collider; road, lines and kerb are added as looks only.
    GameObject* ground =
        Static(batch, Box("Ground", kGrass, root, {0, -0.25f, 0}, {2 * kHalfTile, 0.5f, 2 * kHalfTile}));
    ground->AddComponent<engine::BoxCollider>();
    Static(batch, Box("Road", kRoad, root, {0, 0.01f, 0}, {kRoadWidth, 0.02f, 2 * kHalfTile}));
    Static(batch, Box("EdgeLine", kLine, root, {-kHalfRoad + 0.4f, 0.025f, 0}, {0.2f, 0.02f, 2 * kHalfTile}));
    // Two 11 long pieces cover z -20 to -9 and 9 to 20, leaving the east line open along the 18
    // long bay.
    for (float z : {-14.5f, 14.5f})
        Static(batch, Box("EdgeLine", kLine, root, {kHalfRoad - 0.4f, 0.025f, z}, {0.2f, 0.02f, 11.0f}));
    // Dashes of 2 with gaps of 2, from z -19 to 19. The spare 1 at each end makes a full gap where
    // two such tiles meet.
    for (float s = -19.0f; s + 2.0f <= 20.0f; s += 4.0f)
        Static(batch, Box("CentreLine", kLine, root, {0, 0.025f, s + 1.0f}, {0.2f, 0.02f, 2.0f}));
    // The bay's centre line, x 6: at 4 wide the bay runs from the road's edge at 4 to the kerb at
    // 8.
    const float bayX = kHalfRoad + 2.0f;
    Static(batch, Box("Bay", kRoad, root, {bayX, 0.012f, 0}, {4.0f, 0.02f, 18.0f}));
    Static(batch,
           Box("BayLine", Color(1.0f, 0.85f, 0.1f, 1), root, {bayX, 0.027f, 0}, {0.15f, 0.02f, 14.0f}));
    Static(batch, Box("Kerb", kKerb, root, {bayX + 2.3f, 0.08f, 0}, {0.6f, 0.16f, 18.0f}));

    std::vector<StopSituation*> situations = {AddBaySituation(root, "StopSituationNorth", 1.0f, bayX),
                                              AddBaySituation(root, "StopSituationSouth", -1.0f, bayX)};
    // The yaw of -90 turns the waiting places towards the road, which lies on their -X side.
    BusStop* stop = AddBusStop(patch, situations, spots, -90.0f);
    // The shelter stands with the stop: hidden with it until the patch is first attached.
    Transform* st = stop->transform();
    Box("Shelter", kShelter, st, {bayX + 5.2f, 1.5f, shelterZ}, {0.3f, 3.0f, 5.0f});
    Box("ShelterRoof", kShelter, st, {bayX + 4.4f, 3.1f, shelterZ}, {2.2f, 0.2f, 5.6f});
    Box("Bench", Color(0.6f, 0.4f, 0.2f, 1), st, {bayX + 4.6f, 0.45f, shelterZ}, {0.6f, 0.1f, 3.0f});

    // The placeholders stand on the west side, opposite the bay, 2.5 off the road. Yaw 90 turns a
    // building's +Z front to the road and lets its body run back towards the tile's edge.
    Spot(root, {-(kHalfRoad + 2.5f), 0, -10}, 90.0f, Building::BuildingSize::Large);
    Spot(root, {-(kHalfRoad + 2.5f), 0, 10}, 90.0f, Building::BuildingSize::Small);
    // Each entry sits on the tile's edge and faces outwards: 180 at the south end, 0 at the north.
    Entry(root, {0, 0, -kHalfTile}, 180.0f);
    Entry(root, {0, 0, kHalfTile}, 0.0f);
    return patch;
}

}  // namespace

// The stop's node sits at the patch's origin, so points in the patch's frame serve unchanged as
// its local positions. The first spot also places the sign: (9, -2) in x and z gives (7.8, -4).
// With no spots, no sign is built.
BusStop* AddBusStop(Patch* patch, const std::vector<StopSituation*>& situations,
                    const std::vector<Vector3>& spots, float spotYaw) {
    Transform* root = patch->transform();
    Transform* node = Node("BusStop", root, {0, 0, 0});
    auto* stop = node->gameObject()->AddComponent<BusStop>();
    stop->patch = patch;
    for (StopSituation* s : situations) stop->situations.emplace_back(s);
    int k = 0;
    for (const Vector3& p : spots) {
        // Numbered in the order given, from AnimalSpot0; each spot gets a link back to its stop.
        Transform* t = Node("AnimalSpot" + std::to_string(k++), node, p, spotYaw);
        t->gameObject()->AddComponent<BusStopAnimalSpot>()->busStop = stop;
    }
    // The plain sign at the kerb: it grows while the bus may pull in here.
    if (!spots.empty())
        BuildNormalStopSign(node, spots.front().x - 1.2f, spots.front().z - 2.0f);
    return stop;
}

std::vector<Patch*> CreateBusStopPatches() {
    // The shelter's z and the waiting places are chosen together per tile, so move both when
    // shifting a stop.
    std::vector<Patch*> patches = {
        BayPatch("BusStop01", 0.0f, {{9.0f, 0, -2.0f}, {9.0f, 0, 0.5f}, {9.0f, 0, 3.0f}}),
        BayPatch("BusStop02", -4.0f, {{9.5f, 0, -5.0f}, {9.5f, 0, -2.5f}}),
        BayPatch("BusStop03", 4.0f, {{9.0f, 0, 2.0f}, {9.0f, 0, 4.5f}, {9.5f, 0, 7.0f}}),
    };
    // Moving the root carries all its children along, and a pure shift keeps the stop cameras'
    // aim.
    for (Patch* p : patches) p->transform()->SetPosition(Patch::kParkingPosition);
    return patches;
}

}  // namespace content
