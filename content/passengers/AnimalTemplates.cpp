/*
 * Builds the animal passengers from data. Looks gives a name, a voice pitch and a list of coloured
 * primitives for each of six animals, and BuildAnimal turns one such entry into a complete object
 * with touch box, body parts, sounds, clips and behaviour components. RegisterAnimalTemplates
 * registers a builder for each entry under its name and returns the names, so another animal of
 * the same kind needs only another entry in Looks. The components of an animal are tied together
 * by pointers, by node names and by the order in which they are added.
 */
#include "content/passengers/AnimalTemplates.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalAudio.h"
#include "game/passengers/DrivingGameAnimalAudioSet.h"
#include "game/passengers/DrivingGameAnimalGraphic.h"
#include "minigames/seating/SeatingGameDrag.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace content {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace {

// The entries in Looks fill these fields by position, so their order is fixed. The euler angles
// come last, so a part that is not turned can leave them out and gets zero.
struct PartSpec {
    PrimitiveType type;
    Color color;
    Vector3 position;  // in the shape's frame: feet at y = 0, facing +Z
    Vector3 scale;
    Vector3 euler{0};
};

// The name serves both as the template's name and as the name of the built root object.
struct AnimalLook {
    const char* name;
    float voiceHz;  // each animal its own pitch
    std::vector<PartSpec> parts;
};

const Color kBlack(0.05f, 0.05f, 0.05f, 1), kWhite(0.97f, 0.97f, 0.97f, 1);

