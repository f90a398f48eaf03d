/*
 * Assembles the player's bus as a tree of scene objects and hands back plain pointers to the
 * pieces that others need. The small helpers make one material, primitive, sound, particle system
 * or lamp each, and BuildPlayerBus calls them from the root outwards. Physics, motion and bus
 * logic sit on the root, while the visible shell hangs under a Body node that can shake on its
 * own. Positions come from the layout or from fixed numbers in the bus's frame. WireBusEffects
 * runs afterwards, once the cameras exist, and fills in the two camera links that the build leaves
 * open.
 */
#include "content/vehicles/BusBuilder.h"

#include <memory>
#include <vector>

#include "content/scenes/SceneParts.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusRearCamera.h"
#include "game/vehicles/Bus.h"
#include "game/vehicles/BusBlinker.h"
#include "game/vehicles/BusBrakeLight.h"
#include "game/vehicles/BusEvents.h"
#include "game/vehicles/BusGraphic.h"
#include "game/vehicles/BusNitro.h"
#include "game/vehicles/BusSounds.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarBody.h"
#include "game/vehicles/CarWhiskers.h"
#include "game/vehicles/ExhaustFumes.h"
#include "game/vehicles/PollenParticles.h"
#include "minigames/painting/TexturePlane.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingCamera.h"
#include "minigames/seating/SeatingGameWaitingSpot.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace {

// Makes a new material on each call, so parts share one only when the caller keeps the pointer and
// passes it on, as the shell pieces do with the yellow one.
MaterialPtr Lit(const Color& c, const char* shader = "Diffuse") {
    MaterialPtr m = engine::Material::Create(shader);
    m->SetColor(c);
    return m;
}

GameObject* Part(PrimitiveType type, MaterialPtr material, const std::string& name, Transform* parent,
                 const Vector3& localPosition, const Vector3& scale) {
    GameObject* o = engine::CreatePrimitive(type, std::move(material), name);
    // Position and scale are set after parenting and without keeping the world pose, so both are
    // read in the parent's frame.
    o->transform()->SetParent(parent, false);
    o->transform()->SetLocalPosition(localPosition);
    o->transform()->SetLocalScale(scale);
    return o;
}

// NameToLayer gives a negative number for a name the project does not define. Layer 0 then stands
// in, so the index can be passed to SetLayer as it is.
int LayerOrDefault(const char* name) {
    const int layer = engine::LayerMask::NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

// Adds a silent source to the object: nothing plays until some other code starts it. The volume
// control goes on the same object as the source, which is why each sound gets a node of its own.
engine::AudioSource* Sound(GameObject* o, const char* resource, bool loop, bool volumeControl) {
    auto* s = o->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->SetClip(engine::AudioClip::Load(resource));
    if (volumeControl)
        o->AddComponent<AudioVolumeControl>();
    return s;
}

engine::ParticleSystem* Particles(GameObject* o, const Color& color, float rate, bool playOnAwake) {
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->startColor = color;
    ps->emissionRate = rate;
    // Lifetime, speed and size are the same for all the bus's effects. A particle flies about 1.8
    // units (1.5 a second for 1.2 seconds), and the callers vary just colour, rate and start.
    ps->startLifetime = engine::MinMaxFloat(1.2f);
    ps->startSpeed = engine::MinMaxFloat(1.5f);
    ps->startSize = engine::MinMaxFloat(0.3f);
    auto* r = o->AddComponent<engine::ParticleSystemRenderer>();
    r->SetSharedMaterial(Lit(color, "Particles/Alpha Blended"));
    return ps;
}

// A lamp quad: a small white texture tinted by the quad's vertex colour, dark at start.
TexturePlane* Lamp(const std::string& name, Transform* parent, const Vector3& localPosition,
                   const Color& color) {
    GameObject* o = Node(name, parent, localPosition);
    // The quads face +Z in their own frame; the lamps look backwards.
    o->transform()->SetLocalRotation(engine::Quat::Euler(0, 180, 0));
    o->AddComponent<engine::MeshFilter>();
    auto* r = o->AddComponent<engine::MeshRenderer>();
    auto tex = engine::Texture2D::Create(16, 16);
    // One entry for each texel, 256 in all; the count must follow the texture's size if that
    // changes.
    std::vector<Color> white(16 * 16, Color::white());
    tex->SetPixels(white);
    tex->Apply();
    MaterialPtr m = engine::Material::Create("Sprites/Default");
    m->SetMainTexture(tex);
    r->SetSharedMaterial(m);
    auto* plane = o->AddComponent<TexturePlane>();
    plane->orthoCameraHeight = 12.0f;  // 16 pixels make a lamp half a unit wide
    // Alpha 0 makes the lamp invisible at first while the colour is already in place, so lighting
    // it is a matter of raising alpha.
    plane->color = Color(color.r, color.g, color.b, 0.0f);
    return plane;
}

// The bump shake: a short up-and-down bounce of the body node.
engine::AnimationClipPtr BumpShakeClip() {
    auto clip = engine::AnimationClip::Create("BusBumpShake");
    // The keys go up 0.18 at 0.08 s, down to -0.06 at 0.2 s and back to 0 at 0.35 s. The curve
    // sets the height outright, so the Body node has to rest at local y 0, or it would jump when
    // the clip starts.
    clip->SetCurve(
        "", "localPosition.y",
        engine::AnimationCurve::Linear({{0.0f, 0.0f}, {0.08f, 0.18f}, {0.2f, -0.06f}, {0.35f, 0.0f}}));
    return clip;
}

}  // namespace

