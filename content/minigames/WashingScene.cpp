/*
 * Builds the washing scene and registers the junk and foam templates that it refers to by name.
 * Build lays four stations along the x axis and makes a step node for each, with a manager, a
 * camera and the things to handle there; the bus hangs on the root instead, so it belongs to no
 * single step. The step builders return their managers, and Build gives these to Minigame4Main in
 * the order of play. Managers and sponge hold only template names, so AddToBuild registers the
 * templates before it adds the scene.
 */
#include "content/minigames/WashingScene.h"

#include <string>
#include <vector>

#include "content/minigames/MinigameKit.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "minigames/washing/Brush.h"
#include "minigames/washing/BrushController.h"
#include "minigames/washing/BrushesManager.h"
#include "minigames/washing/BubbleManager.h"
#include "minigames/washing/Bubbles.h"
#include "minigames/washing/DirtyBus.h"
#include "minigames/washing/Junk.h"
#include "minigames/washing/JunksManager.h"
#include "minigames/washing/Minigame4Main.h"
#include "minigames/washing/ObjectThrower.h"
#include "minigames/washing/Splasher.h"
#include "minigames/washing/SplashersManager.h"
#include "minigames/washing/Spounge.h"
#include "minigames/washing/Trashbin.h"
#include "toolkit/audio/AudioPool.h"
#include "toolkit/drag/Drag.h"
#include "toolkit/drag/PhysDrag.h"
#include "toolkit/input/InputDetectorBehaviour.h"

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace content {

using namespace content::minigames;

namespace {

// The stations, in the order of play, each further ahead of the bus (it faces -x); the
// bus starts, and brushes, at the last one.
const Vector3 kJunkStation(-16, 0, 0);
const Vector3 kFoamStation(-32, 0, 0);
const Vector3 kRinseStation(-48, 0, 0);
const Vector3 kBrushStation(0, 0, 0);
const Color kSky(0.62f, 0.82f, 0.98f);

// RegisterTemplates pairs these names with shapes by index and the junk manager gets the whole
// list, so a new entry needs a builder there too.
const char* const kJunkTemplates[] = {"WashingJunkBottle", "WashingJunkCan", "WashingJunkBox"};

// The collider is given in local units and the node's scale applies to it. A cylinder scaled by
// 0.45 is 2 * 0.45 = 0.9 high, so a box of height 1 would cover only its middle half.
GameObject* BuildJunk(engine::PrimitiveType type, const Color& color, const Vector3& size) {
    GameObject* o = engine::CreatePrimitive(type, color, "Junk");
    o->transform()->SetLocalScale(size);
    // The cylinder mesh is 2 high.
    AddBoxCollider(o, Vector3(0), Vector3(1, type == engine::PrimitiveType::Cylinder ? 2.0f : 1.0f, 1), false);
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->SetMass(1);
    o->AddComponent<InputDetectorBehaviour>();
    auto* drag = o->AddComponent<PhysDrag>();
    // A horizontal plane 8 below the junk camera: a little above the floor.
    drag->relativePlaneRotationToCamera = Vector3(90, 0, 0);
    // The junk camera is at height 9, so junk is dragged at y = 1, within the 0 to 2 height of the
    // box around the bin.
    drag->distanceFromCamera = 8;
    auto* thrower = o->AddComponent<ObjectThrower>();
    thrower->speed = 7;
    thrower->peak = 1.5f;
    o->AddComponent<Junk>();
    SoundChild("JunkSound", o->transform(), "click");
    return o;
}

// The scale set here has to match the last keys of the appear clip and the first keys of the
// disappear clip, 0.55 by 0.5, or the patch would jump in size. z has no curve and stays at 0.12,
// so the patch spreads out flat.
GameObject* BuildFoamPatch() {
    GameObject* o = engine::CreatePrimitive(engine::PrimitiveType::Sphere, Color(1, 1, 1), "Bubbles");
    o->transform()->SetLocalScale(Vector3(0.55f, 0.5f, 0.12f));
    auto* animation = o->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    auto appear = AnimationClip::Create(Bubbles::kAppear);
    appear->SetLength(0.3f);
    appear->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 0, 0.3f, 0.55f));
    appear->SetCurve("", "localScale.y", AnimationCurve::Linear(0, 0, 0.3f, 0.5f));
    appear->AddEvent(0.3f, "OnAppearComplete");
    auto disappear = AnimationClip::Create(Bubbles::kDisappear);
    disappear->SetLength(0.25f);
    disappear->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 0.55f, 0.25f, 0));
    disappear->SetCurve("", "localScale.y", AnimationCurve::Linear(0, 0.5f, 0.25f, 0));
    disappear->AddEvent(0.25f, "OnDisappearComplete");
    animation->AddClip(appear);
    animation->AddClip(disappear);
    GameObject* puff = Node("Puff", o->transform(), Vector3(0, 0, -0.5f));
    puff->transform()->SetEulerAngles(Vector3(-90, 0, 0));
    Particles(puff, Color(0.95f, 0.97f, 1, 0.9f), 0, false, 0.18f, 0.6f);
    o->AddComponent<Bubbles>();
    return o;
}

