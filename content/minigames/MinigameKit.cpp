/*
 * Gives the minigame scenes their common building blocks, so that a scene's code is mostly a list
 * of positions and colours. The coloured shapes go through Prim, and Ground and the bus are put
 * together from them. Sounds never start by themselves, and particles do so only when asked.
 * Particles returns its system still open to change, which Confetti uses to turn a steady emitter
 * into a single burst.
 */
#include "content/minigames/MinigameKit.h"

#include "content/minigames/MaterialStandIn.h"
#include "content/scenery/BusFaceBuilder.h"
#include "content/scenes/SceneParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "toolkit/audio/AudioVolumeControl.h"

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace content::minigames {

namespace {
GameObject* Prim(PrimitiveType type, const std::string& name, const Color& color, Transform* parent,
                 const Vector3& localPosition, const Vector3& size) {
    GameObject* o = engine::CreatePrimitive(type, color, name);
    // Keeps the local values instead of the world ones, and the position and size set next are
    // then relative to the parent. With no parent they are world values.
    if (parent)
        o->transform()->SetParent(parent, false);
    o->transform()->SetLocalPosition(localPosition);
    o->transform()->SetLocalScale(size);
    return o;
}
}  // namespace

GameObject* Box(const std::string& name, const Color& color, Transform* parent, const Vector3& localPosition,
                const Vector3& size) {
    return Prim(PrimitiveType::Cube, name, color, parent, localPosition, size);
}

GameObject* Cylinder(const std::string& name, const Color& color, Transform* parent, const Vector3& localPosition,
                     const Vector3& size) {
    return Prim(PrimitiveType::Cylinder, name, color, parent, localPosition, size);
}

GameObject* Ball(const std::string& name, const Color& color, Transform* parent, const Vector3& localPosition,
                 const Vector3& size) {
    return Prim(PrimitiveType::Sphere, name, color, parent, localPosition, size);
}

engine::BoxCollider* AddBoxCollider(GameObject* o, bool trigger) {
    // A size of 1 follows the object's scale, so a box scaled to 0.9 x 0.9 x 0.25 gets a collider
    // of just that size.
    return AddBoxCollider(o, Vector3(0), Vector3(1), trigger);
}

engine::BoxCollider* AddBoxCollider(GameObject* o, const Vector3& center, const Vector3& size, bool trigger) {
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetCenter(center);
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
}

engine::AudioSource* Sound(GameObject* o, const std::string& clip, bool loop, bool volumeControl) {
    auto* s = o->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    // This one name is made in code; any other is loaded by path, so "click" becomes
    // "sounds/click".
    if (clip == "noise")
        s->SetClip(engine::AudioClip::Noise("noise", 1.0f, 0.15f, 7));
    else
        s->SetClip(engine::AudioClip::Load("sounds/" + clip));
    if (volumeControl)
        o->AddComponent<AudioVolumeControl>();
    return s;
}

engine::AudioSource* SoundChild(const std::string& name, Transform* parent, const std::string& clip, bool loop) {
    // Gives the sound a node of its own, so that several can hang under one parent and be told
    // apart by name.
    return Sound(Node(name, parent, Vector3(0)), clip, loop);
}

engine::ParticleSystem* Particles(GameObject* o, const Color& color, float rate, bool playOnAwake, float size,
                                  float speed) {
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->startColor = color;
    ps->emissionRate = rate;
    ps->startLifetime = engine::MinMaxFloat(1.0f);
    ps->startSpeed = engine::MinMaxFloat(speed);
    ps->startSize = engine::MinMaxFloat(size);
    auto* r = o->AddComponent<engine::ParticleSystemRenderer>();
    // A new material per call, so tinting one emitter leaves the others alone.
    auto m = engine::Material::Create("Particles/Alpha Blended");
    m->SetColor(color);
    r->SetSharedMaterial(m);
    return ps;
}

void Confetti(Transform* parent, const Vector3& localPosition, const char* childName) {
    GameObject* fx = Node("FX", parent, localPosition);
    GameObject* confetti = Node(childName, fx->transform(), Vector3(0));
    const Color colors[] = {Color(1, 0.2f, 0.2f), Color(1, 0.85f, 0.1f), Color(0.2f, 0.8f, 0.3f),
                            Color(0.2f, 0.5f, 1)};
    int i = 0;
    for (const Color& c : colors) {
        GameObject* o = Node("Confetti" + std::to_string(i), confetti->transform(),
                             Vector3(-3.0f + 2.0f * static_cast<float>(i), 0, 0));
        o->transform()->SetEulerAngles(Vector3(-90, 0, 0));
        // Rate 0 and no auto play: nothing comes out until the system is played, then 40 pieces at
        // once at time 0, or 160 if all four colours play. The lifetime set below replaces the 1
        // second that Particles gave it.
        engine::ParticleSystem* ps = Particles(o, c, 0, false, 0.25f, 7.0f);
        ps->loop = false;
        ps->duration = 2;
        ps->gravityModifier = 0.5f;
        ps->startLifetime = engine::MinMaxFloat(2.5f);
        ps->shapeAngle = 35;
        ps->bursts.push_back({0.0f, 40});
        ++i;
    }
}

engine::Camera* SceneCamera(const std::string& name, Transform* parent, const Vector3& position,
                            const Vector3& lookAt, const Color& background, bool enabled) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetTag("MainCamera");
    o->transform()->SetPosition(position);
    // Needs the position set first, since the direction is worked out from it.
    o->transform()->LookAt(lookAt);
    auto* camera = o->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    // Every bit is set except bit 5, so the camera skips that one layer and draws the rest.
    camera->cullingMask = ~(1 << 5);  // not the UI overlays
    camera->fieldOfView = 60;
    camera->SetEnabled(enabled);
    return camera;
}

