#include "content/road/CrossingPatches.h"

#include <cstdlib>
#include <sstream>

#include "content/road/PatchBuilder.h"
#include "content/scenery/RoadsideScenery.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/situations/BoatCrossing.h"
#include "game/situations/BusStopCamera.h"
#include "game/situations/CarCrossing.h"
#include "game/situations/StopSituation.h"
#include "game/situations/TrafficLight.h"
#include "game/situations/TrainCrossing.h"
#include "game/situations/ZebraCrossing.h"
#include "minigames/painting/TexturePlane.h"

namespace content {

using namespace roadkit;

namespace {

using Type = StopSituation::SituationType;

// Seconds of the gate and leaf clips: down (or up) at the middle, back at the end.
constexpr float kGateHalf = 1.5f;
constexpr float kLeafHalf = 2.0f;
// The bus's origin is its rear: it stops this far before a line so its front stays clear.
constexpr float kBusFront = 4.1f;

Vector3 Turned(float yaw, const Vector3& p) { return engine::Quat::Euler(0, yaw, 0) * p; }

engine::AudioSource* SoundChild(Transform* parent, const std::string& name, const char* resource, bool loop) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    auto* s = g->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->SetClip(engine::AudioClip::Load(resource));
    return s;
}

// A lamp quad (0.6 units square) whose vertex colour fades through its alpha; the quad
// faces the viewer standing on its local -Z side.
TexturePlane* Lamp(const std::string& name, Transform* parent, const Vector3& centre, const Color& color, float yaw) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent, false);
    // The quad grows along +X and +Y from its node and is seen from +Z: turn it round
    // and offset it so that its middle sits at centre.
    const float turned = yaw + 180.0f;
    o->transform()->SetLocalRotation(engine::Quat::Euler(0, turned, 0));
    o->transform()->SetLocalPosition(centre - Turned(turned, Vector3(0.3f, 0.3f, 0)));
    o->AddComponent<engine::MeshFilter>();
    auto* r = o->AddComponent<engine::MeshRenderer>();
    auto tex = engine::Texture2D::Create(16, 16);
    std::vector<Color> white(16 * 16, Color::white());
    tex->SetPixels(white);
    tex->Apply();
    MaterialPtr m = engine::Material::Create("Sprites/Default");
    m->SetMainTexture(tex);
    r->SetSharedMaterial(m);
    auto* plane = o->AddComponent<TexturePlane>();
    plane->orthoCameraHeight = 14.4f;  // 16 pixels: 0.6 units
    plane->color = Color(color.r, color.g, color.b, 0.0f);
    return plane;
}

BusStopCamera* StopCamera(PatchBuilder& b, const Vector3& position, const Vector3& lookAt) {
    Transform* camNode = b.Node("StopCamera", position);
    camNode->LookAt(b.root()->TransformPoint(lookAt));
    auto* camera = camNode->gameObject()->AddComponent<engine::Camera>();
    camera->fieldOfView = 55;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kSkyColor;
    camera->SetEnabled(false);
    // The stop view is the only one on while the bus waits at the crossing.
    camNode->gameObject()->AddComponent<engine::AudioListener>()->SetEnabled(false);
    auto* cam = camNode->gameObject()->AddComponent<BusStopCamera>();
    // The child is to watch the crossing, not only the bus.
    cam->lookAtBus = false;
    return cam;
}

