/*
 * Builds the whole menu scene in code from primitives, pictures and animation clips made on the
 * spot. Build sets up the street camera, then the street, the bus, the main character, four
 * animals and finally the overlay with the logo and buttons. Small helpers do the repeated work:
 * Node makes an empty placed object, Part a coloured primitive, SoundChild a silent sound source,
 * and Clip and ClipPlayer the animations. The street and the overlay share one world but are kept
 * apart by layer and distance, each with its own camera. The behaviours added to the objects take
 * over once the scene runs.
 */
#include "content/flow/MenuScene.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Pictures.h"
#include "content/scenery/BusFaceBuilder.h"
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
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/sprite2d/BitmapFont.h"
#include "engine/sprite2d/TextMesh.h"
#include "game/flow/MinigameTestButton.h"
#include "game/flow/SplashAnimals.h"
#include "game/flow/SplashBackButton.h"
#include "game/flow/SplashBus.h"
#include "game/flow/SplashUI.h"
#include "game/flow/StartButton.h"
#include "game/flow/Tovik.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace content {

namespace {

using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The street camera leaves this layer out and the overlay camera draws nothing else, so an overlay
// object left on another layer would not show up.
constexpr int kUiLayer = 5;
// The overlay sits far from the street, seen only by its own camera.
const Vector3 kOverlayOrigin(0, -30000, 0);

// With a null parent the local position is the world position, which is how the top-level objects
// of the scene are placed. The node keeps unit scale, so parts hung under it are not stretched.
GameObject* Node(const std::string& name, Transform* parent, const Vector3& localPosition, int layer = 0) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLayer(layer);
    o->transform()->SetLocalPosition(localPosition);
    return o;
}

// The primitive is parented before its local values are set, so position, angles and scale are all
// read in the parent's space. No layer is set here; a part meant for the overlay needs its layer
// set by the caller, as BuildOverlay does for its tiles.
GameObject* Part(PrimitiveType type, const Color& color, const std::string& name, Transform* parent,
                 const Vector3& localPosition, const Vector3& scale, const Vector3& euler = Vector3(0)) {
    GameObject* o = engine::CreatePrimitive(type, color, name);
    o->transform()->SetParent(parent, false);
    o->transform()->SetLocalPosition(localPosition);
    o->transform()->SetLocalEulerAngles(euler);
    o->transform()->SetLocalScale(scale);
    return o;
}

// A child that carries a sound (and, for the game's sound volume, its volume control).
GameObject* SoundChild(const char* name, Transform* parent, const char* resource, int layer = 0) {
    GameObject* o = Node(name, parent, Vector3(0), layer);
    auto* s = o->AddComponent<engine::AudioSource>();
    // The source stays silent until some behaviour plays it; otherwise every sound of the menu
    // would start together when the scene opens.
    s->playOnAwake = false;
    s->SetClip(engine::AudioClip::Load(resource));
    o->AddComponent<AudioVolumeControl>();
    return o;
}

// Nothing plays by itself: the clips are only registered, and a behaviour has to start one by its
// name. Clip names such as "waving" or "waiting" are therefore part of the contract with the code
// that plays them.
engine::Animation* ClipPlayer(GameObject* o, std::vector<AnimationClipPtr> clips) {
    auto* anim = o->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    for (auto& c : clips) anim->AddClip(c);
    return anim;
}

// The length is given apart from the curves. The callers here pass the time of the last key, and a
// key changed later needs the length changed with it.
AnimationClipPtr Clip(const std::string& name, engine::WrapMode wrap, float length) {
    AnimationClipPtr clip = AnimationClip::Create(name);
    clip->wrapMode = wrap;
    clip->SetLength(length);
    return clip;
}