GameObject* Ground(const std::string& name, const Color& color, Transform* parent, const Vector3& centre,
                   const Vector3& size) {
    // The centre given is that of the top face, not of the box: with y = 0 and a height of 1 the
    // box is centred at -0.5 and its top stays at 0.
    GameObject* g = Box(name, color, parent, centre - Vector3(0, size.y * 0.5f, 0), size);
    AddBoxCollider(g);
    return g;
}

SimpleBus BuildSimpleBus(const std::string& name, Transform* parent, const Vector3& position, float yawDegrees,
                         float dirt) {
    SimpleBus bus;
    bus.root = Node(name, parent, position);
    bus.root->transform()->SetEulerAngles(Vector3(0, yawDegrees, 0));
    GameObject* model = Node("3D_ani_bus", bus.root->transform(), Vector3(0));
    const Color clean(0.98f, 0.78f, 0.1f);
    bus.outside = Box("3D_bus_outside", clean, model->transform(), Vector3(0, 1.5f, 0), Vector3(2.5f, 2.6f, 8));
    auto material = bus.outside->GetComponent<engine::MeshRenderer>()->material();
    // MaterialStandIn blends only if the property exists, so it is set even for a clean bus. A
    // dirt of 0.5 gives the colour halfway between the two, (0.715, 0.57, 0.15).
    material->SetFloat("_PercTexB", dirt);
    auto* shade = bus.outside->AddComponent<MaterialStandIn>();
    shade->cleanColor = clean;
    shade->dirtyColor = Color(0.45f, 0.36f, 0.2f);
    const Color glass(0.55f, 0.8f, 0.95f);
    for (int side = -1; side <= 1; side += 2) {
        for (int w = 0; w < 4; ++w) {
            // The wall is at x = 1.25; a pane 0.05 thick centred at 1.27 reaches 1.295 and so
            // shows outside it. The four centres are at z = -2.6, -1, 0.6 and 2.2, which leaves
            // 0.4 between panes.
            Box("Window", glass, model->transform(),
                Vector3(1.27f * static_cast<float>(side), 2.1f, -2.6f + 1.6f * static_cast<float>(w)),
                Vector3(0.05f, 0.8f, 1.2f));
        }
        for (float z : {-2.6f, 2.6f}) {
            GameObject* wheel = Cylinder("Wheel", Color(0.15f, 0.15f, 0.15f), model->transform(),
                                         Vector3(1.15f * static_cast<float>(side), 0.45f, z), Vector3(0.9f, 0.25f, 0.9f));
            // A cylinder stands along y; this lays it along x like an axle. Its centre at 0.45 is
            // half the 0.9 diameter, so it touches y = 0.
            wheel->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
        }
    }
    Box("Windscreen", glass, model->transform(), Vector3(0, 2.15f, 4.01f), Vector3(2.1f, 0.9f, 0.05f));
    content::BusFaceLayout layout;
    // Beyond the windscreen, whose front is at 4.01 + 0.025 = 4.035, so the glass doesn't cover
    // the face.
    layout.position = Vector3(0, 1.3f, 4.05f);
    content::BuildBusFace(bus.root->transform(), layout);
    return bus;
}

}  // namespace content::minigames