// Parts are placed by their centre. The body capsules use one number for centre height and y
// scale, 0.25 for the cat, because half of a mesh 2 high then reaches exactly down to the feet at
// y = 0. Paired parts mirror each other: x changes sign, and so does the roll about z, as with the
// cat's ears at -0.09 with 20 degrees and at 0.09 with -20.
std::vector<AnimalLook> Looks() {
    const Color orange(0.95f, 0.55f, 0.15f, 1), green(0.3f, 0.75f, 0.25f, 1), pink(0.98f, 0.65f, 0.72f, 1),
        grey(0.85f, 0.85f, 0.9f, 1), yellow(1.0f, 0.9f, 0.15f, 1), beak(1.0f, 0.5f, 0.05f, 1),
        brown(0.55f, 0.35f, 0.2f, 1), tan(0.8f, 0.65f, 0.45f, 1);
    using P = PrimitiveType;
    return {
        {"AnimalCat",
         520.0f,
         {{P::Capsule, orange, {0, 0.25f, 0}, {0.32f, 0.25f, 0.32f}},
          {P::Sphere, orange, {0, 0.55f, 0.02f}, {0.3f, 0.28f, 0.28f}},
          {P::Cube, orange, {-0.09f, 0.71f, 0}, {0.07f, 0.12f, 0.04f}, {0, 0, 20}},
          {P::Cube, orange, {0.09f, 0.71f, 0}, {0.07f, 0.12f, 0.04f}, {0, 0, -20}},
          {P::Cylinder, orange, {0, 0.3f, -0.22f}, {0.05f, 0.18f, 0.05f}, {-50, 0, 0}},
          {P::Sphere, kBlack, {-0.06f, 0.58f, 0.14f}, {0.05f, 0.05f, 0.03f}},
          {P::Sphere, kBlack, {0.06f, 0.58f, 0.14f}, {0.05f, 0.05f, 0.03f}},
          {P::Sphere, pink, {0, 0.53f, 0.16f}, {0.04f, 0.03f, 0.03f}}}},
        {"AnimalFrog",
         300.0f,
         {{P::Sphere, green, {0, 0.18f, 0}, {0.46f, 0.3f, 0.4f}},
          {P::Sphere, green, {0, 0.36f, 0.05f}, {0.36f, 0.22f, 0.3f}},
          {P::Sphere, kWhite, {-0.11f, 0.48f, 0.08f}, {0.13f, 0.13f, 0.13f}},
          {P::Sphere, kWhite, {0.11f, 0.48f, 0.08f}, {0.13f, 0.13f, 0.13f}},
          {P::Sphere, kBlack, {-0.11f, 0.49f, 0.14f}, {0.06f, 0.06f, 0.04f}},
          {P::Sphere, kBlack, {0.11f, 0.49f, 0.14f}, {0.06f, 0.06f, 0.04f}},
          {P::Cube, Color(0.8f, 0.2f, 0.2f, 1), {0, 0.33f, 0.2f}, {0.16f, 0.02f, 0.02f}}}},
        {"AnimalPig",
         380.0f,
         {{P::Sphere, pink, {0, 0.26f, 0}, {0.42f, 0.36f, 0.5f}},
          {P::Sphere, pink, {0, 0.5f, 0.16f}, {0.3f, 0.28f, 0.28f}},
          {P::Cylinder, Color(0.92f, 0.45f, 0.55f, 1), {0, 0.48f, 0.31f}, {0.12f, 0.03f, 0.1f}, {90, 0, 0}},
          {P::Cube, pink, {-0.1f, 0.65f, 0.14f}, {0.08f, 0.06f, 0.03f}, {0, 0, 30}},
          {P::Cube, pink, {0.1f, 0.65f, 0.14f}, {0.08f, 0.06f, 0.03f}, {0, 0, -30}},
          {P::Sphere, kBlack, {-0.07f, 0.56f, 0.28f}, {0.04f, 0.04f, 0.03f}},
          {P::Sphere, kBlack, {0.07f, 0.56f, 0.28f}, {0.04f, 0.04f, 0.03f}}}},
        {"AnimalRabbit",
         660.0f,
         {{P::Capsule, grey, {0, 0.24f, 0}, {0.3f, 0.24f, 0.3f}},
          {P::Sphere, grey, {0, 0.52f, 0.02f}, {0.26f, 0.26f, 0.26f}},
          {P::Capsule, grey, {-0.06f, 0.78f, -0.01f}, {0.07f, 0.14f, 0.05f}, {0, 0, 8}},
          {P::Capsule, grey, {0.06f, 0.78f, -0.01f}, {0.07f, 0.14f, 0.05f}, {0, 0, -8}},
          {P::Sphere, kWhite, {0, 0.2f, -0.17f}, {0.1f, 0.1f, 0.1f}},
          {P::Sphere, Color(0.85f, 0.1f, 0.3f, 1), {-0.05f, 0.56f, 0.12f}, {0.04f, 0.04f, 0.03f}},
          {P::Sphere, Color(0.85f, 0.1f, 0.3f, 1), {0.05f, 0.56f, 0.12f}, {0.04f, 0.04f, 0.03f}}}},
        {"AnimalDuck",
         440.0f,
         {{P::Sphere, yellow, {0, 0.22f, 0}, {0.34f, 0.3f, 0.42f}},
          {P::Sphere, yellow, {0, 0.48f, 0.08f}, {0.24f, 0.24f, 0.24f}},
          {P::Cube, beak, {0, 0.46f, 0.23f}, {0.12f, 0.04f, 0.12f}},
          {P::Cube, beak, {-0.08f, 0.02f, 0.05f}, {0.08f, 0.04f, 0.14f}},
          {P::Cube, beak, {0.08f, 0.02f, 0.05f}, {0.08f, 0.04f, 0.14f}},
          {P::Sphere, kBlack, {-0.07f, 0.53f, 0.17f}, {0.04f, 0.04f, 0.03f}},
          {P::Sphere, kBlack, {0.07f, 0.53f, 0.17f}, {0.04f, 0.04f, 0.03f}}}},
        {"AnimalBear",
         220.0f,
         {{P::Capsule, brown, {0, 0.28f, 0}, {0.4f, 0.28f, 0.36f}},
          {P::Sphere, brown, {0, 0.62f, 0.02f}, {0.32f, 0.3f, 0.3f}},
          {P::Sphere, brown, {-0.13f, 0.76f, 0}, {0.1f, 0.1f, 0.06f}},
          {P::Sphere, brown, {0.13f, 0.76f, 0}, {0.1f, 0.1f, 0.06f}},
          {P::Sphere, tan, {0, 0.57f, 0.14f}, {0.14f, 0.1f, 0.08f}},
          {P::Sphere, tan, {0, 0.3f, 0.15f}, {0.24f, 0.26f, 0.1f}},
          {P::Sphere, kBlack, {-0.07f, 0.66f, 0.15f}, {0.04f, 0.04f, 0.03f}},
          {P::Sphere, kBlack, {0.07f, 0.66f, 0.15f}, {0.04f, 0.04f, 0.03f}}}},
    };
}