// The street: grass, the road with its markings, the pavement, houses and trees.
void BuildStreet() {
    // The heights are stacked so that no two top faces coincide and flicker. The grass is centred
    // at -0.25 and 0.5 thick, so its top is at 0; the road's top is at 0.02 + 0.03 = 0.05 and the
    // markings end at 0.07.
    GameObject* grass = Part(PrimitiveType::Cube, Color(0.42f, 0.72f, 0.32f), "Grass", nullptr,
                             Vector3(0, -0.25f, 20), Vector3(200, 0.5f, 80));
    (void)grass;
    Part(PrimitiveType::Cube, Color(0.38f, 0.38f, 0.42f), "Road", nullptr, Vector3(0, 0.02f, 0),
         Vector3(200, 0.06f, 5));
    // This lays 41 dashes from x = -80 to 80, each 2 long with a gap of 2 after it.
    for (int i = -20; i <= 20; ++i)
        Part(PrimitiveType::Cube, Color(0.97f, 0.97f, 0.97f), "Marking", nullptr,
             Vector3(static_cast<float>(i) * 4.0f, 0.06f, 0), Vector3(2, 0.02f, 0.2f));
    // The road is 5 wide and ends at z = -2.5, where this pavement starts: -3.6 + 1.1 = -2.5. Its
    // top is at 0.2, which is the height the character and the animals are given; a change here
    // would leave them floating or sunk.
    Part(PrimitiveType::Cube, Color(0.78f, 0.76f, 0.72f), "Pavement", nullptr, Vector3(0, 0.1f, -3.6f),
         Vector3(200, 0.2f, 2.2f));
    Part(PrimitiveType::Cube, Color(0.78f, 0.76f, 0.72f), "FarPavement", nullptr, Vector3(0, 0.1f, 3.4f),
         Vector3(200, 0.2f, 1.8f));

    struct House {
        float x, z, w, h;
        Color wall, roof;
    };
    // Each row is x, z, width, height, wall colour and roof colour. The depth is not in the table:
    // walls are 4 deep for every house, and the door and windows rely on that.
    const House houses[] = {
        {-22, 9, 6, 5, Color(0.95f, 0.75f, 0.55f), Color(0.75f, 0.25f, 0.2f)},
        {-13, 10, 5, 6.5f, Color(0.6f, 0.8f, 0.95f), Color(0.3f, 0.35f, 0.6f)},
        {-5, 9, 6, 4.5f, Color(0.98f, 0.9f, 0.5f), Color(0.8f, 0.35f, 0.15f)},
        {4, 10, 5, 6, Color(0.85f, 0.65f, 0.9f), Color(0.45f, 0.25f, 0.55f)},
        {12, 9, 6, 5, Color(0.7f, 0.9f, 0.65f), Color(0.25f, 0.5f, 0.25f)},
        {21, 10, 5, 5.5f, Color(0.98f, 0.7f, 0.7f), Color(0.7f, 0.2f, 0.3f)},
    };
    for (const House& h : houses) {
        GameObject* house = Node("House", nullptr, Vector3(h.x, 0, h.z));
        Transform* t = house->transform();
        // The cube is placed by its centre, so half the height sets its foot on the ground.
        Part(PrimitiveType::Cube, h.wall, "Walls", t, Vector3(0, h.h / 2, 0), Vector3(h.w, h.h, 4));
        // A gable roof from two tilted slabs.
        Part(PrimitiveType::Cube, h.roof, "RoofLeft", t, Vector3(-h.w / 4, h.h + 0.7f, 0),
             Vector3(h.w / 2 + 0.9f, 0.3f, 4.4f), Vector3(0, 0, 28));
        Part(PrimitiveType::Cube, h.roof, "RoofRight", t, Vector3(h.w / 4, h.h + 0.7f, 0),
             Vector3(h.w / 2 + 0.9f, 0.3f, 4.4f), Vector3(0, 0, -28));
        // The front wall lies at z = -2, the side turned to the camera. The extra 0.01 makes the
        // door stand out from the wall instead of sharing its surface; the windows use the same
        // offset.
        Part(PrimitiveType::Cube, Color(0.45f, 0.28f, 0.15f), "Door", t, Vector3(0, 1.0f, -2.01f),
             Vector3(1.0f, 2.0f, 0.05f));
        for (float wx : {-h.w / 3, h.w / 3})
            Part(PrimitiveType::Cube, Color(0.75f, 0.9f, 1.0f), "Window", t, Vector3(wx, h.h * 0.62f, -2.01f),
                 Vector3(1.0f, 1.0f, 0.05f));
    }
    const float trees[] = {-27, -17.5f, -9, 0, 8, 16.5f, 26};
    for (float x : trees) {
        GameObject* tree = Node("Tree", nullptr, Vector3(x, 0, 6.5f));
        Part(PrimitiveType::Cylinder, Color(0.5f, 0.32f, 0.18f), "Trunk", tree->transform(),
             Vector3(0, 1.0f, 0), Vector3(0.4f, 1.0f, 0.4f));
        // The crown reaches down to 2.8 - 1.3 = 1.5 and so swallows the top of the trunk, which
        // ends at 2.
        Part(PrimitiveType::Sphere, Color(0.2f, 0.6f, 0.25f), "Crown", tree->transform(), Vector3(0, 2.8f, 0),
             Vector3(2.6f));
    }
    // The bus stop where the character and the animals wait.
    GameObject* stop = Node("BusStopSign", nullptr, Vector3(-8.0f, 0.2f, 3.0f));
    Part(PrimitiveType::Cylinder, Color(0.6f, 0.6f, 0.65f), "Pole", stop->transform(), Vector3(0, 1.3f, 0),
         Vector3(0.12f, 1.3f, 0.12f));
    // The quarter turn about x stands the flat cylinder on edge, so its round face looks along z.
    Part(PrimitiveType::Cylinder, Color(0.15f, 0.55f, 0.25f), "Sign", stop->transform(), Vector3(0, 2.7f, 0),
         Vector3(0.9f, 0.05f, 0.9f), Vector3(90, 0, 0));
    Part(PrimitiveType::Sphere, Color(1.0f, 0.95f, 0.5f), "Sun", nullptr, Vector3(-30, 28, 60), Vector3(8));
}