// Turns an offset from a station into a world position. Nodes made under a step take the plain
// offset instead, because the step already stands at its station; adding the station again would
// put them that much too far along.
Vector3 Station(const Vector3& s, float x, float y, float z) { return s + Vector3(x, y, z); }

JunksManager* BuildJunkStep(Transform* root) {
    GameObject* step = Node("JunkStep", root, kJunkStation);
    auto* manager = step->AddComponent<JunksManager>();
    manager->camera = SceneCamera("JunkCamera", step->transform(), Station(kJunkStation, 0, 9, -8.5f),
                                  Station(kJunkStation, 0.5f, 0, -2.5f), kSky, true);
    for (const char* t : kJunkTemplates) manager->junkTemplates.push_back(t);
    // Nearest to the bin first, so that later throws pass over emptied places.
    const float xs[] = {1.0f, -0.6f, -2.2f, -3.8f};
    for (int i = 0; i < 4; ++i) {
        GameObject* p = Node("JunkPlace" + std::to_string(i), step->transform(), Vector3(xs[i], 0.4f, -2.5f));
        manager->placeholders.emplace_back(p->transform());
    }
    Sound(step, "pop");

    GameObject* bin = Node("Trashbin", step->transform(), Vector3(5.5f, 0, -2.5f));
    // The box that catches junk is wider and higher than the visible bin, 2.6 against 1.8 and 2.0
    // against 1.4, so junk that only comes close to a wall already touches it.
    AddBoxCollider(bin, Vector3(0, 1.0f, 0), Vector3(2.6f, 2.0f, 2.6f), true);
    const Color green(0.2f, 0.6f, 0.3f);
    Box("BinBottom", green, bin->transform(), Vector3(0, 0.05f, 0), Vector3(1.8f, 0.1f, 1.8f));
    Box("BinWallL", green, bin->transform(), Vector3(-0.9f, 0.7f, 0), Vector3(0.12f, 1.4f, 1.8f));
    Box("BinWallR", green, bin->transform(), Vector3(0.9f, 0.7f, 0), Vector3(0.12f, 1.4f, 1.8f));
    Box("BinWallF", Color(0.25f, 0.7f, 0.35f), bin->transform(), Vector3(0, 0.7f, -0.9f), Vector3(1.8f, 1.4f, 0.12f));
    Box("BinWallB", green, bin->transform(), Vector3(0, 0.7f, 0.9f), Vector3(1.8f, 1.4f, 0.12f));
    GameObject* puff = Node("BinPuff", bin->transform(), Vector3(0, 1.2f, 0));
    puff->transform()->SetEulerAngles(Vector3(-90, 0, 0));
    Particles(puff, Color(0.8f, 0.8f, 0.8f, 0.8f), 0, false, 0.35f, 3);
    Sound(bin, "pop");
    bin->AddComponent<Trashbin>();
    return manager;
}

