/*
 * Builds the tyre scene in code: a ground and a wall, a bus with one squashed tyre, the hole and
 * its bandage, a pump parked to the side, a camera and a hand. One Animation on the SceneAnimation
 * node gets the named clips that move the bus parts and the pump by node path, while the hand has
 * a player and a clip of its own. Neither player starts by itself; the components on the nodes run
 * the scene. Node names and start values therefore have to agree between the clips and the code
 * that builds the nodes.
 */
#include "content/minigames/TyreScene.h"

#include <string>

#include "content/minigames/MinigameKit.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenery/TovikHand.h"
#include "minigames/tyre/Bandage.h"
#include "minigames/tyre/FlatTire.h"
#include "minigames/tyre/Minigame2Game.h"
#include "minigames/tyre/Pump.h"
#include "toolkit/drag/Drag.h"
#include "toolkit/input/InputDetectorBehaviour.h"

using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace content {

using namespace content::minigames;

namespace {

// The hole, the bandage and the depth of the hand are all placed from this point. The tyre's
// centre is at z = -1.3 and it reaches 0.3 to each side, so its face is at -1.6 and this point
// lies 0.15 in front of it.
const Vector3 kHole(-2.6f, 0.35f, -1.75f);  // on the flat tyre's face, world
const float kPumpAway = 6.0f;
const float kPumpAtTyre = -0.8f;

AnimationClipPtr NewClip(engine::Animation* a, const std::string& name, float length) {
    auto clip = AnimationClip::Create(name);
    clip->SetLength(length);
    a->AddClip(clip);
    return clip;
}

// Curve paths start from SceneAnimation, whose children are Bus and Pump. Build calls this before
// those nodes exist, so a path is only text here, and a renamed node would leave its curve without
// a target.
void BuildClips(engine::Animation* a) {
    auto paste = NewClip(a, "paste_bandage", 0.5f);
    paste->SetCurve("Bus/Bandage", "localScale.x", AnimationCurve::Smooth({{0, 0.7f}, {0.25f, 0.9f}, {0.5f, 0.7f}}));
    paste->SetCurve("Bus/Bandage", "localScale.z", AnimationCurve::Smooth({{0, 0.35f}, {0.25f, 0.45f}, {0.5f, 0.35f}}));
    auto rise = NewClip(a, FlatTire::kClip, 2.0f);
    // The tyre is rolled by 90 degrees, so its local x points up and this curve is its height. The
    // centre rises by half of the growth, which keeps the lowest point on the ground: 0.3 - 0.6 /
    // 2 and 0.5 - 1.0 / 2 are both 0.
    rise->SetCurve("Bus/FlatTire", "localScale.x", AnimationCurve::Linear(0, 0.6f, 2.0f, 1.0f));
    rise->SetCurve("Bus/FlatTire", "localPosition.y", AnimationCurve::Linear(0, 0.3f, 2.0f, 0.5f));
    auto come = NewClip(a, "come_to_tire", 1.5f);
    come->SetCurve("Pump", "localPosition.x", AnimationCurve::Smooth({{0, kPumpAway}, {1.5f, kPumpAtTyre}}));
    auto leave = NewClip(a, "pump_leave", 1.0f);
    leave->SetCurve("Pump", "localPosition.x", AnimationCurve::Smooth({{0, kPumpAtTyre}, {1.0f, kPumpAway}}));
    // The handle dips and returns in the same 0.6 seconds in which pump_inflate swells the hose.
    // Both end at the values BuildPump gives these nodes, so repeated presses start from the same
    // pose.
    auto up = NewClip(a, "pumpup", 0.6f);
    up->SetCurve("Pump/Handle", "localPosition.y", AnimationCurve::Smooth({{0, 2.1f}, {0.3f, 1.4f}, {0.6f, 2.1f}}));
    auto inflate = NewClip(a, "pump_inflate", 0.6f);
    inflate->SetCurve("Pump/Hose", "localScale.y", AnimationCurve::Smooth({{0, 0.12f}, {0.3f, 0.22f}, {0.6f, 0.12f}}));
}

void BuildHand(Transform* root) {
    GameObject* hand = Node("Hand", root, Vector3(-9, 1.6f, kHole.z));
    GameObject* sprite = Box("Sprite", Color(1, 0.8f, 0.65f), hand->transform(), Vector3(0), Vector3(1.1f, 0.5f, 0.3f));
    Box("Thumb", Color(1, 0.75f, 0.6f), sprite->transform(), Vector3(0.2f, 0.7f, 0), Vector3(0.25f, 0.8f, 0.8f));
    Box("Sleeve", Color(0.2f, 0.5f, 0.9f), hand->transform(), Vector3(-1.1f, 0, 0), Vector3(1.2f, 0.6f, 0.4f));
    Node("anchor", sprite->transform(), Vector3(0.3f, 0.9f, -0.5f));
    SoundChild("HandInSound", hand->transform(), "swipe");
    SoundChild("PickUpToolFromHand", hand->transform(), "pop");
    auto* animation = hand->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    // In, hold still (the event pauses the clip) until the bandage is taken, then out.
    auto clip = AnimationClip::Create("hand");
    clip->SetLength(1.6f);
    // The empty path moves the hand node itself. The event at 0.8 falls on the key where the hand
    // is furthest in, at x = -6.
    clip->SetCurve("", "localPosition.x", AnimationCurve::Smooth({{0, -9}, {0.8f, -6}, {1.6f, -10}}));
    clip->AddEvent(0.8f, "OnHandIn");
    animation->AddClip(clip);
    animation->SetClip(clip);
    hand->AddComponent<TovikHand>();
}

void BuildPump(Transform* parent) {
    GameObject* pump = Node("Pump", parent, Vector3(kPumpAway, 0, -2.6f));
    Cylinder("Body", Color(0.2f, 0.45f, 0.95f), pump->transform(), Vector3(0, 0.9f, 0), Vector3(0.8f, 0.9f, 0.8f));
    Box("Rod", Color(0.6f, 0.6f, 0.65f), pump->transform(), Vector3(0, 1.9f, 0), Vector3(0.1f, 0.6f, 0.1f));
    Box("Handle", Color(0.9f, 0.2f, 0.2f), pump->transform(), Vector3(0, 2.1f, 0), Vector3(1.3f, 0.2f, 0.2f));
    Box("Hose", Color(0.1f, 0.1f, 0.1f), pump->transform(), Vector3(-0.9f, 0.35f, 0.45f), Vector3(1.6f, 0.12f, 0.12f));
    SoundChild("PumpSound", pump->transform(), "bump");
    // The whole pump is the handle to press: a big target.
    AddBoxCollider(pump, Vector3(0, 1.2f, 0), Vector3(1.6f, 2.6f, 1.2f), false)->SetEnabled(false);
    pump->AddComponent<InputDetectorBehaviour>();
    pump->AddComponent<Pump>()->airByPush = 0.25f;
}

}  // namespace

void TyreScene::AddToBuild() {
    engine::SceneManager::AddToBuild(kName, &TyreScene::Build);
}

void TyreScene::Build() {
    Ground("TyreGround", Color(0.55f, 0.55f, 0.58f), nullptr, Vector3(0, 0, 0), Vector3(40, 1, 30));
    Box("Wall", Color(0.95f, 0.85f, 0.55f), nullptr, Vector3(0, 3, 5), Vector3(40, 6, 0.3f));

    GameObject* root = Node("Minigame2Game", nullptr, Vector3(0));
    root->AddComponent<engine::AudioListener>();
    GameObject* sceneAnimation = Node("SceneAnimation", root->transform(), Vector3(0));
    auto* animation = sceneAnimation->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    BuildClips(animation);

    SimpleBus bus = BuildSimpleBus("Bus", sceneAnimation->transform(), Vector3(0), -90, 0);
    // The flat tyre over the front wheel on the camera's side: squashed at first.
    GameObject* tyre = Cylinder("FlatTire", Color(0.12f, 0.12f, 0.12f), bus.root->transform(),
                                Vector3(-1.3f, 0.3f, 2.6f), Vector3(0.6f, 0.3f, 1.0f));
    tyre->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
    tyre->AddComponent<FlatTire>();
    // The hole is made without a parent because kHole is a world position, then hung on the bus
    // with its world pose kept. It is a child of the bus and not of the tyre, so the tyre's
    // changing scale does not stretch or shift it.
    GameObject* hole = Node("hole", nullptr, kHole);
    AddBoxCollider(hole, Vector3(0), Vector3(0.7f, 0.7f, 0.9f), true);
    Ball("HoleMark", Color(0.8f, 0.1f, 0.1f), hole->transform(), Vector3(0, 0, 0.05f), Vector3(0.25f, 0.25f, 0.05f));
    hole->transform()->SetParent(bus.root->transform(), true);

    // The bandage is built at its place over the hole (its anchor); the hand holds it first.
    GameObject* bandage = Box("Bandage", Color(1, 0.6f, 0.75f), nullptr, kHole + Vector3(0, 0, -0.05f),
                              Vector3(0.7f, 0.35f, 0.06f));
    // In the bandage's units the cross spans z from -0.85 to -0.35 and the front face is at -0.5,
    // so it sticks out towards the camera.
    Box("Cross", Color(1, 1, 1), bandage->transform(), Vector3(0, 0, -0.6f), Vector3(0.3f, 0.6f, 0.5f));
    bandage->transform()->SetParent(bus.root->transform(), true);
    auto* body = bandage->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    AddBoxCollider(bandage);
    bandage->AddComponent<InputDetectorBehaviour>();
    bandage->AddComponent<Drag>();
    GameObject* sparkle = Node("Sparkle", bandage->transform(), Vector3(0));
    sparkle->transform()->SetEulerAngles(Vector3(-90, 0, 0));
    Particles(sparkle, Color(1, 1, 0.6f), 0, false, 0.15f, 2.5f);
    bandage->AddComponent<Bandage>();

    BuildPump(sceneAnimation->transform());
    SceneCamera("Main Camera", root->transform(), Vector3(-3.4f, 1.8f, -7.8f), Vector3(-2.6f, 0.9f, -1.5f),
                Color(0.6f, 0.82f, 0.98f), true);
    BuildHand(root->transform());
    // Added once the bus, bandage, pump, camera and hand exist, so that they are already there
    // when it wakes.
    root->AddComponent<Minigame2Game>();
}

}  // namespace content