// The bus, facing +X, with its face on the front.
GameObject* BuildBus() {
    // The parts below are laid out with the front at +Z and the turn of 90 degrees points it along
    // +X, so positions in this method are in the bus's own axes: x is across the bus and z is
    // along it.
    GameObject* bus = Node("SplashBus", nullptr, Vector3(MenuScene::kBusStartX, 0, 0));
    bus->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    Transform* t = bus->transform();
    const Color yellow(0.98f, 0.78f, 0.1f);
    const Color glass(0.65f, 0.85f, 0.98f);
    const Color dark(0.12f, 0.12f, 0.14f);
    Part(PrimitiveType::Cube, yellow, "Body", t, Vector3(0, 1.75f, 0), Vector3(2.5f, 2.5f, 8.0f));
    // It is 0.04 larger than the body in width and length, so it shows as a band 0.02 proud of the
    // paint on all four sides.
    Part(PrimitiveType::Cube, Color(0.95f, 0.45f, 0.1f), "Stripe", t, Vector3(0, 1.15f, 0),
         Vector3(2.54f, 0.3f, 8.04f));
    Part(PrimitiveType::Cube, Color(1.0f, 0.9f, 0.4f), "Roof", t, Vector3(0, 3.05f, -0.2f),
         Vector3(2.3f, 0.12f, 7.2f));
    // Four windows on either side, centred at z = -2.9, -1.2, 0.5 and 2.2. Each is 1.3 long, which
    // leaves posts of 0.4 between them, and x = 1.26 puts them just outside the body's side at
    // 1.25.
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i)
            Part(PrimitiveType::Cube, glass, "Window", t,
                 Vector3(side * 1.26f, 2.3f, -2.9f + 1.7f * static_cast<float>(i)),
                 Vector3(0.04f, 0.9f, 1.3f));
    Part(PrimitiveType::Cube, glass, "Windscreen", t, Vector3(0, 2.45f, 4.01f), Vector3(2.1f, 0.8f, 0.04f));
    for (float x : {-0.85f, 0.85f})
        Part(PrimitiveType::Sphere, Color(1, 1, 0.85f), "Headlight", t, Vector3(x, 0.85f, 4.0f),
             Vector3(0.35f));
    Part(PrimitiveType::Cube, dark, "Bumper", t, Vector3(0, 0.55f, 4.05f), Vector3(2.5f, 0.2f, 0.12f));
    // A turn of 90 degrees about z lays the cylinder's axis across the bus. With a diameter of 1.1
    // and a centre at 0.55 the wheel's lowest point is at the root's height.
    for (float z : {-2.6f, 2.6f})
        for (float x : {-1.2f, 1.2f})
            Part(PrimitiveType::Cylinder, dark, "Wheel", t, Vector3(x, 0.55f, z), Vector3(1.1f, 0.15f, 1.1f),
                 Vector3(0, 0, 90));

    BusFaceLayout face;
    // The body's front is at z = 4, so the face sits slightly ahead of it and is not buried in the
    // paint.
    face.position = Vector3(0, 1.6f, 4.03f);
    face.eyeSpacing = 0.6f;
    face.eyeSize = 0.45f;
    face.mouthDrop = 0.55f;
    BuildBusFace(t, face);

    SoundChild("SoundBusBrake", t, "sounds/brake");
    // The target is a separate top-level object. As a child of the bus it would move along with
    // it, and the bus could never reach it.
    GameObject* target = Node("BusTarget", nullptr, Vector3(MenuScene::kBusTargetX, 0, 0));
    auto* splashBus = bus->AddComponent<SplashBus>();
    splashBus->targetPos = target->transform();
    return bus;
}