BubbleManager* BuildFoamStep(Transform* root) {
    GameObject* step = Node("FoamStep", root, kFoamStation);
    auto* manager = step->AddComponent<BubbleManager>();
    manager->camera = SceneCamera("FoamCamera", step->transform(), Station(kFoamStation, 0, 2.5f, -10),
                                  Station(kFoamStation, 0, 1.4f, 0), kSky, false);
    Sound(step, "swipe");
    auto* pool = Node("FoamSounds", step->transform(), Vector3(0))->AddComponent<AudioPool>();
    (void)pool;

    // The sponge stands beside the bus, in front of it (the step's parent holds it).
    GameObject* sponge =
        Box("Spounge", Color(1, 0.85f, 0.15f), root, Station(kFoamStation, -3.3f, 0.5f, -3.4f), Vector3(1.0f, 0.6f, 0.35f));
    AddBoxCollider(sponge);
    sponge->AddComponent<InputDetectorBehaviour>();
    sponge->AddComponent<Drag>();
    Sound(sponge, "swipe");
    Particles(sponge, Color(1, 1, 1, 0.8f), 6, false, 0.15f, 0.5f);
    auto* spounge = sponge->AddComponent<Spounge>();
    spounge->bubblesTemplate = WashingScene::kFoamTemplate;
    // The contact box: a patch inside it blocks a new one.
    GameObject* detector = Node("SpoungeDetector", root, Station(kFoamStation, 0, -20, 0));
    detector->SetLayer(2);  // Ignore Raycast
    spounge->detector = AddBoxCollider(detector, Vector3(0), Vector3(0.5f, 0.5f, 0.6f), true);
    return manager;
}

// Takes world coordinates for the jet and for two opposite corners of its zone. The zone is made
// without a parent at the middle of the corners and attached with its world pose kept, after the
// jet has been tilted; attached earlier, it would tilt along. For the left jet the corners give,
// measured from the station, a centre of (-2.05, 1.5, -0.6) and a size of (4.7, 3.4, 4.0).
Splasher* BuildJet(const std::string& name, Transform* step, const Vector3& position, const Vector3& zoneMin,
                   const Vector3& zoneMax) {
    // y and z have the same scale, so the later tilt about x does not skew the zone that hangs on
    // this node.
    GameObject* jet = Box(name, Color(0.15f, 0.4f, 0.9f), step, Vector3(0), Vector3(1.4f, 0.8f, 0.8f));
    jet->transform()->SetPosition(position);
    AddBoxCollider(jet);
    jet->AddComponent<InputDetectorBehaviour>();
    engine::ParticleSystem* spray = Particles(jet, Color(0.6f, 0.85f, 1, 0.85f), 45, false, 0.22f, 7);
    spray->loop = true;
    spray->shapeAngle = 12;
    spray->startRotation = engine::MinMaxFloat(30);
    Box("Nozzle", Color(0.1f, 0.25f, 0.6f), jet->transform(), Vector3(0, -0.6f, -0.05f), Vector3(0.3f, 0.5f, 0.3f));
    Sound(Node("JetSound", jet->transform(), Vector3(0)), "noise", true, true);
    // The jet sprays down onto the bus's side; its zone is a world-aligned box.
    jet->transform()->SetEulerAngles(Vector3(70, 0, 0));
    GameObject* zone = GameObject::Create(name + "Zone");
    zone->transform()->SetPosition((zoneMin + zoneMax) * 0.5f);
    AddBoxCollider(zone, Vector3(0), zoneMax - zoneMin, true);
    zone->transform()->SetParent(jet->transform(), true);
    return jet->AddComponent<Splasher>();
}

