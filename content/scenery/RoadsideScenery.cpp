/*
 * Adds life to road patches that already exist: birds and a fountain for a park, planks, cables
 * and moving water for a drawbridge, and rows of coloured lamps for a tunnel. The four functions
 * at the end are the ways in; they build objects under the patch's root, in its frame, and link
 * the scenery components to what they need. AddDrawbridgeScenery alone relies on children already
 * there, which it finds by name, so the patch must have its leaves and water before the call.
 */
#include "content/scenery/RoadsideScenery.h"

#include <string>
#include <vector>

#include "content/pictures/PictureCanvas.h"
#include "content/scenes/SceneParts.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "game/scenery/Bird.h"
#include "game/scenery/BirdsSound.h"
#include "game/scenery/BridgeLines.h"
#include "game/scenery/BridgeMarker.h"
#include "game/scenery/ParticleSystemHider.h"
#include "game/scenery/PersistentSound.h"
#include "game/scenery/RainbowLight.h"
#include "game/scenery/ScrollingTexture.h"
#include "toolkit/audio/AudioPool.h"
#include "toolkit/audio/AudioVolumeControl.h"

namespace content {

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

constexpr int kTriggerLayer = 2;  // "Ignore Raycast", as the road's other volumes

// A sound heard around its place, fading out by `maxDistance`.
engine::AudioSource* PlacedSound(GameObject* o, const char* resource, float maxDistance, bool loop) {
    auto* s = o->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    // Fully positional, with a linear fall-off that reaches silence at maxDistance instead of
    // trailing on beyond it.
    s->spatialBlend = 1.0f;
    s->rolloffMode = engine::AudioRolloffMode::Linear;
    s->maxDistance = maxDistance;
    s->SetClip(engine::AudioClip::Load(resource));
    o->AddComponent<AudioVolumeControl>();
    return s;
}

// A little round bird with two wings; its flight goes up and away from the road and
// ends with the event that makes it wait for its reset.
void AddBird(Transform* patchRoot, const Vector3& perch, int index) {
    GameObject* bird = Node("Bird", patchRoot, perch);
    const Color feathers = index % 2 ? Color(0.25f, 0.45f, 0.9f) : Color(0.9f, 0.35f, 0.2f);
    Part(PrimitiveType::Sphere, feathers, "BirdBody", bird->transform(), Vector3(0, 0.25f, 0),
         Vector3(0.5f, 0.45f, 0.6f));
    Part(PrimitiveType::Sphere, feathers, "BirdHead", bird->transform(), Vector3(0, 0.6f, 0.2f),
         Vector3(0.32f));
    Part(PrimitiveType::Sphere, Color(1.0f, 0.75f, 0.1f), "Beak", bird->transform(), Vector3(0, 0.58f, 0.4f),
         Vector3(0.12f, 0.08f, 0.16f));
    // The wings have a player of their own, so flapping can run while the bird's own player moves
    // the whole bird.
    GameObject* wings = Node("Wings", bird->transform(), Vector3(0, 0.35f, 0));
    for (float side : {-1.0f, 1.0f}) {
        GameObject* pivot =
            Node(side < 0 ? "WingLeft" : "WingRight", wings->transform(), Vector3(side * 0.2f, 0, 0));
        // The wing is 0.6 wide and centred 0.3 out from the pivot, so its inner edge lies on the
        // pivot and it swings from the shoulder, not about its middle.
        Part(PrimitiveType::Cube, feathers, "Wing", pivot->transform(), Vector3(side * 0.3f, 0, 0),
             Vector3(0.6f, 0.05f, 0.35f));
    }
    auto flap = AnimationClip::Create("Flap");
    // The two wings get opposite angles, which makes them rise and fall together. A beat takes
    // 0.24 seconds and ends at the angle it began with, so the loop runs smoothly.
    flap->SetCurve("WingLeft", "localEulerAngles.z",
                   AnimationCurve::Smooth({{0.0f, -35.0f}, {0.12f, 35.0f}, {0.24f, -35.0f}}));
    flap->SetCurve("WingRight", "localEulerAngles.z",
                   AnimationCurve::Smooth({{0.0f, 35.0f}, {0.12f, -35.0f}, {0.24f, 35.0f}}));
    flap->wrapMode = engine::WrapMode::Loop;
    auto* wingAnim = wings->AddComponent<engine::Animation>();
    wingAnim->playAutomatically = false;
    wingAnim->SetClip(flap);
    wingAnim->AddClip(flap);

    // Away from the road (the side the bird sits on) and up into the sky.
    const float away = perch.x < 0 ? -1.0f : 1.0f;
    auto flight = AnimationClip::Create("Flight");
    // Curves set the local position outright, so the keys have to include the perch; otherwise the
    // bird would leap to the patch's origin. From a perch at x = -8 it flies to -8 - 30 = -38.
    flight->SetCurve("", "localPosition.x",
                     AnimationCurve::Smooth({{0.0f, perch.x}, {3.0f, perch.x + away * 30.0f}}));
    flight->SetCurve("", "localPosition.y",
                     AnimationCurve::Smooth({{0.0f, perch.y}, {3.0f, perch.y + 25.0f}}));
    flight->SetCurve("", "localPosition.z",
                     AnimationCurve::Linear({{0.0f, perch.z}, {3.0f, perch.z + 12.0f}}));
    flight->AddEvent(3.0f, "OnAnimationComplete");
    // Holds the bird at the last key after the event, rather than putting it back on its perch.
    flight->wrapMode = engine::WrapMode::ClampForever;
    auto* flightAnim = bird->AddComponent<engine::Animation>();
    flightAnim->playAutomatically = false;
    flightAnim->SetClip(flight);
    flightAnim->AddClip(flight);

    // The volume the bus (or the car) drives into: the road beside the tree.
    bird->SetLayer(kTriggerLayer);
    auto* volume = bird->AddComponent<engine::SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(11.0f);
    auto* component = bird->AddComponent<Bird>();
    component->wingAnimation = wingAnim;
    component->flappingSound = PlacedSound(bird, "sounds/flap", 40.0f, false);
}

void AddFountain(Transform* patchRoot, const Vector3& place) {
    GameObject* basin = Part(PrimitiveType::Cylinder, Color(0.7f, 0.7f, 0.75f), "FountainBasin", patchRoot,
                             place, Vector3(2.4f, 0.3f, 2.4f));
    basin->AddComponent<engine::BoxCollider>();
    Part(PrimitiveType::Cylinder, Color(0.35f, 0.6f, 0.95f), "FountainWater", patchRoot,
         place + Vector3(0, 0.31f, 0), Vector3(2.1f, 0.02f, 2.1f));
    GameObject* spray = Node("FountainSpray", patchRoot, place + Vector3(0, 0.4f, 0));
    spray->transform()->SetLocalEulerAngles(Vector3(-90, 0, 0));  // the cone opens upwards
    auto* ps = spray->AddComponent<engine::ParticleSystem>();
    ps->simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->startLifetime = engine::MinMaxFloat{1.0f};
    ps->startSpeed = engine::MinMaxFloat{4.0f};
    ps->startSize = engine::MinMaxFloat{0.25f};
    ps->startColor = Color(0.8f, 0.9f, 1.0f, 0.9f);
    // With a life of one second, 40 drops a second means about 40 in the air at once.
    ps->emissionRate = 40;
    ps->shapeAngle = 12;
    ps->shapeRadius = 0.1f;
    ps->gravityModifier = 1.0f;
    auto material = engine::Material::Create("Particles/Alpha Blended");
    material->SetColor(Color(1, 1, 1, 0.8f));
    spray->AddComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(material);
    spray->AddComponent<ParticleSystemHider>();
    spray->AddComponent<PersistentSound>()->sound = PlacedSound(spray, "sounds/water", 25.0f, true);
}

// Light and dark bands of ripples that tile across the water.
std::shared_ptr<engine::Texture2D> RippleTexture() {
    // Drawn on the first call and kept, so later calls share the one texture.
    static std::shared_ptr<engine::Texture2D> t = [] {
        PictureCanvas c(64, 64);
        c.Fill(RoundRect({0.5f, 0.5f}, {0.5f, 0.5f}, 0.0f), Color(0.2f, 0.45f, 0.8f));
        for (float y : {0.2f, 0.55f, 0.85f})
            c.Fill(Arc({0.5f, y - 0.35f}, 0.4f, 0.05f, 60, 120), Color(0.55f, 0.75f, 0.98f));
        auto tex = c.ToTexture("Ripples");
        // The water shows several tiles and scrolls, so its coordinates leave 0 to 1; without
        // Repeat the edge would smear.
        tex->wrapMode = engine::TextureWrapMode::Repeat;
        return tex;
    }();
    return t;
}

// Can return null after logging the name; the callers then leave out that part and go on with the
// rest.
Transform* Child(Transform* root, const char* name) {
    Transform* t = root->Find(name);
    if (!t)
        engine::Debug::LogError(std::string("RoadsideScenery: no \"") + name + "\" under " +
                                root->gameObject()->name());
    return t;
}

}  // namespace