// Creates objects before the components that point at them, and fills the result as it goes. The
// pointers in the result do not own anything and are good only while the bus's objects live. On
// return, the nitro's ownCamera and the graphic's insideCamera are still to be set by
// WireBusEffects.
BusParts BuildPlayerBus(const std::string& name, const Vector3& position, const BusLayout& L) {
    BusParts out;
    const int insideLayer = LayerOrDefault("insideitems");
    const int touchLayer = LayerOrDefault("DrivingTouchables");
    // With the default layout, length is 8.1, midZ 0.05, height 2.65 and midY 1.775. The middle is
    // not at z 0 because the origin is the rear ground point, not the centre of the body.
    const float length = L.frontZ - L.rearZ;
    const float midZ = (L.frontZ + L.rearZ) * 0.5f;
    const float height = L.roofY - L.floorY;
    const float midY = (L.roofY + L.floorY) * 0.5f;

    GameObject* root = GameObject::Create(name);
    out.root = root;
    Transform* rt = root->transform();
    rt->SetPosition(position);

    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetMass(2000.0f);
    rb->SetUseGravity(false);  // the motion model does its own falling
    // Collisions can push the bus but not tip or spin it; its heading is left to the code that
    // steers it.
    rb->SetConstraints(engine::FreezeRotation);
    auto* collider = root->AddComponent<engine::BoxCollider>();
    // One box around the whole body, by default y 0.45 to 3.1 and z -4 to 4.1. It sits on the
    // root, so the shake of the Body node does not move it.
    collider->SetCenter(Vector3(0, midY, midZ));
    collider->SetSize(Vector3(L.halfWidth * 2.0f, height, length));

    // Ground points: rear at the origin, the others where the wheels stand. The rays
    // start one unit above them, inside the bus's own box, which they therefore miss.
    GameObject* bottoms = Node("GroundPoints", rt, Vector3(0));
    GameObject* rear = Node("RearBottom", bottoms->transform(), Vector3(0, 0, 0));
    GameObject* front = Node("FrontBottom", bottoms->transform(), Vector3(0, 0, L.frontBottomZ));
    // The side points lie 0.15 inside the body's edge and halfway between rear and front: x -1.1
    // and 1.1, z 1.5 by default.
    GameObject* left =
        Node("LeftBottom", bottoms->transform(), Vector3(-(L.halfWidth - 0.15f), 0, L.frontBottomZ * 0.5f));
    GameObject* right =
        Node("RightBottom", bottoms->transform(), Vector3(L.halfWidth - 0.15f, 0, L.frontBottomZ * 0.5f));

    auto* car = root->AddComponent<Car>();
    out.car = car;
    car->maxSpeed = 12.0f;
    car->accel = 6.0f;
    car->breakTimeFromMaxSpeedTo0 = 2.0f;
    car->normalTimeFromMaxSpeedTo0 = 6.0f;
    car->steerDegreeSecond = 0.9f;
    // Gentle evades: the player steers the bus, the whiskers only nudge it off walls.
    car->evadeDegreeSecondNormal = 0.4f;
    car->evadeDegreeSecondUrgent = 0.8f;
    car->minNormalEvadeDistance = 1.0f;
    car->minEmenrgencyEvadeDistance = 1.0f;
    car->doubleSpeedInEditor = false;
    // The four points are children of the root and travel with the bus, so the car can read them
    // as the places where it meets the ground.
    car->rearBottomPoint = rear->transform();
    car->frontBottomPoint = front->transform();
    car->leftBottomPoint = left->transform();
    car->rightBottomPoint = right->transform();

    // Whiskers from just in front of the bumper, so that they never cross the bus itself.
    auto* whiskers = root->AddComponent<CarWhiskers>();
    out.whiskers = whiskers;
    GameObject* whiskerRoot = Node("Whiskers", rt, Vector3(0));
    // By default z 4.4, ahead of the collider's front at 4.1 and of the bumper, which ends at
    // 4.225.
    const Vector3 centre(0, 1.0f, L.frontZ + 0.3f);
    MaterialPtr markerMat = Lit(Color(1, 0, 1, 1), "Unlit/Color");
    // The whisker points are small visible spheres sharing one magenta material; the car logic
    // gets their transforms alone.
    auto marker = [&](const std::string& n, const Vector3& p) {
        return Part(PrimitiveType::Sphere, markerMat, n, whiskerRoot->transform(), p, Vector3(0.2f))
            ->transform();
    };
    whiskers->whiskerCenterPoint = marker("WhiskerCenter", centre);
    // The front whisker reaches 4 units ahead. The side ones go 2.4 out and 2.4 ahead, which is 45
    // degrees and about 3.4 units long.
    whiskers->frontWhiskerPoint = marker("WhiskerFront", centre + Vector3(0, 0, 4.0f));
    whiskers->leftWhiskerPoint = marker("WhiskerLeft", centre + Vector3(-2.4f, 0, 2.4f));
    whiskers->rightWhiskerPoint = marker("WhiskerRight", centre + Vector3(2.4f, 0, 2.4f));

    auto* bus = root->AddComponent<Bus>();
    out.bus = bus;

    // The body.
    GameObject* bodyNode = Node("Body", rt, Vector3(0));
    auto* body = bodyNode->AddComponent<CarBody>();
    out.body = body;
    auto* anim = bodyNode->AddComponent<engine::Animation>();
    anim->SetClip(BumpShakeClip());
    // The shake must wait until it is asked for; otherwise the bus would bounce once as the scene
    // starts.
    anim->playAutomatically = false;
    MaterialPtr yellow = Lit(Color(1.0f, 0.82f, 0.1f, 1));
    // The materials that other components hold on to get names, so that they can be told apart at
    // run time.
    yellow->SetName("BusOutside");
    MaterialPtr windows = Lit(Color(0.45f, 0.7f, 0.95f, 0.6f), "Transparent/Diffuse");
    windows->SetName("BusWindows");
    MaterialPtr tunnelWindows = Lit(Color(0.2f, 0.25f, 0.35f, 0.8f), "Transparent/Diffuse");
    tunnelWindows->SetName("BusWindowsTunnel");
    MaterialPtr black = Lit(Color(0.08f, 0.08f, 0.08f, 1));
    MaterialPtr grey = Lit(Color(0.55f, 0.55f, 0.6f, 1));
    MaterialPtr seatMat = Lit(Color(0.2f, 0.45f, 0.85f, 1));
    Transform* bt = bodyNode->transform();
    // The lower body as a floor and four walls, so that the seating camera inside sees
    // the seats and the passengers; from outside it looks like one box.
    const float shellH = height * 0.6f;
    // The walls take the lower 60 percent of the height: by default 1.59 high, centred at 1.245,
    // from 0.45 up to 2.04.
    const float shellY = L.floorY + shellH * 0.5f;
    Part(PrimitiveType::Cube, yellow, "Shell", bt, Vector3(0, L.floorY + 0.05f, midZ),
         Vector3(L.halfWidth * 2.0f, 0.1f, length));
    // Each wall is 0.1 thick and its centre is moved in by half of that, so the outer face lies
    // flush with the collider's side.
    for (float side : {-1.0f, 1.0f})
        Part(PrimitiveType::Cube, yellow, "ShellSide", bt, Vector3(side * (L.halfWidth - 0.05f), shellY, midZ),
             Vector3(0.1f, shellH, length));
    Part(PrimitiveType::Cube, yellow, "ShellFront", bt, Vector3(0, shellY, L.frontZ - 0.05f),
         Vector3(L.halfWidth * 2.0f, shellH, 0.1f));
    Part(PrimitiveType::Cube, yellow, "ShellRear", bt, Vector3(0, shellY, L.rearZ + 0.05f),
         Vector3(L.halfWidth * 2.0f, shellH, 0.1f));
    Part(PrimitiveType::Cube, yellow, "Roof", bt, Vector3(0, L.roofY - 0.1f, midZ),
         Vector3(L.halfWidth * 2.0f, 0.2f, length));
    std::vector<engine::Ref<engine::Renderer>> windowRenderers;
    // Makes a pane and records its renderer, so that all the windows can later be given another
    // material together. A new pane should go through here, or it would be left out of that list.
    auto pane = [&](const std::string& n, const Vector3& p, const Vector3& s) {
        GameObject* w = Part(PrimitiveType::Cube, windows, n, bt, p, s);
        windowRenderers.push_back(w->GetComponent<engine::Renderer>());
    };
    // The panes fill the gap between walls and roof exactly. By default they are 0.86 high and
    // centred at 2.47, so they run from 2.04 to 2.9, where the 0.2 thick roof begins.
    const float windowY = L.floorY + height * 0.6f + (height * 0.4f - 0.2f) * 0.5f;
    const float windowH = height * 0.4f - 0.2f;
    pane("WindowLeft", Vector3(-L.halfWidth + 0.05f, windowY, midZ), Vector3(0.1f, windowH, length - 0.2f));
    pane("WindowRight", Vector3(L.halfWidth - 0.05f, windowY, midZ), Vector3(0.1f, windowH, length - 0.2f));
    pane("Windscreen", Vector3(0, windowY, L.frontZ - 0.05f),
         Vector3(L.halfWidth * 2.0f - 0.2f, windowH, 0.1f));
    pane("RearWindow", Vector3(0, windowY, L.rearZ + 0.05f),
         Vector3(L.halfWidth * 2.0f - 0.2f, windowH, 0.1f));
    // The first number is the side, multiplied by the half width; the second is z. The rear wheels
    // stand at z 0, level with the rear ground point, and the front ones level with the front
    // point.
    for (auto [n, x, z] : {std::tuple{"WheelRearLeft", -1.0f, 0.0f}, std::tuple{"WheelRearRight", 1.0f, 0.0f},
                           std::tuple{"WheelFrontLeft", -1.0f, L.frontBottomZ},
                           std::tuple{"WheelFrontRight", 1.0f, L.frontBottomZ}}) {
        GameObject* w = Part(PrimitiveType::Cylinder, black, n, bt, Vector3(x * L.halfWidth, 0.45f, z),
                             Vector3(0.9f, 0.15f, 0.9f));
        // A cylinder stands upright along its y axis; the quarter turn lays that axis across the
        // bus as an axle.
        w->transform()->SetLocalRotation(engine::Quat::Euler(0, 0, 90));
    }
    Part(PrimitiveType::Cube, grey, "Bumper", bt, Vector3(0, 0.55f, L.frontZ + 0.05f),
         Vector3(L.halfWidth * 2.0f, 0.25f, 0.15f));
    // The body receives both window materials and the list of panes, which is what a swap between
    // normal and tunnel windows needs.
    body->car = car;
    body->isBus = true;
    body->bodyMaterial = yellow;
    body->windowsNormalMaterial = windows;
    body->windowsTunnelMaterial = tunnelWindows;
    body->windowRenderers = windowRenderers;
    bus->body = body;
    // The same material object that the panes start with, so a change made through the bus shows
    // on them too.
    bus->windowsMaterial = windows;

    // Seats, waiting spots, door points, drag area and the seating camera, inside the bus.
    GameObject* inside = Node("Inside", rt, Vector3(0));
    Transform* it = inside->transform();
    // Five seats in three rows, the front row having just the one at x 0.6. The heights are fixed
    // numbers that suit the default floor, whose top is at 0.55, so a layout with another floorY
    // needs new ones.
    const Vector3 seatPlaces[] = {{0.6f, 0.9f, 0.4f},
                                  {0.6f, 0.9f, -1.1f},
                                  {-0.6f, 0.9f, -1.1f},
                                  {0.6f, 0.9f, -2.6f},
                                  {-0.6f, 0.9f, -2.6f}};
    // Ids follow the order of the table, 0 to 4. Reordering the table renumbers the seats.
    int seatId = 0;
    for (const Vector3& p : seatPlaces) {
        GameObject* seatNode = Node("Seat" + std::to_string(seatId), it, p);
        Part(PrimitiveType::Cube, seatMat, "Cushion", seatNode->transform(), Vector3(0),
             Vector3(0.8f, 0.2f, 0.7f));
        Part(PrimitiveType::Cube, seatMat, "Back", seatNode->transform(), Vector3(0, 0.4f, -0.3f),
             Vector3(0.8f, 0.7f, 0.12f));
        // At height 1.05 in the bus's frame, just above the cushion's top at 1.0.
        GameObject* point = Node("SeatingPoint", seatNode->transform(), Vector3(0, 0.15f, 0));
        GameObject* area = Node("ClickArea", seatNode->transform(), Vector3(0, 0.2f, 0));
        area->SetLayer(touchLayer);
        auto* box = area->AddComponent<engine::BoxCollider>();
        // Down to the floor: an animal let go over the seat stands at floor height.
        box->SetCenter(Vector3(0, -0.05f, 0));
        // With the seat node at 0.9, the box covers y 0.5 to 1.6, from just under the floor's
        // surface to above the back's middle.
        box->SetSize(Vector3(0.8f, 1.1f, 0.7f));
        // A trigger reports touches and overlaps without pushing anything, which matters inside
        // the bus's own collider.
        box->SetIsTrigger(true);
        auto* detector = area->AddComponent<InputDetectorBehaviour>();
        auto* seat = seatNode->AddComponent<Seat>();
        seat->id = seatId;
        seat->seatingPoint = point->transform();
        seat->clickArea = detector;
        ++seatId;
    }
    // Two spots in the aisle at z 1.6 and 0.4, standing on the floor's top at 0.55. The front one
    // is first in the bus's list.
    for (int i = 0; i < 2; ++i) {
        GameObject* spot = Node("WaitingSpot" + std::to_string(i), it, Vector3(0.0f, 0.55f, 1.6f - 1.2f * i));
        bus->seatingGameWaitPoints.push_back(spot->AddComponent<SeatingGameWaitingSpot>());
    }
    // Both walk spots are outside the right-hand wall at ground height, y 0: by default x 2.05 for
    // walking in and 3.75 for walking out.
    bus->seatingWalkInSpot = Node("WalkInSpot", it, Vector3(L.halfWidth + 0.8f, 0.0f, 2.4f))->transform();
    bus->seatingWalkOutSpot = Node("WalkOutSpot", it, Vector3(L.halfWidth + 2.5f, 0.0f, 2.4f))->transform();
    GameObject* dragArea = Node("DragArea", it, Vector3(0, 1.2f, midZ));
    dragArea->SetLayer(insideLayer);
    auto* dragBox = dragArea->AddComponent<engine::BoxCollider>();
    // Slightly smaller than the interior, by default 2.2 wide and 7.1 long, from y 0.5 to 1.9, so
    // a dragged passenger stays clear of the walls.
    dragBox->SetSize(Vector3(L.halfWidth * 2.0f - 0.3f, 1.4f, length - 1.0f));
    dragBox->SetIsTrigger(true);
    bus->seatingGameDragArea = dragBox;
    GameObject* seatingCam = Node("SeatingCamera", it, Vector3(0, L.roofY - 0.4f, L.frontZ - 0.5f));
    // The camera hangs under the roof near the windscreen. The half turn makes it look back along
    // the bus and the 28 degrees tilt it down onto the seats.
    seatingCam->transform()->SetLocalRotation(engine::Quat::Euler(28, 180, 0));
    auto* cam = seatingCam->AddComponent<engine::Camera>();
    cam->fieldOfView = 70.0f;
    cam->nearClipPlane = 0.1f;
    cam->depth = 5.0f;
    seatingCam->AddComponent<engine::AudioListener>();
    out.seatingCamera = seatingCam->AddComponent<SeatingCamera>();
    bus->seatingCamera = out.seatingCamera;

    // Lamps on the back, the brake lamp in the middle.
    GameObject* lamps = Node("Lamps", rt, Vector3(0));
    // The lamps sit 0.03 behind the rear wall's outer face; in the same plane the two surfaces
    // would flicker through each other.
    const float lampZ = L.rearZ - 0.03f;
    TexturePlane* leftLamp = Lamp("BlinkerLeft", lamps->transform(),
                                  Vector3(-L.halfWidth + 0.1f, 0.8f, lampZ), Color(1.0f, 0.55f, 0.0f, 1));
    TexturePlane* rightLamp = Lamp("BlinkerRight", lamps->transform(),
                                   Vector3(L.halfWidth - 0.6f, 0.8f, lampZ), Color(1.0f, 0.55f, 0.0f, 1));
    TexturePlane* brakeLamp =
        Lamp("BrakeLight", lamps->transform(), Vector3(-0.25f, 0.8f, lampZ), Color(1.0f, 0.05f, 0.05f, 1));
    // The light components go on the lamp's own object, next to the TexturePlane whose colour
    // shows the light.
    out.leftBlinker = leftLamp->gameObject()->AddComponent<BusBlinker>();
    out.leftBlinker->isLeft = true;
    out.rightBlinker = rightLamp->gameObject()->AddComponent<BusBlinker>();
    out.rightBlinker->isLeft = false;
    out.brakeLight = brakeLamp->gameObject()->AddComponent<BusBrakeLight>();

    // Effects.
    GameObject* fx = Node("Effects", rt, Vector3(0));
    GameObject* flames = Node("BoostFlames", fx->transform(), Vector3(0));
    MaterialPtr flame = Lit(Color(1.0f, 0.45f, 0.05f, 1), "Unlit/Color");
    for (float x : {-0.7f, 0.7f}) {
        GameObject* f = Part(PrimitiveType::Capsule, flame, "Flame", flames->transform(),
                             Vector3(x, 0.6f, L.rearZ - 0.5f), Vector3(0.3f, 0.4f, 0.3f));
        // Lays the upright capsule along z, so that the flame points out of the back.
        f->transform()->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
        bus->boostRenderers.push_back(f->GetComponent<engine::Renderer>());
    }
    GameObject* bump = Node("BumpParticles", fx->transform(), Vector3(0, 0.8f, L.frontZ + 0.2f));
    // Rate 0 means no steady stream: one burst of 20 at time 0 is all that comes out each time the
    // system is played. Without looping it is over after half a second of emission.
    bus->bumpParticles = Particles(bump, Color(0.9f, 0.9f, 0.8f, 1), 0.0f, false);
    bus->bumpParticles->bursts.push_back({0.0f, 20});
    bus->bumpParticles->loop = false;
    bus->bumpParticles->duration = 0.5f;
    GameObject* pollen = Node("Pollen", fx->transform(), Vector3(0, 2.0f, L.frontZ + 3.0f));
    // Turned to face the bus from 3 units ahead of it, so the pollen drifts towards the
    // windscreen.
    pollen->transform()->SetLocalRotation(engine::Quat::Euler(0, 180, 0));
    Particles(pollen, Color(1.0f, 0.95f, 0.4f, 0.8f), 12.0f, false);
    pollen->AddComponent<PollenParticles>();
    GameObject* fumes = Node("ExhaustFumes", fx->transform(), Vector3(0.8f, 0.35f, L.rearZ - 0.1f));
    fumes->transform()->SetLocalRotation(engine::Quat::Euler(0, 180, 0));
    // Unlike the other two systems, this one runs from the start. At 6 a second and 1.2 s of life,
    // about 7 puffs are in the air at a time.
    Particles(fumes, Color(0.6f, 0.6f, 0.6f, 0.6f), 6.0f, true);
    fumes->AddComponent<ExhaustFumes>();
    GameObject* nitro = Node("Nitro", fx->transform(), Vector3(0));
    out.nitro = nitro->AddComponent<BusNitro>();
    out.nitro->sound = Sound(nitro, "sounds/swipe", true, true);
    GameObject* graphic = Node("BusGraphic", fx->transform(), Vector3(0));
    out.graphic = graphic->AddComponent<BusGraphic>();

    // Sounds.
    GameObject* sounds = Node("Sounds", rt, Vector3(0));
    out.sounds = root->AddComponent<BusSounds>();
    // The standing and driving engine sounds use the same clip, but each has its own source and
    // volume control, so the two can be mixed separately. The crash, door and bump sounds play
    // once and have no such control.
    out.sounds->stationarySound =
        Sound(Node("EngineStationary", sounds->transform(), Vector3(0)), "sounds/engine", true, true);
    out.sounds->drivingSound =
        Sound(Node("EngineDriving", sounds->transform(), Vector3(0)), "sounds/engine", true, true);
    out.sounds->crashSound =
        Sound(Node("Crash", sounds->transform(), Vector3(0)), "sounds/crash", false, false);
    out.sounds->doorSound = Sound(Node("Door", sounds->transform(), Vector3(0)), "sounds/door", false, false);
    out.sounds->bumpSound = Sound(Node("Bump", sounds->transform(), Vector3(0)), "sounds/bump", false, false);

    out.events = root->AddComponent<BusEvents>();
    // The shell's own yellow material, also held by the body, so a change made to it through the
    // events shows on the whole outside.
    out.events->busOutsideMaterial = yellow;
    return out;
}

// Call it after BuildPlayerBus, when the cameras are built. Each half is skipped when its bus part
// is missing.
void WireBusEffects(const BusParts& parts, BusRearCamera* rearCamera, BusInsideCamera* insideCamera) {
    if (parts.nitro && rearCamera) {
        parts.nitro->ownCamera = rearCamera->GetCamera();
        // The detector is optional: without one the nitro still gets its camera but hears no
        // touches. The listener is the nitro's game object, not the component.
        if (auto* detector = rearCamera->GetComponent<InputDetectorBehaviour>())
            detector->addExternalListener(parts.nitro->gameObject());
    }
    // The camera is not checked here, so passing none clears a link set earlier.
    if (parts.graphic)
        parts.graphic->insideCamera = insideCamera;
}

}  // namespace content