SplashersManager* BuildRinseStep(Transform* root) {
    GameObject* step = Node("RinseStep", root, kRinseStation);
    auto* manager = step->AddComponent<SplashersManager>();
    manager->camera = SceneCamera("RinseCamera", step->transform(), Station(kRinseStation, 0, 2.5f, -10),
                                  Station(kRinseStation, 0, 1.6f, 0), kSky, false);
    // Together the zones hold the whole side of the bus that the sponge can reach.
    BuildJet("SplasherLeft", step->transform(), Station(kRinseStation, -2.2f, 4.4f, -2.6f),
             Station(kRinseStation, -4.4f, -0.2f, -2.6f), Station(kRinseStation, 0.3f, 3.2f, 1.4f));
    // The zones overlap from x = -0.3 to 0.3, so a patch in the middle lies in at least one of
    // them. Together they reach from -4.4 to 4.4, a little past the ends of the bus's collider at
    // -4 and 4.
    BuildJet("SplasherRight", step->transform(), Station(kRinseStation, 2.2f, 4.4f, -2.6f),
             Station(kRinseStation, -0.3f, -0.2f, -2.6f), Station(kRinseStation, 4.4f, 3.2f, 1.4f));
    return manager;
}

// The handle holds the touch box, the input and the controller, while the cylinder under it holds
// the animation, the sound and the Brush component. Kept apart like this, the cylinder can turn
// without turning the touch box or the splash.
void BuildBrush(const std::string& name, Transform* step, const Vector3& localPosition) {
    GameObject* handle = Node(name, step, localPosition);
    // At 3.0 wide, the boxes of the brushes at x = -2.2 and 2.2 end at -0.7 and 0.7, so they do
    // not overlap and a touch meets only one brush.
    auto* collider = AddBoxCollider(handle, Vector3(0), Vector3(3.0f, 3.4f, 0.8f), false);
    collider->SetEnabled(false);
    handle->AddComponent<InputDetectorBehaviour>()->detectMove = true;
    Box("Post", Color(0.5f, 0.5f, 0.55f), handle->transform(), Vector3(0, 1.9f, 0), Vector3(0.2f, 0.4f, 0.2f));
    GameObject* brush = Cylinder("Brush", Color(0.2f, 0.45f, 0.95f), handle->transform(), Vector3(0),
                                 Vector3(1.4f, 1.6f, 1.4f));
    // Each strip runs through the axis and shows on both sides, so four strips at 0, 45, 90 and
    // 135 degrees make eight rows of bristles. Being 1.08 wide, they stick out past the cylinder's
    // width of 1.
    for (int i = 0; i < 4; ++i) {
        GameObject* strip = Box("Bristles", Color(0.95f, 0.35f, 0.6f), brush->transform(), Vector3(0),
                                Vector3(1.08f, 0.95f, 0.12f));
        strip->transform()->SetLocalEulerAngles(Vector3(0, 45.0f * static_cast<float>(i), 0));
    }
    auto* animation = brush->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    auto spinning = AnimationClip::Create(Brush::kSpinningClip);
    spinning->SetLength(0.5f);
    animation->AddClip(spinning);
    Sound(Node("BrushSound", brush->transform(), Vector3(0)), "noise", true, true);
    brush->AddComponent<Brush>();
    GameObject* splash = Node("Splash", handle->transform(), Vector3(0, 0.5f, 0.9f));
    Particles(splash, Color(1, 1, 1, 0.85f), 30, false, 0.2f, 2.5f);
    handle->AddComponent<BrushController>();
}

BrushesManager* BuildBrushStep(Transform* root) {
    GameObject* step = Node("BrushStep", root, kBrushStation);
    auto* manager = step->AddComponent<BrushesManager>();
    manager->camera = SceneCamera("BrushCamera", step->transform(), Station(kBrushStation, 0, 2.5f, -10),
                                  Station(kBrushStation, 0, 1.5f, 0), kSky, false);
    BuildBrush("BrushLeft", step->transform(), Vector3(-2.2f, 1.6f, -2.4f));
    BuildBrush("BrushRight", step->transform(), Vector3(2.2f, 1.6f, -2.4f));
    Confetti(step->transform(), Vector3(0, 0.2f, -3.5f), "Confetti");
    return manager;
}

}  // namespace