void AddParkLife(Transform* patchRoot, const std::vector<Vector3>& perches, const Vector3& fountain) {
    for (size_t i = 0; i < perches.size(); ++i) AddBird(patchRoot, perches[i], static_cast<int>(i));
    GameObject* song = Node("BirdsSound", patchRoot, Vector3(0, 5, 0));
    for (const char* clip : {"sounds/birdsong1", "sounds/birdsong2"})
        PlacedSound(Node("Song", song->transform(), Vector3(0)), clip, 45.0f, false);
    // The songs get no link to this component; they are its children, and exist before it is
    // added.
    song->AddComponent<BirdsSound>();
    AddFountain(patchRoot, fountain);
}

void AddDrawbridgeScenery(Transform* patchRoot, float bankZ) {
    GameObject* pool = Node("PlankPool", patchRoot, Vector3(0));
    auto* audioPool = pool->AddComponent<AudioPool>();
    const engine::AudioClipPtr plank = engine::AudioClip::Load("sounds/plank");
    // dir mirrors the work in z: leaf A reaches from its bank towards +z, leaf B towards -z.
    for (auto [leafName, dir] : {std::pair{"BridgeA", 1.0f}, std::pair{"BridgeB", -1.0f}}) {
        Transform* leaf = Child(patchRoot, leafName);
        if (!leaf)
            continue;
        // The planks: a volume over the leaf's deck, moving with it.
        GameObject* marker = engine::CreatePrimitive(PrimitiveType::Cube, Color(1, 0, 1), "BridgeMarker");
        marker->SetLayer(kTriggerLayer);
        marker->transform()->SetParent(leaf, false);
        // With the scale below, the volume covers z 0 to 5 on leaf A and -5 to 0 on leaf B, up to
        // 2 units above the leaf's origin.
        marker->transform()->SetLocalPosition(Vector3(0, 1.0f, dir * 2.5f));
        marker->transform()->SetLocalScale(Vector3(6.0f, 2.0f, 5.0f));
        marker->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* m = marker->AddComponent<BridgeMarker>();
        m->pool = audioPool;
        m->audioClip = plank;

        // A post on the bank and a cable from its top to the leaf's tip.
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * 4.2f;
            // Stands 0.6 behind the bank's edge: with a bankZ of 5 the post is at z = -5.6 for A
            // and 5.6 for B.
            Part(PrimitiveType::Cube, Color(0.55f, 0.35f, 0.2f), "BridgePost", patchRoot,
                 Vector3(x, 2.5f, -dir * bankZ - dir * 0.6f), Vector3(0.4f, 5.0f, 0.4f));
            GameObject* top = Node("CableTop", patchRoot, Vector3(x, 4.9f, -dir * bankZ - dir * 0.6f));
            // The tip hangs under the leaf and moves with it, whereas the top belongs to the patch
            // and stays.
            GameObject* tip = Node("CableEnd", leaf, Vector3(x, 0.6f, dir * 4.8f));
            GameObject* cable = Node("BridgeCable", patchRoot, top->transform()->localPosition());
            // Measured in world space, as the two ends have different parents, and only once, so
            // the leaf's pose during this call decides how long the cable is.
            const float length =
                engine::Vec3::Distance(top->transform()->position(), tip->transform()->position());
            // Centred at half its length so that it starts at the pivot and runs along +z; turning
            // the pivot's z axis to the tip then aims the whole cable.
            Part(PrimitiveType::Cube, Color(0.15f, 0.15f, 0.15f), "Cable", cable->transform(),
                 Vector3(0, 0, length / 2), Vector3(0.06f, 0.06f, length));
            auto* lines = cable->AddComponent<BridgeLines>();
            lines->hingePoint = top->transform();
            lines->lookAtPoint = tip->transform();
        }
    }

    if (Transform* water = Child(patchRoot, "Water")) {
        auto* renderer = water->gameObject()->GetComponent<engine::MeshRenderer>();
        // A material of its own for this water, so that scrolling it moves no other patch's
        // ripples, though the texture is shared.
        auto material = engine::Material::Create("Diffuse");
        material->SetMainTexture(RippleTexture());
        material->SetMainTextureScale(engine::Vector2(8, 1));
        // Without a renderer only the moving ripples are left out; the sound is still added.
        if (renderer) {
            renderer->SetSharedMaterial(material);
            auto* scroll = water->gameObject()->AddComponent<ScrollingTexture>();
            scroll->renderer = renderer;
            scroll->material = material;
            scroll->speed = engine::Vector2(0.15f, 0.03f);
        }
        GameObject* sound = Node("WaterSound", patchRoot, Vector3(0, 0, 0));
        sound->AddComponent<PersistentSound>()->sound = PlacedSound(sound, "sounds/water", 30.0f, true);
    }
}