// A situation on the approach of an arm: yaw turns the south arm's layout (the bus
// driving in from -Z towards the centre) about the tile's centre. Its volume starts
// 5 units inside the tile and runs to just past the stop point.
StopSituation* Approach(PatchBuilder& b, const std::string& name, float yaw, float stopZ, Type type,
                        BusStopCamera* camera) {
    const float nearZ = -kHalfTile + 5.0f, farZ = stopZ + 1.5f;
    Transform* t = b.Node(name, Turned(yaw, Vector3(0, 0, (nearZ + farZ) * 0.5f)));
    t->SetLocalRotation(engine::Quat::Euler(0, yaw, 0));
    t->gameObject()->SetLayer(kTriggerLayer);
    auto* volume = t->gameObject()->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetCenter({0, 2.5f, 0});
    volume->SetSize({kRoadWidth + 2.0f, 6.0f, farZ - nearZ});
    auto* s = t->gameObject()->AddComponent<StopSituation>();
    s->situationType = type;
    const float mid = (nearZ + farZ) * 0.5f;
    // The drive-in line starts (inside the tile) just behind the bus's origin as its front
    // touches the volume, so that the pull-in never moves the bus forward in one frame.
    s->driveInPoint = b.Node("DriveInPoint", {0, 0, -kHalfTile + 0.5f - mid}, t);
    s->stopPoint = b.Node("StopPoint", {0, 0, stopZ - mid}, t);
    s->dontWaitForStop = true;
    s->keepCameraOn = true;
    if (camera)
        s->cameras.emplace_back(camera);
    return s;
}

engine::AnimationClipPtr SwingClip(const std::string& name, const std::string& path, const std::string& property,
                                   float rest, float swung, float half, const char* midEvent, const char* endEvent) {
    auto clip = engine::AnimationClip::Create(name);
    clip->SetCurve(path, property,
                   engine::AnimationCurve::Linear({{0.0f, rest}, {half, swung}, {2 * half, rest}}));
    clip->AddEvent(half, midEvent);
    clip->AddEvent(2 * half, endEvent);
    clip->wrapMode = engine::WrapMode::Once;
    return clip;
}

engine::Animation* Animate(GameObject* g, const engine::AnimationClipPtr& clip) {
    auto* anim = g->AddComponent<engine::Animation>();
    anim->SetClip(clip);
    anim->playAutomatically = false;
    return anim;
}

// ---- car crossing

TrafficLight* Light(PatchBuilder& b, float yaw) {
    const Materials& m = b.materials();
    // At the right of the approach, before the junction, facing the driver.
    const Vector3 base = Turned(yaw, Vector3(kHalfRoad + 1.2f, 0, -kHalfRoad - 2.0f));
    GameObject* pole = b.Box("LightPole", m.trunk, base + Vector3(0, 1.75f, 0), {0.25f, 3.5f, 0.25f}, yaw);
    (void)pole;
    GameObject* housing = b.Box("LightHousing", m.dark, base + Vector3(0, 4.0f, 0), {0.9f, 2.2f, 0.5f}, yaw);
    Transform* t = b.Node("TrafficLight", base);
    t->SetLocalRotation(engine::Quat::Euler(0, yaw, 0));
    (void)housing;
    auto* light = t->gameObject()->AddComponent<TrafficLight>();
    auto bulb = [&](const char* name, TrafficLight::LightColor c, float y, const Color& col) {
        TexturePlane* p = Lamp(name, t, Vector3(0, y, -0.27f), col, 0.0f);
        auto* bl = p->gameObject()->AddComponent<TrafficLightBulb>();
        bl->color = c;
        return bl;
    };
    light->red = bulb("Red", TrafficLight::LightColor::Red, 4.7f, Color(1, 0.1f, 0.1f));
    light->orange = bulb("Orange", TrafficLight::LightColor::Orange, 4.0f, Color(1, 0.6f, 0.05f));
    light->green = bulb("Green", TrafficLight::LightColor::Green, 3.3f, Color(0.15f, 1, 0.2f));
    return light;
}