// The main character: waves once the bus is there, then cheers with both arms.
void BuildTovik() {
    GameObject* root = Node("Tovik", nullptr, Vector3(5.9f, 0.2f, -3.6f));
    // The face is modelled on the +Z side, and this turn brings it round to the camera, which
    // stands at negative z and further along +X.
    root->transform()->SetLocalEulerAngles(Vector3(0, 170, 0));
    // The clips move Figure and not the root, so a jump counts from the root's own height: the
    // root stays at 0.2 on the pavement while Figure goes from 0 to 0.35.
    GameObject* figure = Node("Figure", root->transform(), Vector3(0));
    Transform* f = figure->transform();
    const Color skin(0.98f, 0.8f, 0.62f);
    Part(PrimitiveType::Cylinder, Color(0.2f, 0.35f, 0.8f), "Legs", f, Vector3(0, 0.45f, 0),
         Vector3(0.5f, 0.45f, 0.4f));
    Part(PrimitiveType::Capsule, Color(0.95f, 0.35f, 0.2f), "Body", f, Vector3(0, 1.25f, 0),
         Vector3(0.75f, 0.55f, 0.6f));
    Part(PrimitiveType::Sphere, skin, "Head", f, Vector3(0, 2.05f, 0), Vector3(0.75f));
    Part(PrimitiveType::Sphere, Color(0.2f, 0.45f, 0.9f), "Cap", f, Vector3(0, 2.3f, 0),
         Vector3(0.78f, 0.35f, 0.78f));
    Part(PrimitiveType::Cube, Color(0.2f, 0.45f, 0.9f), "Peak", f, Vector3(0, 2.22f, 0.38f),
         Vector3(0.5f, 0.06f, 0.3f));
    for (float x : {-0.14f, 0.14f})
        Part(PrimitiveType::Sphere, Color(0.1f, 0.1f, 0.1f), "Eye", f, Vector3(x, 2.1f, 0.34f),
             Vector3(0.1f));
    Part(PrimitiveType::Cube, Color(0.75f, 0.2f, 0.2f), "Smile", f, Vector3(0, 1.9f, 0.36f),
         Vector3(0.22f, 0.05f, 0.05f));
    // Each arm hangs from an empty node at the shoulder, with the arm and hand below it, so
    // turning the node swings the arm about the shoulder and not about its middle. The node names
    // are also the paths used by the curves below; renaming one would leave its curve without an
    // object.
    for (auto [name, x] : {std::pair{"ArmLeft", -0.45f}, std::pair{"ArmRight", 0.45f}}) {
        GameObject* shoulder = Node(name, f, Vector3(x, 1.6f, 0));
        Part(PrimitiveType::Capsule, Color(0.95f, 0.35f, 0.2f), "Arm", shoulder->transform(),
             Vector3(0, -0.4f, 0), Vector3(0.22f, 0.4f, 0.22f));
        Part(PrimitiveType::Sphere, skin, "Hand", shoulder->transform(), Vector3(0, -0.85f, 0),
             Vector3(0.22f));
    }

    // The right arm goes up and waves three times, then comes down.
    AnimationClipPtr waving = Clip("waving", engine::WrapMode::Once, 2.0f);
    // A hanging arm turned by 150 degrees about z points up and outward on the right side. The
    // peaks at 0.35, 0.85 and 1.35 seconds are the three waves.
    waving->SetCurve("Figure/ArmRight", "localEulerAngles.z",
                     AnimationCurve::Smooth({{0.0f, 0.0f},
                                             {0.35f, 150.0f},
                                             {0.6f, 120.0f},
                                             {0.85f, 165.0f},
                                             {1.1f, 120.0f},
                                             {1.35f, 165.0f},
                                             {1.6f, 130.0f},
                                             {2.0f, 20.0f}}));
    // Both arms up and little jumps, over and over.
    AnimationClipPtr cheering = Clip("happy_cheering", engine::WrapMode::Loop, 0.8f);
    // The first and last keys of each curve are equal, so the loop restarts without a jerk. The
    // left arm uses the same angles with the opposite sign, which makes it the mirror image of the
    // right.
    cheering->SetCurve("Figure/ArmRight", "localEulerAngles.z",
                       AnimationCurve::Smooth({{0.0f, 150.0f}, {0.4f, 120.0f}, {0.8f, 150.0f}}));
    cheering->SetCurve("Figure/ArmLeft", "localEulerAngles.z",
                       AnimationCurve::Smooth({{0.0f, -150.0f}, {0.4f, -120.0f}, {0.8f, -150.0f}}));
    cheering->SetCurve("Figure", "localPosition.y",
                       AnimationCurve::Smooth({{0.0f, 0.0f}, {0.4f, 0.35f}, {0.8f, 0.0f}}));
    ClipPlayer(root, {waving, cheering});
    root->AddComponent<Tovik>();
}

