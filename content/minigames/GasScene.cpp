/*
 * Builds the refuelling scene in code: backdrop, bus, pump with three buttons and a nozzle, gauge,
 * sounds and confetti. Apart from the camera, ground, grass and windmills, the objects hang under
 * one root at the origin, so its direct children can be placed in world coordinates. The bus,
 * pump, pipe and gauge get their scripts after their children are made, and the game script goes
 * onto the root last.
 */
#include "content/minigames/GasScene.h"

#include <string>

#include "content/minigames/MaterialStandIn.h"
#include "content/minigames/MinigameKit.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "minigames/refuelling/EmptyBus.h"
#include "minigames/refuelling/GasButton.h"
#include "minigames/refuelling/GasPump.h"
#include "minigames/refuelling/LevelBar.h"
#include "minigames/refuelling/Minigame5Game.h"
#include "minigames/refuelling/Pipe.h"
#include "minigames/refuelling/WindMill.h"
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

void ButtonOn(Transform* panel, const std::string& name, GasButton::ColorID id, const Color& dim, const Color& add,
              float x) {
    GameObject* o = Box(name, dim, panel, Vector3(x, 0, -0.15f), Vector3(0.9f, 0.9f, 0.25f));
    o->GetComponent<engine::MeshRenderer>()->material()->SetColor(GasButton::kColorProperty, Color(0, 0, 0, 1));
    // MaterialStandIn rewrites the material's colour every frame from cleanColor, whose default is
    // white. Without this the button would lose its dim colour.
    o->AddComponent<MaterialStandIn>()->cleanColor = dim;
    AddBoxCollider(o);
    o->AddComponent<InputDetectorBehaviour>()->detectMove = true;
    SoundChild("ButtonSound", o->transform(), "click");
    auto* button = o->AddComponent<GasButton>();
    button->colorID = id;
    button->brightColor = add;
}

// Slides the nozzle along x at an even pace from fromX to toX; equal ends simply hold it there. A
// looping clip also pulses its height, 0.5 to 0.6 and back, beginning and ending at the height the
// nozzle was built with, so the repeat shows no jump.
void Clip(engine::Animation* a, const std::string& name, float length, float fromX, float toX, bool loop = false) {
    auto clip = AnimationClip::Create(name);
    clip->SetLength(length);
    clip->SetCurve("Nozzle", "localPosition.x", AnimationCurve::Linear(0, fromX, length, toX));
    if (loop)
        clip->SetCurve("Nozzle", "localScale.y", AnimationCurve::Smooth({{0, 0.5f}, {length * 0.5f, 0.6f}, {length, 0.5f}}));
    a->AddClip(clip);
    if (loop)
        if (auto* s = a->GetState(name))
            s->SetWrapMode(engine::WrapMode::Loop);
}

void WindMillAt(const std::string& name, const Vector3& position, float speed) {
    GameObject* mast = Box(name + "Mast", Color(0.95f, 0.95f, 0.95f), nullptr, position + Vector3(0, 2.5f, 0),
                           Vector3(0.35f, 5, 0.35f));
    (void)mast;
    GameObject* hub = Node(name, nullptr, position + Vector3(0, 5.1f, -0.3f));
    for (int i = 0; i < 4; ++i) {
        GameObject* blade = Box("Blade", Color(0.9f, 0.4f, 0.3f), hub->transform(), Vector3(0), Vector3(0.35f, 2.6f, 0.08f));
        // Turn first, then move: the blade shifts along its own y axis, so the four spread out at
        // 0, 90, 180 and 270 degrees. 1.3 is half the length of 2.6, which puts each inner end on
        // the hub. In the other order all four would be centred above the hub.
        blade->transform()->SetLocalEulerAngles(Vector3(0, 0, 90.0f * static_cast<float>(i)));
        blade->transform()->Translate(Vector3(0, 1.3f, 0));
    }
    auto* mill = hub->AddComponent<WindMill>();
    mill->rotateSpeed = speed;
    mill->rotationAxis = RotationAxis::AlongZ;
}

}  // namespace

void GasScene::AddToBuild() {
    engine::SceneManager::AddToBuild(kName, &GasScene::Build);
}