Patch* CarCrossingPatch(const Materials& m) {
    PatchBuilder b("CarCrossing01", m);
    b.TileGround();
    b.Road(kSouth, {0, 0, -kHalfRoad});
    b.Road({0, 0, -kHalfRoad}, {0, 0, kHalfRoad}, false, false, false);
    b.Road({0, 0, kHalfRoad}, kNorth);
    b.Road({kHalfRoad, 0, 0}, kEast);
    b.Road({-kHalfRoad, 0, 0}, kWest);
    // Stop lines where the cars wait.
    for (float yaw : {0.0f, 90.0f, 180.0f, -90.0f})
        b.Box("StopLine", m.line, Turned(yaw, Vector3(0, 0.03f, -kHalfRoad - 1.0f)), {kRoadWidth, 0.02f, 0.4f}, yaw);
    b.Tree({-13, 0, 13});
    b.Tree({13, 0, -13});

    GameObject* owner = GameObject::Create("CarCrossing");
    owner->transform()->SetParent(b.root(), false);
    auto* crossing = owner->AddComponent<CarCrossing>();
    crossing->patch = b.patch();
    crossing->dingSound = SoundChild(owner->transform(), "DingSound", "sounds/ding", false);
    // Arms in the order South, West, North, East (each yaw turns the south layout).
    const float arms[] = {0.0f, 90.0f, 180.0f, -90.0f};
    const char* names[] = {"ArmSouth", "ArmWest", "ArmNorth", "ArmEast"};
    for (int i = 0; i < 4; ++i) {
        const float yaw = arms[i];
        BusStopCamera* cam = StopCamera(b, Turned(yaw, Vector3(-9, 9, -22)), Vector3(0, 0, 0));
        crossing->stopSituations.emplace_back(
            Approach(b, names[i], yaw, -kHalfRoad - 1.5f - kBusFront, Type::CarCrossing, cam));
        crossing->trafficLights.emplace_back(Light(b, yaw));
    }
    b.Entry(kSouth, kYawSouth);
    b.Entry(kEast, kYawEast);
    b.Entry(kNorth, kYawNorth);
    b.Entry(kWest, kYawWest);
    return b.patch();
}

// ---- railway crossing

TrainGate* Gate(PatchBuilder& b, const std::string& name, float side, float yaw) {
    const Materials& m = b.materials();
    // A post beside the road at its side (+1 right, -1 left) of the approach, the beam
    // swinging down across the road; the lamps face the approaching bus.
    const Vector3 post = Turned(yaw, Vector3(side * (kHalfRoad + 1.0f), 0, -3.5f));
    b.Box("GatePost", m.wall, post + Vector3(0, 0.75f, 0), {0.35f, 1.5f, 0.35f}, yaw);
    Transform* g = b.Node(name, post + Vector3(0, 1.3f, 0));
    g->SetLocalRotation(engine::Quat::Euler(0, yaw, 0));
    Transform* pivot = b.Node("Beam", {0, 0, 0}, g);
    // The beam lies along -side X (across the road); it swings about Z, up at 80 degrees.
    GameObject* beam = b.Box("BeamBar", m.gate, {-side * 4.2f, 0, 0}, {8.0f, 0.25f, 0.15f}, 0.0f, pivot);
    (void)beam;
    for (float s : {-2.8f, -0.6f})  // red stripes
        b.Box("BeamStripe", m.red, {-side * (-s + 1.5f), 0, -0.09f}, {0.8f, 0.27f, 0.02f}, 0.0f, pivot);
    b.Box("LampBoard", m.dark, {0, 0.9f, 0}, {1.5f, 0.6f, 0.1f}, 0.0f, g);
    auto* gate = g->gameObject()->AddComponent<TrainGate>();
    gate->lightLeft = Lamp("LampLeft", g, {-0.4f, 0.9f, -0.07f}, Color(1, 0.1f, 0.05f), 0.0f);
    gate->lightRight = Lamp("LampRight", g, {0.4f, 0.9f, -0.07f}, Color(1, 0.1f, 0.05f), 0.0f);
    const float up = side * -80.0f;
    Animate(g->gameObject(),
            SwingClip(name + "Clip", "Beam", "localEulerAngles.z", up, 0.0f, kGateHalf, "OnLowered", "OnRaised"));
    // Posed up at once, before the gate's start holds the clip at its beginning.
    pivot->SetLocalRotation(engine::Quat::Euler(0, 0, up));
    return gate;
}