// One row of the animal table in Build. The rows are filled by position, so a new field or a
// changed order has to be carried through to each of them. The detail colour goes to what marks
// the kind: snout and ears, mouth or beak; the elephant uses it for the ears and keeps the trunk
// in the body colour.
struct AnimalLook {
    const char* name;
    Vector3 position;
    Color body;
    Color detail;
    Vector2 rang;
    enum Kind { Pig, Frog, Chick, Elephant } kind;
};

// A round animal: body, head, eyes and what makes it that animal.
void BuildAnimal(const AnimalLook& look) {
    GameObject* root = Node(look.name, nullptr, look.position);
    root->transform()->SetLocalEulerAngles(Vector3(0, 175, 0));
    // As with the main character, the clips animate this child. Its origin is at the feet, so
    // stretching it in y keeps the animal standing on the pavement.
    GameObject* figure = Node("Figure", root->transform(), Vector3(0));
    Transform* f = figure->transform();
    Part(PrimitiveType::Sphere, look.body, "Body", f, Vector3(0, 0.6f, 0), Vector3(1.0f, 1.0f, 0.9f));
    Part(PrimitiveType::Sphere, look.body, "Head", f, Vector3(0, 1.35f, 0.1f), Vector3(0.8f));
    const Color eye(0.08f, 0.08f, 0.08f);
    for (float x : {-0.16f, 0.16f}) {
        Part(PrimitiveType::Sphere, Color(1, 1, 1), "EyeWhite", f, Vector3(x, 1.5f, 0.42f), Vector3(0.2f));
        // The pupil reaches z = 0.55 and the white 0.52, so the dark part stays visible in front.
        Part(PrimitiveType::Sphere, eye, "Pupil", f, Vector3(x, 1.5f, 0.5f), Vector3(0.1f));
    }
    // The body, head and eyes above are shared by all kinds; the cases add just the distinguishing
    // parts. A new kind without a case would still be built, as a plain round figure.
    switch (look.kind) {
        case AnimalLook::Pig:
            Part(PrimitiveType::Cylinder, look.detail, "Snout", f, Vector3(0, 1.3f, 0.5f),
                 Vector3(0.3f, 0.08f, 0.24f), Vector3(90, 0, 0));
            for (float x : {-0.25f, 0.25f})
                Part(PrimitiveType::Sphere, look.detail, "Ear", f, Vector3(x, 1.72f, 0.05f),
                     Vector3(0.22f, 0.3f, 0.1f));
            break;
        case AnimalLook::Frog:
            for (float x : {-0.2f, 0.2f})
                Part(PrimitiveType::Sphere, look.body, "EyeBump", f, Vector3(x, 1.68f, 0.2f), Vector3(0.3f));
            Part(PrimitiveType::Cube, look.detail, "Mouth", f, Vector3(0, 1.2f, 0.45f),
                 Vector3(0.4f, 0.05f, 0.05f));
            break;
        case AnimalLook::Chick:
            Part(PrimitiveType::Sphere, look.detail, "Beak", f, Vector3(0, 1.3f, 0.5f),
                 Vector3(0.2f, 0.12f, 0.25f));
            Part(PrimitiveType::Sphere, look.body, "Wing", f, Vector3(-0.5f, 0.7f, 0),
                 Vector3(0.2f, 0.5f, 0.5f));
            Part(PrimitiveType::Sphere, look.body, "Wing", f, Vector3(0.5f, 0.7f, 0),
                 Vector3(0.2f, 0.5f, 0.5f));
            break;
        case AnimalLook::Elephant:
            Part(PrimitiveType::Capsule, look.body, "Trunk", f, Vector3(0, 1.05f, 0.5f),
                 Vector3(0.18f, 0.35f, 0.18f));
            for (float x : {-0.45f, 0.45f})
                Part(PrimitiveType::Sphere, look.detail, "Ear", f, Vector3(x, 1.4f, 0),
                     Vector3(0.1f, 0.55f, 0.45f));
            break;
    }

    // A jump with a squash on landing, then back to a calm breath.
    AnimationClipPtr cheer = Clip("happy_cheer", engine::WrapMode::Once, 0.9f);
    // The jump peaks at 0.9 after 0.3 seconds, lands at 0.55, and a smaller hop to 0.25 follows.
    // The scale curve shares those times: 1.1 at the peak and 0.85 at the landing. It ends at 1.0,
    // the value where "waiting" starts, so going from one clip to the other makes no visible step.
    cheer->SetCurve(
        "Figure", "localPosition.y",
        AnimationCurve::Smooth({{0.0f, 0.0f}, {0.3f, 0.9f}, {0.55f, 0.0f}, {0.7f, 0.25f}, {0.9f, 0.0f}}));
    cheer->SetCurve("Figure", "localScale.y",
                    AnimationCurve::Smooth({{0.0f, 0.85f}, {0.3f, 1.1f}, {0.55f, 0.85f}, {0.9f, 1.0f}}));
    AnimationClipPtr waiting = Clip("waiting", engine::WrapMode::Loop, 1.6f);
    waiting->SetCurve("Figure", "localScale.y",
                      AnimationCurve::Smooth({{0.0f, 1.0f}, {0.8f, 1.05f}, {1.6f, 1.0f}}));
    ClipPlayer(root, {cheer, waiting});
    SoundChild("SoundYeah", root->transform(), "sounds/yeah");
    // Setting rang after AddComponent is early enough, since the Awakes of a scene run after its
    // builder has finished.
    root->AddComponent<SplashAnimals>()->rang = look.rang;
}