void AddRainbowLights(Transform* patchRoot, const std::vector<Vector3>& positions) {
    // Shared by all lamps of a call; the colour is read from the mesh's vertices and not from the
    // material.
    auto material = engine::Material::Create("Vertex Color Only");
    for (size_t i = 0; i < positions.size(); ++i) {
        GameObject* lamp = engine::CreatePrimitive(PrimitiveType::Sphere, material, "RainbowLight");
        lamp->transform()->SetParent(patchRoot, false);
        lamp->transform()->SetLocalPosition(positions[i]);
        lamp->transform()->SetLocalScale(Vector3(0.35f));
        auto* light = lamp->AddComponent<RainbowLight>();
        light->meshFilter = lamp->GetComponent<engine::MeshFilter>();
        light->id = static_cast<float>(i);
    }
}

void AddTunnelLights(Transform* patchRoot, float halfLength, float halfWidth, float height) {
    // Lamps start 1 unit inside the tunnel's end and stand 2 apart on each side. A halfLength of 5
    // gives z = -4, -2, 0, 2 and 4, ten lamps in all, with ids 0 to 4 on the -x side and 5 to 9 on
    // the other; below a halfLength of 1 there are none.
    std::vector<Vector3> positions;
    for (float side : {-1.0f, 1.0f})
        for (float z = -halfLength + 1.0f; z <= halfLength - 1.0f; z += 2.0f)
            positions.emplace_back(side * halfWidth, height, z);
    AddRainbowLights(patchRoot, positions);
}

}  // namespace content
