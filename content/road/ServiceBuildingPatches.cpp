/*
 * Assembles one road tile out of primitives: a straight road along z, a forecourt on its +x side
 * and three halls that stand in the same place. CreateServiceBuildingPatch drives it all; the
 * larger helpers each build one part under the tile's root and return the component they made, and
 * the caller stores those pointers in the ServiceBuilding component, which thereby holds the
 * halls, sign, animal and stop situations. Parts are placed in the frame of their parent, so the
 * tile can be built first and moved as a whole at the end.
 */
#include "content/road/ServiceBuildingPatches.h"

#include <string>

#include "content/road/PatchBuilder.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "game/road/EntryMarker.h"
#include "game/road/Patch.h"
#include "game/situations/BusStopCamera.h"
#include "game/situations/DepotAnimal.h"
#include "game/situations/ServiceBuilding.h"
#include "game/situations/ServiceBuildingSign.h"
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
// The road covers x from -4 to 4. The edge lines at x = -3.6 and 3.6 and the forecourt, which
// starts at x = 4, are written as plain numbers, so a new width means moving them too.
constexpr float kRoadWidth = 8.0f;
constexpr int kTriggerLayer = 2;

// The parent is set first, so position, rotation and size are all read in its frame. Under a
// scaled parent they are therefore fractions of its size, as the halls and sign faces use them.
GameObject* Shape(PrimitiveType type, const std::string& name, const Color& c, Transform* parent,
                  const Vector3& at, const Vector3& size, const Vector3& euler = Vector3(0)) {
    GameObject* g = engine::CreatePrimitive(type, c, name);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(at);
    g->transform()->SetLocalRotation(engine::Quat::Euler(euler.x, euler.y, euler.z));
    g->transform()->SetLocalScale(size);
    return g;
}
GameObject* Box(const std::string& name, const Color& c, Transform* parent, const Vector3& at,
                const Vector3& size) {
    return Shape(PrimitiveType::Cube, name, c, parent, at, size);
}
// Gives the source a node of its own, so that one object can carry several sounds, and keeps it
// silent until told to play.
engine::AudioSource* Sound(Transform* parent, const std::string& name, engine::AudioClipPtr clip) {
    auto* s = Node(name, parent, Vector3(0))->gameObject()->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->SetClip(std::move(clip));
    return s;
}

// Each model is one renderer the building switches (the hall), with its own details as
// children so that a child tells the three apart at a glance.
engine::Renderer* Hall(Transform* root, const std::string& name, const Color& wall, const Color& roof) {
    // The halls share this place and size, x 11 to 19, y 0 to 6 and z -6 to 6, so with more than
    // one switched on they would overlap.
    GameObject* hall = Box(name, wall, root, {15, 3.0f, 0}, {8, 6, 12});
    // Roof and door are sized in fractions of the hall. The roof's centre is 0.55 * 6 = 3.3 above
    // the hall's centre at 3, and it is 0.1 * 6 = 0.6 thick, so it lies on the walls from 6.0 to
    // 6.6.
    Box("Roof", roof, hall->transform(), {0, 0.55f, 0}, {1.1f, 0.1f, 1.05f});
    Box("Door", Color(0.15f, 0.15f, 0.18f, 1), hall->transform(), {-0.5f, -0.15f, 0}, {0.02f, 0.7f, 0.6f});
    return hall->GetComponent<engine::Renderer>();
}