Patch* TrainCrossingPatch(const Materials& m) {
    PatchBuilder b("TrainCrossing01", m);
    b.TileGround();
    b.Road(kSouth, {0, 0, -2.0f});
    b.Road({0, 0, -2.0f}, {0, 0, 2.0f}, false, false, false);
    b.Road({0, 0, 2.0f}, kNorth);
    // The track across the tile: sleepers and two rails.
    for (float x = -kHalfTile + 0.5f; x < kHalfTile; x += 1.2f)
        b.Box("Sleeper", m.trunk, {x, 0.04f, 0}, {0.4f, 0.06f, 2.4f});
    for (float z : {-0.7f, 0.7f})
        b.Box("Rail", m.rail, {0, 0.1f, z}, {2 * kHalfTile, 0.1f, 0.12f});
    b.Tree({-12, 0, -12});
    b.Tree({12, 0, 12});

    GameObject* owner = GameObject::Create("TrainCrossing");
    owner->transform()->SetParent(b.root(), false);
    SoundChild(owner->transform(), "DingSoundContainer", "sounds/bell", true);
    SoundChild(owner->transform(), "HornSoundContainer", "sounds/horn", false);

    // The train: engine and two wagons, running along the track from west to east.
    GameObject* train = GameObject::Create("animatedtrain");
    train->transform()->SetParent(owner->transform(), false);
    GameObject* body = GameObject::Create("TrainBody");
    body->transform()->SetParent(train->transform(), false);
    const MaterialPtr cars[] = {m.red, m.shelter, m.bump};
    for (int i = 0; i < 3; ++i) {
        const float x = -i * 7.5f;
        b.Box(i == 0 ? "Locomotive" : "Wagon", cars[i], {x, 1.7f, 0}, {7.0f, 2.8f, 2.6f}, 0.0f, body->transform());
        b.Box("TrainRoof", m.roof, {x, 3.25f, 0}, {7.2f, 0.3f, 2.8f}, 0.0f, body->transform());
    }
    b.Box("Chimney", m.dark, {2.0f, 3.8f, 0}, {0.7f, 1.2f, 0.7f}, 0.0f, body->transform());
    SoundChild(train->transform(), "TrainSoundContainer", "sounds/engine", true);
    auto trainClip = engine::AnimationClip::Create("TrainPass");
    trainClip->SetCurve("TrainBody", "localPosition.x", engine::AnimationCurve::Linear({{0.0f, -45.0f}, {8.0f, 70.0f}}));
    trainClip->wrapMode = engine::WrapMode::ClampForever;
    Animate(train, trainClip);
    body->transform()->SetLocalPosition({-45.0f, 0, 0});

    auto* crossing = owner->AddComponent<TrainCrossing>();
    crossing->patch = b.patch();
    crossing->train = train;
    crossing->gateA = Gate(b, "GateA", 1.0f, 0.0f);
    crossing->gateB = Gate(b, "GateB", 1.0f, 180.0f);
    for (float yaw : {0.0f, 180.0f}) {
        BusStopCamera* cam = StopCamera(b, Turned(yaw, Vector3(12, 6, -18)), Vector3(0, 1.5f, 0));
        crossing->stopSituations.emplace_back(Approach(b, yaw == 0.0f ? "ApproachSouth" : "ApproachNorth", yaw,
                                                       -5.5f - kBusFront, Type::TrainCrossing, cam));
    }
    b.Entry(kSouth, kYawSouth);
    b.Entry(kNorth, kYawNorth);
    return b.patch();
}

// ---- drawbridge

DrawBridge* Leaf(PatchBuilder& b, const std::string& name, float hingeZ, float dir) {
    const Materials& m = b.materials();
    // Hinged at the bank (hingeZ), the leaf reaches dir * 5 towards the canal's middle.
    Transform* hinge = b.Node(name, {0, 0, hingeZ});
    GameObject* deck = b.Box("Deck", m.road, {0, -0.15f, dir * 2.5f}, {kRoadWidth + 1.0f, 0.34f, 5.0f}, 0.0f, hinge);
    deck->AddComponent<engine::BoxCollider>();
    for (float x : {-1.0f, 1.0f})
        b.Box("Rail", m.gate, {x * (kRoadWidth * 0.5f + 0.4f), 0.5f, dir * 2.5f}, {0.15f, 1.0f, 5.0f}, 0.0f, hinge);
    auto* leaf = hinge->gameObject()->AddComponent<DrawBridge>();
    // Up means the far end lifts: about -X for a leaf reaching +Z, +X for one reaching -Z.
    Animate(hinge->gameObject(), SwingClip(name + "Clip", "", "localEulerAngles.x", 0.0f, -dir * 72.0f, kLeafHalf,
                                           "BridgeUp", "BridgeDown"));
    return leaf;
}