// The overlay: its camera, the logo and the play button under SplashUI, and the
// developer's minigame buttons in a corner.
void BuildOverlay() {
    // The camera stands 10 units before the overlay and looks along +Z, so in the overlay a
    // smaller z is nearer to the viewer. The text and tile offsets below depend on this.
    GameObject* camObject = Node("MenuCamera", nullptr, kOverlayOrigin + Vector3(0, 0, -10), kUiLayer);
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camera->depth = 50;
    // Only depth is cleared, so the street drawn by the main camera remains as the background.
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->cullingMask = 1 << kUiLayer;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 50;

    GameObject* ui = Node("SplashUI", nullptr, kOverlayOrigin, kUiLayer);
    Transform* u = ui->transform();

    // The panel and both texts are children of this node, so moving or scaling it carries the
    // whole logo along.
    GameObject* logo = Node("LogoSprite", u, Vector3(0, 3.0f, 0), kUiLayer);
    PictureQuad("LogoPanel", pictures::LogoPanel(), logo->transform(), Vector3(0), Vector2(7.5f, 2.8f),
                kUiLayer);
    // The same text is made twice: a dark copy shifted right and down at z = -0.1, and the white
    // one at z = -0.2 in front of it. The panel lies behind both at 0.
    for (auto [name, offset, color] :
         {std::tuple{"LogoShadow", Vector3(0.06f, -0.06f, -0.1f), Color(0.35f, 0.12f, 0.02f)},
          std::tuple{"LogoTitle", Vector3(0, 0, -0.2f), Color(1, 1, 1)}}) {
        GameObject* text = Node(name, logo->transform(), offset + Vector3(0, 0.12f, 0), kUiLayer);
        auto* mesh = text->AddComponent<engine::TextMesh>();
        mesh->SetFont(engine::BitmapFont::Default());
        mesh->SetText("Tovik Bus");
        mesh->SetAnchor(engine::TextAnchor::MiddleCenter);
        mesh->SetScale(Vector3(2.4f));
        mesh->SetColor(color);
        mesh->Commit();
    }

    // The object is named "backbutton" although it shows the play picture and carries StartButton,
    // so a search by name for a back button would find this one in the menu.
    GameObject* play = PictureQuad("backbutton", pictures::PlayButton(), u, Vector3(0, -3.1f, 0),
                                   Vector2(2.6f, 2.6f), kUiLayer);
    play->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.9f, 0.9f, 0.2f));
    play->AddComponent<InputDetectorBehaviour>();
    play->AddComponent<StartButton>();
    SoundChild("SoundStartButton", play->transform(), "sounds/click", kUiLayer);
    SoundChild("SoundLogo", u, "sounds/pop", kUiLayer);
    SoundChild("SoundShowButton", u, "sounds/pop", kUiLayer);
    ui->AddComponent<SplashUI>();

    // The two arrays go together by index and the loop below counts to 3, so another game needs an
    // entry in both and a higher bound.
    const MinigameType games[] = {MinigameType::Washing4, MinigameType::Gas5, MinigameType::Painting6};
    const Color colors[] = {Color(0.2f, 0.5f, 0.95f), Color(0.9f, 0.5f, 0.1f), Color(0.85f, 0.25f, 0.7f)};
    for (int i = 0; i < 3; ++i) {
        // The buttons are centred at x = -5.9, -4.65 and -3.4. The step of 1.25 against a tile
        // width of 1.15 leaves 0.1 between neighbours, so their touch areas do not overlap.
        GameObject* b = Node("MinigameButton" + MinigameTypeName(games[i]), u,
                             Vector3(-5.9f + 1.25f * static_cast<float>(i), -4.6f, 0), kUiLayer);
        b->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.15f, 0.5f, 0.2f));
        b->AddComponent<InputDetectorBehaviour>();
        auto* text = b->AddComponent<engine::TextMesh>();
        text->SetFont(engine::BitmapFont::Default());
        text->SetAnchor(engine::TextAnchor::MiddleCenter);
        text->SetScale(Vector3(0.5f));
        b->AddComponent<MinigameTestButton>()->minigame = games[i];
        // The tile lies 0.1 behind the label so that it does not cover the text, and it has the
        // same width and height as the collider.
        GameObject* back = Part(PrimitiveType::Quad, colors[i], "Tile", b->transform(), Vector3(0, 0, 0.1f),
                                Vector3(1.15f, 0.5f, 1));
        back->SetLayer(kUiLayer);
    }
}

}  // namespace