DepotAnimal* BuildDepotAnimal(Transform* root) {
    Transform* t = Node("DepotAnimal", root, {10.0f, 0, -6.5f}, -90.0f);
    const Color fur(0.85f, 0.45f, 0.2f, 1), cap(0.1f, 0.35f, 0.8f, 1);
    // The clips below find the body and arm by the paths "Shape" and "Shape/Arm", so these names
    // and this nesting must stay in step with them. Moving Shape instead of the animal's own node
    // leaves its place on the tile alone.
    Transform* shape = Node("Shape", t, Vector3(0));
    Shape(PrimitiveType::Capsule, "Body", fur, shape, {0, 0.3f, 0}, {0.36f, 0.3f, 0.34f});
    Shape(PrimitiveType::Sphere, "Head", fur, shape, {0, 0.66f, 0.02f}, {0.32f, 0.3f, 0.3f});
    Shape(PrimitiveType::Cylinder, "Cap", cap, shape, {0, 0.82f, 0}, {0.3f, 0.04f, 0.3f});
    Box("Visor", cap, shape, {0, 0.8f, 0.17f}, {0.22f, 0.02f, 0.12f});
    Shape(PrimitiveType::Sphere, "EyeL", Color(0.05f, 0.05f, 0.05f, 1), shape, {-0.07f, 0.7f, 0.15f},
          {0.05f, 0.05f, 0.03f});
    Shape(PrimitiveType::Sphere, "EyeR", Color(0.05f, 0.05f, 0.05f, 1), shape, {0.07f, 0.7f, 0.15f},
          {0.05f, 0.05f, 0.03f});
    GameObject* arm =
        Shape(PrimitiveType::Capsule, "Arm", fur, shape, {0.2f, 0.5f, 0}, {0.08f, 0.16f, 0.08f});
    (void)arm;
    auto* anim = t->gameObject()->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    auto* depot = t->gameObject()->AddComponent<DepotAnimal>();
    auto waiting = engine::AnimationClip::Create("depotWaiting");
    waiting->SetCurve("Shape", "localPosition.y",
                      engine::AnimationCurve::Linear({{0, 0}, {1, 0.03f}, {2, 0}}));
    waiting->wrapMode = engine::WrapMode::Loop;
    auto waving = engine::AnimationClip::Create("depotWaving");
    waving->SetCurve("Shape/Arm", "localEulerAngles.z",
                     engine::AnimationCurve::Linear({{0, 120}, {0.3f, 160}, {0.6f, 120}}));
    // The arm is built at y = 0.5; two equal keys hold it at 0.75 for the whole wave.
    waving->SetCurve("Shape/Arm", "localPosition.y",
                     engine::AnimationCurve::Linear({{0, 0.75f}, {0.6f, 0.75f}}));
    waving->wrapMode = engine::WrapMode::Loop;
    depot->waitingClip = waiting;
    depot->wavingClip = waving;
    depot->happySound = Sound(t, "happy", engine::AudioClip::Chord("depotHappy", {392, 494}, 0.3f, 0.3f));
    depot->yeahSound = Sound(t, "yeah", engine::AudioClip::Chord("depotYeah", {440, 554, 659}, 0.3f, 0.3f));
    depot->byeSound =
        Sound(t, "bye",
              engine::AudioClip::Concat("depotBye", {engine::AudioClip::Tone("b1", 659, 0.15f, 0.3f),
                                                     engine::AudioClip::Tone("b2", 494, 0.2f, 0.3f)}));
    return depot;
}

ServiceBuildingSign* BuildSign(Transform* root) {
    // Facing the traffic that comes from the south entry.
    Transform* t = Node("ServiceBuildingSign", root, {7.5f, 0, -9.0f}, 180.0f);
    Box("Pole", Color(0.5f, 0.5f, 0.55f, 1), t, {0, 1.5f, 0}, {0.15f, 3.0f, 0.15f});
    auto* sign = t->gameObject()->AddComponent<ServiceBuildingSign>();
    // Washing: blue with white bubbles; fuel: red with a pump; painting: a rainbow.
    GameObject* wash = Box("WashingFace", Color(0.2f, 0.5f, 0.95f, 1), t, {0, 3.6f, 0}, {1.8f, 1.2f, 0.1f});
    // Placed in the face's frame of 1.8 x 1.2 x 0.1, hence the uneven numbers: 0.15 * 1.8 = 0.27
    // and 0.22 * 1.2 = 0.264 come out nearly round, and 0.6 * 0.1 puts the centres just in front
    // of the face.
    for (float x : {-0.25f, 0.1f, 0.3f})
        Shape(PrimitiveType::Sphere, "Bubble", Color(1, 1, 1, 1), wash->transform(), {x, 0.1f, 0.6f},
              {0.15f, 0.22f, 1.0f});
    GameObject* gas = Box("GasFace", Color(0.9f, 0.15f, 0.1f, 1), t, {0, 3.6f, 0}, {1.8f, 1.2f, 0.1f});
    Box("Pump", Color(1, 1, 1, 1), gas->transform(), {0, 0, 0.6f}, {0.25f, 0.6f, 1.0f});
    GameObject* paint = Box("PaintingFace", Color(1, 1, 1, 1), t, {0, 3.6f, 0}, {1.8f, 1.2f, 0.1f});
    const Color stripes[] = {
        {0.9f, 0.1f, 0.1f, 1}, {1, 0.8f, 0.1f, 1}, {0.2f, 0.7f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}};
    for (int i = 0; i < 4; ++i)
        Box("Stripe", stripes[i], paint->transform(), {-0.3f + 0.2f * i, 0, 0.6f}, {0.18f, 0.8f, 1.0f});
    sign->washingRenderer = wash->GetComponent<engine::Renderer>();
    sign->gasRenderer = gas->GetComponent<engine::Renderer>();
    sign->paintingRenderer = paint->GetComponent<engine::Renderer>();
    return sign;
}