Patch* BoatCrossingPatch(const Materials& m) {
    PatchBuilder b("BoatCrossing01", m);
    const float bank = 5.0f;
    b.Ground({0, 0, -(kHalfTile + bank) * 0.5f}, {2 * kHalfTile, 0, kHalfTile - bank});
    b.Ground({0, 0, (kHalfTile + bank) * 0.5f}, {2 * kHalfTile, 0, kHalfTile - bank});
    b.Box("Water", m.water, {0, -0.06f, 0}, {2 * kHalfTile, 0.04f, 2 * bank});
    for (float z : {-bank, bank})
        b.Box("Quay", m.wall, {0, -0.05f, z}, {2 * kHalfTile, 0.12f, 0.3f});
    b.Road(kSouth, {0, 0, -bank});
    b.Road({0, 0, bank}, kNorth);

    GameObject* owner = GameObject::Create("BoatCrossing");
    owner->transform()->SetParent(b.root(), false);
    SoundChild(owner->transform(), "boatPassingSound", "sounds/engine", false);
    SoundChild(owner->transform(), "boatHornSound", "sounds/horn", false);
    SoundChild(owner->transform(), "bridgeOpenSound", "sounds/door", false);
    SoundChild(owner->transform(), "bridgeCloseSound", "sounds/door", false);

    // The boat sails along the canal from west to east.
    GameObject* boat = GameObject::Create("Boat");
    boat->transform()->SetParent(owner->transform(), false);
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->SetParent(boat->transform(), false);
    b.Box("HullBody", m.red, {0, 0.3f, 0}, {6.0f, 1.0f, 2.4f}, 0.0f, hull->transform());
    b.Box("Cabin", m.line, {-0.8f, 1.3f, 0}, {2.4f, 1.0f, 1.8f}, 0.0f, hull->transform());
    b.Box("Mast", m.trunk, {1.2f, 3.0f, 0}, {0.2f, 4.5f, 0.2f}, 0.0f, hull->transform());
    b.Box("Flag", m.bump, {1.8f, 4.8f, 0}, {1.0f, 0.6f, 0.05f}, 0.0f, hull->transform());
    GameObject* wake = GameObject::Create("Wake");
    wake->transform()->SetParent(hull->transform(), false);
    wake->transform()->SetLocalPosition({-3.2f, 0.1f, 0});
    auto* ps = wake->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startColor = Color(0.95f, 0.97f, 1.0f, 0.9f);
    ps->emissionRate = 30;
    ps->startLifetime = engine::MinMaxFloat(1.5f);
    ps->startSpeed = engine::MinMaxFloat(1.0f);
    ps->startSize = engine::MinMaxFloat(0.5f);
    auto* pr = wake->AddComponent<engine::ParticleSystemRenderer>();
    auto pm = engine::Material::Create("Particles/Alpha Blended");
    pm->SetColor(Color(1, 1, 1, 0.8f));
    pr->SetSharedMaterial(pm);
    auto boatClip = engine::AnimationClip::Create("BoatPass");
    boatClip->SetCurve("Hull", "localPosition.x", engine::AnimationCurve::Linear({{0.0f, -40.0f}, {9.0f, 40.0f}}));
    boatClip->wrapMode = engine::WrapMode::ClampForever;
    auto* boatAnim = Animate(boat, boatClip);
    hull->transform()->SetLocalPosition({-40.0f, 0, 0});

    auto* crossing = owner->AddComponent<BoatCrossing>();
    crossing->patch = b.patch();
    crossing->boatAnimation = boatAnim;
    crossing->boatParticleSystems.emplace_back(ps);
    crossing->bridgeA = Leaf(b, "BridgeA", -bank, 1.0f);
    crossing->bridgeB = Leaf(b, "BridgeB", bank, -1.0f);
    AddDrawbridgeScenery(b.root(), bank);
    for (float yaw : {0.0f, 180.0f}) {
        BusStopCamera* cam = StopCamera(b, Turned(yaw, Vector3(13, 7, -17)), Vector3(0, 1.0f, 0));
        crossing->stopSituations.emplace_back(Approach(b, yaw == 0.0f ? "ApproachSouth" : "ApproachNorth", yaw,
                                                       -bank - 2.5f - kBusFront, Type::BoatCrossing, cam));
    }
    b.Entry(kSouth, kYawSouth);
    b.Entry(kNorth, kYawNorth);
    return b.patch();
}