void MenuScene::Build() {
    GameObject* cam = Node("Main Camera", nullptr, Vector3(9.0f, 3.0f, -12.0f));
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.8f, 0.98f);
    // Every layer but the overlay's is drawn, the counterpart of the mask in BuildOverlay.
    camera->cullingMask = ~(1 << kUiLayer);
    camera->farClipPlane = 300;
    // The view direction is worked out from the current position, so the camera has to be placed
    // before this call.
    cam->transform()->LookAt(Vector3(2.6f, 1.0f, 0));
    cam->AddComponent<engine::AudioListener>();

    BuildStreet();
    BuildBus();
    BuildTovik();
    // The animals stand on the near pavement, which runs from z = -4.7 to -2.5, at its height of
    // 0.2. Their x values leave room for the main character at 5.9, between the frog at 4.4 and
    // the chick at 7.3.
    const AnimalLook animals[] = {
        {"Pig", Vector3(3.0f, 0.2f, -3.7f), Color(0.98f, 0.7f, 0.75f), Color(0.9f, 0.5f, 0.6f),
         Vector2(1.6f, 2.0f), AnimalLook::Pig},
        {"Frog", Vector3(4.4f, 0.2f, -3.3f), Color(0.45f, 0.8f, 0.3f), Color(0.2f, 0.4f, 0.15f),
         Vector2(1.8f, 2.4f), AnimalLook::Frog},
        {"Chick", Vector3(7.3f, 0.2f, -3.7f), Color(1.0f, 0.9f, 0.3f), Color(0.95f, 0.5f, 0.1f),
         Vector2(1.7f, 2.2f), AnimalLook::Chick},
        {"Elephant", Vector3(8.5f, 0.2f, -3.2f), Color(0.65f, 0.68f, 0.75f), Color(0.85f, 0.6f, 0.65f),
         Vector2(2.0f, 2.6f), AnimalLook::Elephant},
    };
    for (const AnimalLook& a : animals) BuildAnimal(a);

    BuildOverlay();
    Node("SplashBackButton", nullptr, Vector3(0))->AddComponent<SplashBackButton>();
}

}  // namespace content