// Builds the stop for one direction of travel; along is 1 for northbound, -1 for southbound, and
// mirrors the layout in z. For 1 the node is at z = -7, the drive-in point at -7 + 1 = -6 and the
// stop point at x = 2 + 4 = 6, z = -7 + 9 = 2, on the forecourt. For -1 the stop point is at z =
// -2, turned by 180 degrees.
StopSituation* Situation(Transform* root, const std::string& name, float along) {
    Transform* t = Node(name, root, {2, 0, -7.0f * along});
    t->gameObject()->SetLayer(kTriggerLayer);
    auto* volume = t->gameObject()->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetCenter({0, 2.5f, 0});
    // For the northbound stop this reaches from x -4 to 8 and z -11 to -3: the road's full width
    // plus half the forecourt's.
    volume->SetSize({12.0f, 6.0f, 8.0f});
    auto* s = t->gameObject()->AddComponent<StopSituation>();
    s->situationType = StopSituation::SituationType::Gas;
    s->driveInPoint = Node("DriveInPoint", t, {0.5f, 0, along * 1.0f});
    s->stopPoint = Node("StopPoint", t, {4.0f, 0, along * 9.0f}, along > 0 ? 0.0f : 180.0f);
    s->keepCameraOn = true;  // the minigame follows; no driving view in between
    Transform* camNode = Node("StopCamera", root, {-6, 8, -along * 12.0f});
    // LookAt takes a world point, so the aim is converted from the root's frame.
    camNode->LookAt(root->TransformPoint(Vector3(10, 1, 0)));
    auto* camera = camNode->gameObject()->AddComponent<engine::Camera>();
    camera->fieldOfView = 55;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.78f, 0.95f, 1);
    // Camera and listener start off, so the new tile adds neither a second view nor a second ear
    // to the scene.
    camera->SetEnabled(false);
    camNode->gameObject()->AddComponent<engine::AudioListener>()->SetEnabled(false);
    s->cameras.push_back(camNode->gameObject()->AddComponent<BusStopCamera>());
    return s;
}

}  // namespace

Patch* CreateServiceBuildingPatch() {
    GameObject* rootObject = GameObject::Create("ServiceBuilding01");
    auto* patch = rootObject->AddComponent<Patch>();
    Transform* root = rootObject->transform();
    // The ground, road and its lines never move within the patch: drawn merged.
    auto* batch = rootObject->AddComponent<engine::StaticBatch>();
    GameObject* ground =
        Static(batch, Box("Ground", Color(0.36f, 0.62f, 0.3f, 1), root, {0, -0.25f, 0}, {40, 0.5f, 40}));
    ground->AddComponent<engine::BoxCollider>();
    const Color road(0.42f, 0.42f, 0.45f, 1), line(0.97f, 0.97f, 0.97f, 1);
    Static(batch, Box("Road", road, root, {0, 0.01f, 0}, {kRoadWidth, 0.02f, 2 * kHalfTile}));
    Static(batch, Box("EdgeLine", line, root, {-3.6f, 0.025f, 0}, {0.2f, 0.02f, 2 * kHalfTile}));
    // The line on this side is in two pieces, z -20 to -8 and 8 to 20, which leaves the
    // forecourt's 16 units open for driving in.
    for (float z : {-14.0f, 14.0f})
        Static(batch, Box("EdgeLine", line, root, {3.6f, 0.025f, z}, {0.2f, 0.02f, 12.0f}));
    Static(batch, Box("Forecourt", road, root, {8.0f, 0.012f, 0}, {8.0f, 0.02f, 16.0f}));

    Transform* building = Node("ServiceBuilding", root, Vector3(0));
    auto* sb = building->gameObject()->AddComponent<ServiceBuilding>();
    sb->patch = patch;
    sb->washBuilding = Hall(building, "WashHall", Color(0.55f, 0.8f, 0.95f, 1), Color(0.1f, 0.35f, 0.8f, 1));
    sb->gasBuilding =
        Hall(building, "GasStation", Color(0.95f, 0.95f, 0.9f, 1), Color(0.85f, 0.15f, 0.1f, 1));
    sb->customizeBuilding =
        Hall(building, "PaintShop", Color(0.95f, 0.75f, 0.85f, 1), Color(0.55f, 0.25f, 0.75f, 1));
    GameObject* marker = Box("Marker", Color(1, 0, 1, 1), building, {8, 0.5f, 0}, {1, 1, 1});
    sb->markerRenderer = marker->GetComponent<engine::Renderer>();
    sb->depotSign = BuildSign(root);
    sb->depotAnimal = BuildDepotAnimal(root);
    sb->stopSituations = {Situation(root, "ServiceSituationNorth", 1.0f),
                          Situation(root, "ServiceSituationSouth", -1.0f)};
    // Entries look outwards: 180 degrees faces -z at the south edge, 0 faces +z at the north.
    Entry(root, {0, 0, -kHalfTile}, 180.0f);
    Entry(root, {0, 0, kHalfTile}, 0.0f);
    patch->transform()->SetPosition(Patch::kParkingPosition);
    return patch;
}

}  // namespace content