void GasScene::Build() {
    SceneCamera("Main Camera", nullptr, Vector3(0.5f, 3.4f, -12.5f), Vector3(0.5f, 2.0f, 0),
                Color(0.6f, 0.82f, 0.98f), true);
    Ground("GasGround", Color(0.55f, 0.55f, 0.58f), nullptr, Vector3(0, 0, 0), Vector3(60, 1, 30));
    // Its top lies at y = 0.02, a little above the ground's top at 0, so the two surfaces don't
    // coincide.
    Box("Grass", Color(0.45f, 0.75f, 0.35f), nullptr, Vector3(0, 0.01f, 9), Vector3(60, 0.02f, 10));
    WindMillAt("WindMillLeft", Vector3(-9, 0, 9), 40);
    WindMillAt("WindMillRight", Vector3(-3, 0, 11), 25);

    GameObject* root = Node("Minigame5Game", nullptr, Vector3(0));
    root->AddComponent<engine::AudioListener>();
    Node("pump_point", root->transform(), Vector3(-1.2f, 0, 0));
    // The bus starts far to the left. A yaw of 90 would point it along +x; the extra 15 degrees
    // turn its face towards the camera.
    SimpleBus bus = BuildSimpleBus("EmptyBus", root->transform(), Vector3(-20, 0, 0), 105, 0);
    bus.root->AddComponent<EmptyBus>();

    // The pump: a tall box with the buttons on a panel in front and the hose on its side.
    GameObject* pumpObject = Node("GasPump", root->transform(), Vector3(4.2f, 0, 0));
    Box("PumpBody", Color(0.85f, 0.2f, 0.2f), pumpObject->transform(), Vector3(0, 1.9f, 0.3f), Vector3(1.8f, 3.8f, 1.2f));
    Box("PumpTop", Color(1, 1, 1), pumpObject->transform(), Vector3(0, 4.0f, 0.3f), Vector3(2.0f, 0.4f, 1.4f));
    GameObject* panel = Node("Buttons", pumpObject->transform(), Vector3(0, 2.5f, -0.3f));
    // Each dim colour plus its added colour stays within 1 per channel, so nothing is cut off:
    // this one reaches 0.55 + 0.45 = 1 in red and 0.1 + 0.3 = 0.4 in green.
    ButtonOn(panel->transform(), "GasRed", GasButton::ColorID::red, Color(0.55f, 0.1f, 0.1f), Color(0.45f, 0.3f, 0.3f), -0.55f);
    ButtonOn(panel->transform(), "GasYellow", GasButton::ColorID::yellow, Color(0.55f, 0.5f, 0.05f), Color(0.45f, 0.45f, 0.3f), 0.55f);
    ButtonOn(panel->transform(), "GasGreen", GasButton::ColorID::green, Color(0.1f, 0.45f, 0.15f), Color(0.3f, 0.5f, 0.3f), 0.0f);
    // Spread the three buttons: red left, green middle, yellow right, one row lower for green.
    panel->transform()->Find("GasGreen")->SetLocalPosition(Vector3(0, -1.05f, -0.15f));
    SoundChild("SoundPlug", pumpObject->transform(), "door");
    SoundChild("SoundUnplug", pumpObject->transform(), "signflip");

    GameObject* pipeObject = Node("Pipe", pumpObject->transform(), Vector3(-1.0f, 1.6f, 0));
    Box("Nozzle", Color(0.15f, 0.15f, 0.15f), pipeObject->transform(), Vector3(0, 0, 0), Vector3(0.9f, 0.5f, 0.35f));
    auto* hoseAnimation = pipeObject->AddComponent<engine::Animation>();
    hoseAnimation->playAutomatically = false;
    // The clips join end to end: pipe_in leaves the nozzle at -0.9, the next three keep it there,
    // and pipe_out brings it back to 0. Change that reach in all five together.
    Clip(hoseAnimation, "pipe_in", 1.0f, 0, -0.9f);
    Clip(hoseAnimation, "gasoline", 0.6f, -0.9f, -0.9f, true);
    Clip(hoseAnimation, "pipe_open", 0.3f, -0.9f, -0.9f);
    Clip(hoseAnimation, "pipe_close", 0.3f, -0.9f, -0.9f);
    Clip(hoseAnimation, "pipe_out", 1.0f, -0.9f, 0);
    pipeObject->AddComponent<Pipe>();
    pumpObject->AddComponent<GasPump>();

    // The gauge beside the pump: its fuel grows from the bottom.
    GameObject* barObject = Node("LevelBar", root->transform(), Vector3(6.6f, 2.6f, 0.2f));
    barObject->transform()->SetLocalScale(Vector3(0.9f, 4.0f, 0.3f));
    Box("Frame", Color(1, 1, 1), barObject->transform(), Vector3(0, 0, 0.3f), Vector3(1.3f, 1.08f, 0.5f));
    // An empty gauge: zero height at the lower end of the bar's -0.5 to 0.5 range. With the bar
    // scaled by 4 around y = 2.6, that end is at 2.6 - 0.5 * 4 = 0.6 in the world.
    GameObject* gas = Box("Gas", Color(1, 0.6f, 0.1f), barObject->transform(), Vector3(0, -0.5f, -0.6f), Vector3(0.9f, 0, 0.9f));
    (void)gas;
    // The odd proportions undo the bar's uneven scale: 0.5 * 0.9, 0.12 * 4 and 1.2 * 0.3 give 0.45
    // x 0.48 x 0.36, nearly round.
    GameObject* drop = Ball("3D_ani_gas_add", Color(1, 0.8f, 0.2f), barObject->transform(), Vector3(0, -0.5f, -1.2f),
                            Vector3(0.5f, 0.12f, 1.2f));
    GameObject* fizz = Node("Fizz", drop->transform(), Vector3(0));
    fizz->transform()->SetEulerAngles(Vector3(-90, 0, 0));
    Particles(fizz, Color(1, 0.9f, 0.5f, 0.8f), 12, true, 0.15f, 1.0f);
    Sound(barObject, "noise", true);
    auto* bar = barObject->AddComponent<LevelBar>();
    bar->timeToFill = 6;

    SoundChild("SoundApplaud", root->transform(), "applause");
    Confetti(root->transform(), Vector3(0, 0.2f, -3), "Confitti");
    root->AddComponent<Minigame5Game>();
}

}  // namespace content