void WashingScene::RegisterTemplates() {
    engine::Templates::Register(kJunkTemplates[0], [] {
        return BuildJunk(engine::PrimitiveType::Cylinder, Color(0.3f, 0.75f, 0.4f), Vector3(0.45f, 0.45f, 0.45f));
    });
    engine::Templates::Register(kJunkTemplates[1], [] {
        return BuildJunk(engine::PrimitiveType::Cylinder, Color(0.85f, 0.2f, 0.2f), Vector3(0.6f, 0.3f, 0.6f));
    });
    engine::Templates::Register(kJunkTemplates[2], [] {
        return BuildJunk(engine::PrimitiveType::Cube, Color(0.6f, 0.4f, 0.2f), Vector3(0.8f, 0.6f, 0.8f));
    });
    engine::Templates::Register(kFoamTemplate, [] { return BuildFoamPatch(); });
}

void WashingScene::AddToBuild() {
    RegisterTemplates();
    engine::SceneManager::AddToBuild(kName, &WashingScene::Build);
}

void WashingScene::Build() {
    Ground("WashGround", Color(0.75f, 0.78f, 0.8f), nullptr, Vector3(-24, 0, 0), Vector3(84, 1, 24));
    GameObject* respawn = Node("respawn_zone", nullptr, Vector3(-24, -6, 0));
    // The box lies between y = -7 and -5 and reaches 18 past each end of the ground, which runs
    // from x = -66 to 18, so junk that falls over an edge still meets it.
    AddBoxCollider(respawn, Vector3(0), Vector3(120, 2, 80), true);
    // Station signs behind the bus: what each place is for.
    const Color signs[] = {Color(0.2f, 0.6f, 0.3f), Color(0.7f, 0.6f, 0.95f), Color(0.2f, 0.5f, 0.95f),
                           Color(0.9f, 0.35f, 0.6f)};
    const Vector3 stations[] = {kJunkStation, kFoamStation, kRinseStation, kBrushStation};
    for (int i = 0; i < 4; ++i)
        Box("StationWall" + std::to_string(i), signs[i], nullptr, Station(stations[i], 0, 3, 4.5f),
            Vector3(11, 6, 0.3f));

    GameObject* root = Node("Minigame4Main", nullptr, Vector3(0));
    root->AddComponent<engine::AudioListener>();
    SimpleBus bus = BuildSimpleBus("DirtyBus", root->transform(), kBrushStation, -90, 1);
    // The size is in the bus's own frame, where z is its length. After the turn by -90 degrees the
    // 8 lie along world x, from -4 to 4, and the side facing the cameras is at z = -1.25.
    AddBoxCollider(bus.root, Vector3(0, 1.5f, 0), Vector3(2.5f, 2.6f, 8), false);
    SoundChild("SoundContainer", bus.root->transform(), "engine");
    SoundChild("SoundClean", bus.root->transform(), "ding");
    GameObject* shine = Node("Shinny", bus.root->transform(), Vector3(0, 3.0f, 0));
    shine->transform()->SetEulerAngles(Vector3(-90, 0, 0));
    engine::ParticleSystem* sparkle = Particles(shine, Color(1, 1, 0.7f, 1), 30, false, 0.3f, 2.5f);
    sparkle->shapeAngle = 60;
    bus.root->AddComponent<DirtyBus>();

    // The order of this list is the order of play. A braced list evaluates its items from left to
    // right, so the steps are also created in that order.
    std::vector<StepStateDispatcher*> steps = {BuildJunkStep(root->transform()), BuildFoamStep(root->transform()),
                                               BuildRinseStep(root->transform()), BuildBrushStep(root->transform())};
    SoundChild("SoundApplaud", root->transform(), "applause");
    auto* game = root->AddComponent<Minigame4Main>();
    // The list is filled after the component is added, so it is still empty at the moment of
    // adding.
    for (StepStateDispatcher* s : steps) game->steps.emplace_back(s);
}

}  // namespace content