// Clips move the "Shape" child, so that the body node itself stays free for the lift
// while held and the settle into a seat.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length,
                                    std::vector<std::pair<float, float>> y,
                                    std::vector<std::pair<float, float>> pitch = {},
                                    engine::WrapMode wrap = engine::WrapMode::Loop) {
    auto clip = AnimationClip::Create(name);
    clip->SetCurve("Shape", "localPosition.y", AnimationCurve::Linear(std::move(y)));
    // Without pitch keys no rotation curve is made, so such a clip leaves the shape's pitch alone.
    // Of the clips below, only hold passes them.
    if (!pitch.empty())
        clip->SetCurve("Shape", "localEulerAngles.x", AnimationCurve::Linear(std::move(pitch)));
    clip->SetLength(length);
    clip->wrapMode = wrap;
    return clip;
}

// Each sound gets a child node with its own source, so one can play without cutting off another,
// and it stays silent until it is asked for. The node's name matters for sounds that are looked up
// instead of being stored in a field.
engine::AudioSource* Voice(GameObject* parent, const std::string& name, engine::AudioClipPtr clip) {
    GameObject* o = GameObject::Create(name, parent->transform());
    auto* s = o->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->SetClip(std::move(clip));
    return s;
}

// The nesting is root, Body, Shape, parts. Touch, sounds and behaviour sit on or under the root,
// outside Body, so the clips do not move the touch box.
GameObject* BuildAnimal(const AnimalLook& look) {
    GameObject* root = GameObject::Create(look.name);
    const int touchLayer = engine::LayerMask::NameToLayer("DrivingTouchables");
    // A negative result means that no layer has this name; the animal then keeps its default
    // layer.
    if (touchLayer >= 0)
        root->SetLayer(touchLayer);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetCenter(Vector3(0, 0.35f, 0));
    box->SetSize(Vector3(0.5f, 0.7f, 0.5f));
    box->SetIsTrigger(true);
    box->SetEnabled(false);  // touchable only while boarding
    root->AddComponent<InputDetectorBehaviour>();

    GameObject* body = GameObject::Create("Body", root->transform());
    GameObject* shape = GameObject::Create("Shape", body->transform());
    for (const PartSpec& p : look.parts) {
        GameObject* g = engine::CreatePrimitive(p.type, p.color, "Part");
        // With false the part takes its local values as they are, and the lines below set them in
        // Shape's frame, the one PartSpec is written in.
        g->transform()->SetParent(shape->transform(), false);
        g->transform()->SetLocalPosition(p.position);
        g->transform()->SetLocalRotation(engine::Quat::Euler(p.euler.x, p.euler.y, p.euler.z));
        g->transform()->SetLocalScale(p.scale);
    }
    // The player sits on Body because the clips name their target by the path Shape, counted from
    // here.
    auto* anim = body->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    // The pool keeps most animals far out of view, still playing their idle clip: their
    // parts stay put until one of them is seen.
    anim->cullingType = engine::AnimationCullingType::BasedOnRenderers;

    // The tones are multiples of the animal's own pitch, so a new animal needs only that one
    // number. For the cat at 520 Hz, sit is 260, pickup is 780 and the happy chord is 520 with
    // 650. The footstep is noise and does not depend on the pitch.
    const float hz = look.voiceHz;
    auto* footstep = Voice(root, "footstep_sound", engine::AudioClip::Noise("footstep", 0.08f, 0.25f));
    auto* sit = Voice(root, "sit_sound", engine::AudioClip::Tone("sit", hz * 0.5f, 0.15f, 0.3f));
    Voice(root, "pickup_sound", engine::AudioClip::Tone("pickup", hz * 1.5f, 0.12f, 0.3f));
    GameObject* voices = GameObject::Create("Voices", root->transform());
    auto* set = voices->AddComponent<DrivingGameAnimalAudioSet>();
    set->happy = Voice(voices, "happy", engine::AudioClip::Chord("happy", {hz, hz * 1.25f}, 0.3f, 0.3f));
    set->walk = Voice(voices, "walk", engine::AudioClip::Tone("walk", hz * 0.8f, 0.2f, 0.2f));
    set->curious =
        Voice(voices, "curious",
              engine::AudioClip::Concat("curious", {engine::AudioClip::Tone("c1", hz, 0.12f, 0.3f),
                                                    engine::AudioClip::Tone("c2", hz * 1.5f, 0.15f, 0.3f)}));
    set->sad = Voice(voices, "sad", engine::AudioClip::Tone("sad", hz * 0.6f, 0.4f, 0.3f));
    set->cheer =
        Voice(voices, "cheer", engine::AudioClip::Chord("cheer", {hz, hz * 1.25f, hz * 1.5f}, 0.4f, 0.3f));
    set->bye = Voice(voices, "bye",
                     engine::AudioClip::Concat("bye", {engine::AudioClip::Tone("b1", hz * 1.5f, 0.15f, 0.3f),
                                                       engine::AudioClip::Tone("b2", hz, 0.2f, 0.3f)}));

    auto* graphic = root->AddComponent<DrivingGameAnimalGraphic>();
    graphic->animation = anim;
    graphic->standClip = Clip("stand", 2.0f, {{0, 0}, {1.0f, 0.02f}, {2.0f, 0}});
    graphic->walkClip = Clip("walk", 0.4f, {{0, 0}, {0.2f, 0.06f}, {0.4f, 0}});
    // Ends at -0.05 and holds that pose. The sitting clip starts at this height and cheerSit
    // starts and ends there, so changing between them makes no jump.
    graphic->sitClip = Clip("sit", 0.3f, {{0, 0.05f}, {0.3f, -0.05f}}, {}, engine::WrapMode::ClampForever);
    graphic->sittingClip = Clip("sitting", 3.0f, {{0, -0.05f}, {1.5f, -0.04f}, {3.0f, -0.05f}});
    graphic->holdClip =
        Clip("hold", 0.6f, {{0, 0}, {0.3f, 0.03f}, {0.6f, 0}}, {{0, -10}, {0.3f, 10}, {0.6f, -10}});
    // Plays once, with hops of 0.25 and 0.15, and ends at 0, the height at which the stand clip
    // starts.
    graphic->cheerStand =
        Clip("cheerStand", 0.8f, {{0, 0}, {0.2f, 0.25f}, {0.4f, 0}, {0.6f, 0.15f}, {0.8f, 0}}, {},
             engine::WrapMode::Once);
    graphic->cheerSit =
        Clip("cheerSit", 0.6f, {{0, -0.05f}, {0.3f, 0.1f}, {0.6f, -0.05f}}, {}, engine::WrapMode::Once);
    auto* audio = root->AddComponent<DrivingGameAnimalAudio>();
    audio->audioSet = set;
    root->AddComponent<SeatingGameDrag>();
    // Last, so that its Awake finds the drag, the graphic's player and the two sounds.
    auto* animal = root->AddComponent<DrivingGameAnimal>();
    (void)footstep;
    (void)sit;
    (void)animal;
    return root;
}

}  // namespace

const std::vector<std::string>& RegisterAnimalTemplates() {
    // Static because the builders registered below keep references to these entries. The vector is
    // not changed after this line, so the references stay valid between calls; a plain local
    // vector would leave them dangling.
    static std::vector<AnimalLook> looks = Looks();
    static std::vector<std::string> names;
    if (names.empty())
        for (const AnimalLook& look : looks) names.emplace_back(look.name);
    // A name that is already registered is skipped, so a second call adds nothing twice, while a
    // missing one is registered again. The capture refers to the element in the static vector and
    // not to the loop variable, which ends with each pass.
    for (const AnimalLook& look : looks)
        if (!engine::Templates::Exists(look.name))
            engine::Templates::Register(look.name, [&look] { return BuildAnimal(look); });
    return names;
}

}  // namespace content