// ---- zebra crossing

Patch* ZebraCrossingPatch(const Materials& m) {
    PatchBuilder b("ZebraCrossing01", m);
    b.TileGround();
    b.Road(kSouth, {0, 0, -2.0f});
    b.Road({0, 0, -2.0f}, {0, 0, 2.0f}, true, true, false);
    b.Road({0, 0, 2.0f}, kNorth);
    for (float x = -3.25f; x <= 3.3f; x += 1.3f)
        b.Box("ZebraStripe", m.line, {x, 0.03f, 0}, {0.7f, 0.02f, 3.2f});
    b.SpotLeft(-12, Size::Small);
    b.SpotRight(12, Size::Small);

    GameObject* owner = GameObject::Create("ZebraCrossing");
    owner->transform()->SetParent(b.root(), false);
    const int zebraLayer = engine::LayerMask::NameToLayer("zebra");
    if (zebraLayer >= 0)
        owner->SetLayer(zebraLayer);
    // The walking surface the animals cast down onto; flattened onto the road at start.
    auto* surface = owner->AddComponent<engine::BoxCollider>();
    surface->SetSize({kRoadWidth + 4.0f, 1.0f, 3.2f});
    auto* crossing = owner->AddComponent<ZebraCrossing>();
    crossing->patch = b.patch();
    crossing->ground = b.Node("ZebraGround", {0, 0.04f, 0}, owner->transform());
    // Two places at each kerb; each animal walks straight over to the other kerb.
    for (float side : {-1.0f, 1.0f})
        for (float z : {-0.7f, 0.7f}) {
            Transform* spot = b.Node("ZebraAnimalSpot", {side * (kHalfRoad + 1.2f), 0, z}, owner->transform());
            spot->SetLocalRotation(engine::Quat::Euler(0, side > 0 ? -90.0f : 90.0f, 0));
            Transform* target = b.Node("TargetSpot", {-side * (kHalfRoad + 1.2f), 0, z}, owner->transform());
            target->SetLocalRotation(engine::Quat::Euler(0, side > 0 ? 90.0f : -90.0f, 0));
            auto* place = spot->gameObject()->AddComponent<ZebraAnimalSpot>();
            place->targetSpot = target;
            place->zebraCrossing = crossing;
        }
    for (float yaw : {0.0f, 180.0f}) {
        BusStopCamera* cam = StopCamera(b, Turned(yaw, Vector3(10, 5, -13)), Vector3(0, 0.5f, 0));
        crossing->stopSituations.emplace_back(Approach(b, yaw == 0.0f ? "ApproachSouth" : "ApproachNorth", yaw,
                                                       -3.5f - kBusFront, Type::ZebraCrossing, cam));
    }
    b.Entry(kSouth, kYawSouth);
    b.Entry(kNorth, kYawNorth);
    return b.patch();
}

}  // namespace

std::vector<Patch*> CreateCrossingPatches(const Materials& m) {
    return {CarCrossingPatch(m), TrainCrossingPatch(m), BoatCrossingPatch(m), ZebraCrossingPatch(m)};
}

void ApplyTestPatchDraws() {
    Patch::testDrawQueue.clear();
    const char* v = std::getenv(kTestPatchDrawsVariable);
    if (!v || !*v)
        return;
    std::stringstream in(v);
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty())
            Patch::testDrawQueue.push_back(name);
    engine::Debug::Log(std::string("Road: test draws ") + v);
}

}  // namespace content
