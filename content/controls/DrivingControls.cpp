/*
 * Builds the bus's two cameras, its cockpit and the on-screen driving controls from primitives,
 * picture quads and game components. CreateDrivingCameras comes first: it hangs the rear rig, the
 * inside rig and the cockpit on the bus node and returns pointers to their parts.
 * CreateOverlayControls takes that result to connect the camera switch and the wiper button. The
 * overlay sits far from the world under an orthographic camera that draws only the touch layer,
 * which both functions obtain from DrivingTouchablesLayer.
 */
#include "content/controls/DrivingControls.h"

#include "content/controls/TutorialHints.h"
#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Pictures.h"

#include <string>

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
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "game/controls/BrakeButton.h"
#include "game/controls/BusDrivingTovik.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusMirror.h"
#include "game/controls/BusRadio.h"
#include "game/controls/BusRearCamera.h"
#include "game/controls/CameraSwitchButton.h"
#include "game/controls/DrivingGameFlare.h"
#include "game/controls/GUICamera.h"
#include "game/controls/HornButton.h"
#include "game/controls/NewGearShifter.h"
#include "game/controls/SteeringWheel.h"
#include "game/controls/WiperButton.h"
#include "game/vehicles/Bus.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace content {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr const char* kTouchLayerName = "DrivingTouchables";
// Far below the road (parked patches wait at +5000, free animals at -5000), so that no
// overlay ray can meet the world.
const Vector3 kOverlayOrigin(0, -2000, 0);
// Has to stay between the overlay camera's clip planes, 0.1 and 20, with room for parts placed a
// little before or behind it.
constexpr float kOverlayDepth = 5.0f;  // in front of the overlay camera

// Keeps its colour whatever the scene's lights do. Each call makes a new material, so recolouring
// one part, such as the lever's glow, leaves the others alone.
MaterialPtr Unlit(const Color& c) {
    MaterialPtr m = engine::Material::Create("Unlit/Color");
    m->SetColor(c);
    return m;
}

MaterialPtr Lit(const Color& c) {
    MaterialPtr m = engine::Material::Create("Diffuse");
    m->SetColor(c);
    return m;
}

GameObject* Part(PrimitiveType type, MaterialPtr material, const std::string& name, Transform* parent,
                 const Vector3& localPosition, const Vector3& scale, int layer) {
    GameObject* o = engine::CreatePrimitive(type, std::move(material), name);
    o->SetLayer(layer);
    o->transform()->SetParent(parent, false);
    o->transform()->SetLocalPosition(localPosition);
    o->transform()->SetLocalScale(scale);
    return o;
}

// An empty object whose scale is left alone, so children hung on it are not stretched as they
// would be under a flattened cube or disc.
GameObject* Node(const std::string& name, Transform* parent, const Vector3& localPosition, int layer) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLayer(layer);
    o->transform()->SetLocalPosition(localPosition);
    return o;
}

// A touch target: a trigger box (it only catches rays) and the detector.
InputDetectorBehaviour* MakeTouchable(GameObject* o, const Vector3& center = Vector3(0),
                                      const Vector3& size = Vector3(1)) {
    // The box is measured in the object's own space: on a scaled cube the default size of 1 fits
    // the visible shape, while a plain node needs its real size. The detector is returned so that
    // the caller can set options on it.
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    box->SetIsTrigger(true);
    return o->AddComponent<InputDetectorBehaviour>();
}

// Adds a source to the object itself, so two calls on one object, as for the radio's click and
// scan sounds, give two sources that can play independently. Nothing sounds until it is played.
engine::AudioSource* Sound(GameObject* o, const char* resource, bool loop = false) {
    auto* s = o->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->SetClip(engine::AudioClip::Load(resource));
    return s;
}

// Forward, turned to the back at 0.8 s (held there by its handler), forward again at 1.6 s.
engine::AnimationClipPtr LookBackClip() {
    // The events share their times with the curve's keys: 0.8 s is the turning point at 165
    // degrees and 1.6 s the return to 0. Moving a key means moving its event too, or the handler
    // is told at the wrong angle.
    auto clip = AnimationClip::Create("InsideCameraLookBack");
    clip->SetCurve("", "localEulerAngles.y", AnimationCurve::Smooth({{0.0f, 0.0f}, {0.8f, 165.0f}, {1.6f, 0.0f}}));
    clip->AddEvent(0.8f, "OnAnimationAtBack");
    clip->AddEvent(1.6f, "OnAnimationAtForward");
    clip->wrapMode = engine::WrapMode::Once;
    return clip;
}

// One stroke of both blades: up over the windscreen and back to rest.
engine::AnimationClipPtr WipeClip() {
    // Both blades use one curve and so sweep in step, reaching 100 degrees at 0.6 s. The paths are
    // the names of the pivot nodes that BuildCockpit puts under the animated object; renaming a
    // pivot there would leave its blade still.
    auto clip = AnimationClip::Create("Wipe");
    const AnimationCurve stroke = AnimationCurve::Smooth({{0.0f, 0.0f}, {0.6f, 100.0f}, {1.2f, 0.0f}});
    clip->SetCurve("WiperLeft", "localEulerAngles.z", stroke);
    clip->SetCurve("WiperRight", "localEulerAngles.z", stroke);
    clip->wrapMode = engine::WrapMode::Once;
    return clip;
}

// The curve sets the height outright instead of multiplying it, so the caller passes the radio's
// own height. From 0.12 it swells to 0.156 at 0.25 s and is back at 0.5 s, where the loop joins
// without a jump.
engine::AnimationClipPtr RadioPulseClip(float baseHeight) {
    auto clip = AnimationClip::Create("RadioPulse");
    clip->SetCurve("", "localScale.y",
                   AnimationCurve::Smooth({{0.0f, baseHeight}, {0.25f, baseHeight * 1.3f}, {0.5f, baseHeight}}));
    clip->wrapMode = engine::WrapMode::Loop;
    return clip;
}

// Splits the view into a rig and a lens. The rig is on the touch layer and carries the pitch, the
// touch area and the script; the lens below it is on layer 0 and holds the camera and the
// listener.
void BuildRearCamera(DrivingCameras& out, Transform* busNode, Car* car, const CockpitLayout& layout, int layer) {
    GameObject* rig = Node("BusRearCamera", busNode, layout.rearCamera, layer);
    rig->transform()->SetLocalEulerAngles(Vector3(layout.rearCameraPitch, 0, 0));
    // The drag-steering touch area: a thin trigger just in front of the lens, so that a
    // touch anywhere on the rear view reaches the rig (overlay controls are cast first).
    MakeTouchable(rig, Vector3(0, 0, 0.6f), Vector3(2.4f, 1.1f, 0.02f));

    GameObject* lens = Node("RearCamera", rig->transform(), Vector3(0), 0);
    // Only this lens gets the tag; the inside lens is built without it.
    lens->SetTag("MainCamera");
    auto* cam = lens->AddComponent<engine::Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 1000;
    cam->backgroundColor = Color(0.55f, 0.78f, 0.95f);
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    lens->AddComponent<engine::AudioListener>();

    out.rear = rig->AddComponent<BusRearCamera>();
    out.rear->car = car;
    // Its Awake finds these too, but only after the scene is built; other builders ask
    // GetCamera() before that.
    out.rear->ownCamera = cam;
    out.rear->ownAudioListener = lens->GetComponent<engine::AudioListener>();
    out.rear->ownTransform = rig->transform();
}

// Uses the same split as the rear view. The look-back clip turns the rig, and the lens follows as
// its child.
void BuildInsideCamera(DrivingCameras& out, Transform* busNode, const CockpitLayout& layout, int layer) {
    GameObject* rig = Node("BusInsideCamera", busNode, layout.driverEye, layer);
    auto* anim = rig->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    anim->SetClip(LookBackClip());
    anim->AddClip(anim->clip());
    // No collider: the detector only puts the rig on the list that hears every touch.
    rig->AddComponent<InputDetectorBehaviour>();

    GameObject* lens = Node("InsideCamera", rig->transform(), Vector3(0), 0);
    auto* cam = lens->AddComponent<engine::Camera>();
    cam->fieldOfView = 70;
    // Much closer than the rear camera's 0.3, because cockpit parts surround this eye: the
    // steering wheel's mount is only 0.75 ahead of it.
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 1000;
    cam->backgroundColor = Color(0.55f, 0.78f, 0.95f);
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    auto* flare = lens->AddComponent<engine::FlareLayer>();
    auto* listener = lens->AddComponent<engine::AudioListener>();
    // The rear view is the first one on.
    cam->SetEnabled(false);
    flare->SetEnabled(false);
    // The rear lens already has an active listener, so a second one must not be on at the same
    // time.
    listener->SetEnabled(false);

    out.inside = rig->AddComponent<BusInsideCamera>();
    out.inside->ownCamera = cam;
    out.inside->switchSound = Sound(rig, "sounds/swipe");
}

// Wheel, mirror and radio are placed as offsets from the driver's eye, so a layout with another
// eye position moves them together. Parts to be touched go on the given layer; wipers, driver and
// flare stay on layer 0.
void BuildCockpit(DrivingCameras& out, Transform* busNode, Car* car, const CockpitLayout& layout, int layer) {
    const Vector3 eye = layout.driverEye;

    // The wheel's mount leans it towards the driver; the wheel itself turns about its
    // local up axis from an identity rotation.
    GameObject* mount = Node("SteeringWheelMount", busNode, eye + Vector3(0, -0.45f, 0.75f), layer);
    mount->transform()->SetLocalEulerAngles(Vector3(-60, 0, 0));
    GameObject* wheel = Part(PrimitiveType::Cylinder, Lit(Color(0.15f, 0.15f, 0.18f)), "SteeringWheel",
                             mount->transform(), Vector3(0), Vector3(0.6f, 0.03f, 0.6f), layer);
    // The disc only carries the collider; the driver sees the wheel's picture on its face.
    wheel->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    // The picture inherits the wheel's scale of (0.6, 0.03, 0.6): its size of 1 becomes 0.6, and y
    // 1.05 becomes about 0.03, just above the disc's top at local y 1.
    GameObject* face = PictureQuad("WheelFace", pictures::SteeringWheel(), wheel->transform(), Vector3(0, 1.05f, 0),
                                   engine::Vector2(1.0f, 1.0f), layer);
    face->transform()->SetLocalEulerAngles(Vector3(90, 0, 0));  // its front towards the driver
    // The height of 2 covers the disc from local y -1 to 1, only 0.06 after scaling. Of the
    // controls built here, the wheel alone has detectMove set.
    MakeTouchable(wheel, Vector3(0), Vector3(1, 2, 1))->detectMove = true;
    out.wheel = wheel->AddComponent<SteeringWheel>();
    out.wheel->car = car;
    out.wheel->insideCamera = out.inside;

    GameObject* mirror = Part(PrimitiveType::Cube, Lit(Color(0.8f, 0.85f, 0.9f)), "BusMirror", busNode,
                              eye + Vector3(0.55f, 0.3f, 0.9f), Vector3(0.45f, 0.16f, 0.04f), layer);
    MakeTouchable(mirror);
    // The cube's near face is at local z -0.5, so -0.51 keeps the picture just in front and the
    // two surfaces do not flicker through each other. The radio's face is placed the same way.
    PictureQuad("MirrorFace", pictures::Mirror(), mirror->transform(), Vector3(0, 0, -0.51f), engine::Vector2(1, 1),
                layer);
    out.mirror = mirror->AddComponent<BusMirror>();

    const Vector3 radioSize(0.3f, 0.12f, 0.15f);
    GameObject* radio = Part(PrimitiveType::Cube, Lit(Color(0.25f, 0.2f, 0.35f)), "BusRadio", busNode,
                             eye + Vector3(0.5f, -0.5f, 0.9f), radioSize, layer);
    MakeTouchable(radio);
    PictureQuad("RadioFace", pictures::Radio(), radio->transform(), Vector3(0, 0, -0.51f), engine::Vector2(1, 1), layer);
    auto* radioAnim = radio->AddComponent<engine::Animation>();
    radioAnim->playAutomatically = false;
    radioAnim->SetClip(RadioPulseClip(radioSize.y));
    radioAnim->AddClip(radioAnim->clip());
    out.radio = radio->AddComponent<BusRadio>();
    out.radio->switchSound = Sound(radio, "sounds/click");
    out.radio->scanSound = Sound(radio, "sounds/load");
    // Each station gets its own looping source on its own node, and the order of this list becomes
    // the order of the radio's sources.
    for (const char* station : {"music/TovB_Splash Screen Music", "music/TovB_Mini Games Track"}) {
        GameObject* s = Node("Station", radio->transform(), Vector3(0), layer);
        out.radio->sources.push_back(Sound(s, station, true));
    }
    // Under the radio's height of 0.12, a local y of 2 puts the emitter 0.24 above the radio's
    // centre.
    GameObject* notes = Node("MusicNotes", radio->transform(), Vector3(0, 2.0f, 0), layer);
    auto* ps = notes->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    // In world space, notes already released stay where they were while the bus drives on, instead
    // of being carried along with the radio.
    ps->simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->startLifetime = engine::MinMaxFloat{1.2f};
    ps->startSpeed = engine::MinMaxFloat{0.3f};
    ps->startSize = engine::MinMaxFloat{0.08f};
    ps->startColor = Color(1.0f, 0.85f, 0.1f);
    ps->emissionRate = 4;
    ps->shapeAngle = 15;
    ps->shapeRadius = 0.05f;
    notes->transform()->SetLocalEulerAngles(Vector3(-90, 0, 0));  // the cone opens upwards
    notes->AddComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(Unlit(Color(1.0f, 0.85f, 0.1f)));
    out.radio->musicNotes = ps;

    // The wipers at the foot of the windscreen, resting flat; the button's animation.
    GameObject* wipers = Node("Wipers", busNode, layout.windscreen, 0);
    // The pivots are 1.1 apart and the blades 1 long. Each blade is shifted by 0.5 so that its
    // end, not its middle, lies on the pivot: at rest the left one covers x -1.0 to 0 and the
    // right one 0.1 to 1.1, without overlap.
    const float pivots[] = {-1.0f, 0.1f};
    const char* names[] = {"WiperLeft", "WiperRight"};
    for (int i = 0; i < 2; ++i) {
        GameObject* pivot = Node(names[i], wipers->transform(), Vector3(pivots[i], 0, 0), 0);
        Part(PrimitiveType::Cube, Lit(Color(0.1f, 0.1f, 0.1f)), "Blade", pivot->transform(), Vector3(0.5f, 0, 0),
             Vector3(1.0f, 0.04f, 0.04f), 0);
    }
    // Kept in the result, together with the sound, because the button that uses them is built
    // later by CreateOverlayControls.
    out.wipers = wipers->AddComponent<engine::Animation>();
    out.wipers->playAutomatically = false;
    out.wipers->SetClip(WipeClip());
    out.wipers->AddClip(out.wipers->clip());
    out.wiperSound = Sound(wipers, "sounds/swipe");

    // The driver, seen from the rear view and hidden in the inside view.
    GameObject* driver = Node("BusDrivingTovik", busNode, layout.driverSeat, 0);
    Part(PrimitiveType::Capsule, Lit(Color(0.95f, 0.55f, 0.15f)), "Body", driver->transform(), Vector3(0, 0.45f, 0),
         Vector3(0.5f, 0.45f, 0.5f), 0);
    Part(PrimitiveType::Sphere, Lit(Color(0.98f, 0.8f, 0.6f)), "Head", driver->transform(), Vector3(0, 1.15f, 0),
         Vector3(0.45f), 0);
    out.driver = driver->AddComponent<BusDrivingTovik>();

    GameObject* flare = Node("DrivingGameFlare", busNode, layout.flare, 0);
    flare->AddComponent<engine::LensFlare>();
    out.flare = flare->AddComponent<DrivingGameFlare>();
}

}  // namespace

// Looks the layer up by name and switches off its collisions with all 32 layers, itself included,
// so the touch boxes push nothing and can still be found by rays. Calling it again only repeats
// the same settings, so both public builders can do so.
int DrivingTouchablesLayer() {
    const int layer = engine::LayerMask::NameToLayer(kTouchLayerName);
    // With no layer of that name, layer 0 stands in and the collision settings stay untouched;
    // cutting layer 0 off would stop ordinary objects from colliding.
    if (layer < 0)
        return 0;
    for (int other = 0; other < 32; ++other)
        engine::Physics::IgnoreLayerCollision(layer, other, true);
    return layer;
}

// The bus may be null: cameras and cockpit are still built and returned, and only the links from
// the bus to them are left out. The bus node is needed in any case, as the parent of it all.
DrivingCameras CreateDrivingCameras(Transform* busNode, Car* car, Bus* bus, const CockpitLayout& layout) {
    const int layer = DrivingTouchablesLayer();
    DrivingCameras out;
    BuildRearCamera(out, busNode, car, layout, layer);
    BuildInsideCamera(out, busNode, layout, layer);
    // Comes after the inside camera because the steering wheel copies out.inside, which that step
    // sets.
    BuildCockpit(out, busNode, car, layout, layer);
    if (bus) {
        bus->insideCamera = out.inside;
        bus->rearCamera = out.rear;
        bus->steeringWheel = out.wheel;
    }
    return out;
}

// Everything is a child of the overlay camera, so positions are in its view. An orthographic size
// of 5 shows y from -5 to 5; the camera switch reaches x 6.4, which takes an aspect ratio of at
// least 1.28 to be seen whole.
OverlayControls CreateOverlayControls(const DrivingCameras& cameras) {
    const int layer = DrivingTouchablesLayer();
    OverlayControls out;

    GameObject* camObject = GameObject::Create("GUICamera");
    camObject->SetLayer(layer);
    camObject->transform()->SetPosition(kOverlayOrigin);
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 20;
    // The higher depth draws this camera after those with a lower one. Clearing only the depth
    // buffer keeps their picture as the background, yet nothing in it can hide the controls.
    cam->depth = 10;
    cam->clearFlags = engine::CameraClearFlags::Depth;
    // A part that is not put on this layer would not be drawn, which is why the layer is handed to
    // each overlay part.
    cam->cullingMask = 1 << layer;
    camObject->AddComponent<GUICamera>();
    out.guiCamera = cam;
    Transform* overlay = camObject->transform();

    // The lever pivots at its right end; its stick points left and swings from down-left
    // (0) to up-left (1). With a yaw of 270 the stick's pitch turns it in the screen plane.
    GameObject* leverObject = Node("NewGearShifter", overlay, Vector3(5.4f, -2.9f, kOverlayDepth), layer);
    // The box spans x -1.75 to 0.25 and y -1.4 to 1.4 around the pivot. At either end of the swing
    // the knob's centre is about 0.88 to the left and 0.88 above or below, so it stays inside.
    MakeTouchable(leverObject, Vector3(-0.75f, 0, 0), Vector3(2.0f, 2.8f, 0.2f));
    PictureQuad("LeverSlot", pictures::LeverPanel(), leverObject->transform(), Vector3(-0.7f, 0, 0.5f),
                engine::Vector2(1.9f, 2.6f), layer);
    GameObject* stick = Node("Stick", leverObject->transform(), Vector3(0), layer);
    // The pitch of 45 equals the minAngle set below, so the stick is built in its lowest position.
    stick->transform()->SetLocalEulerAngles(Vector3(45, 270, 0));
    // The bar is 1.2 long and centred at 0.6, so it begins at the pivot and ends where the knob,
    // at 1.25, covers its tip.
    Part(PrimitiveType::Cube, Unlit(Color(0.75f, 0.75f, 0.8f)), "StickBar", stick->transform(),
         Vector3(0, 0, 0.6f), Vector3(0.16f, 0.16f, 1.2f), layer);
    GameObject* knob = Part(PrimitiveType::Sphere, Unlit(Color(0.9f, 0.15f, 0.1f)), "Knob", stick->transform(),
                            Vector3(0, 0, 1.25f), Vector3(0.55f), layer);
    auto* knobCollider = knob->AddComponent<engine::BoxCollider>();
    knobCollider->SetIsTrigger(true);
    knobCollider->SetEnabled(false);  // on only for the lever's own cast
    // Black to begin with. The lever receives this same material, so a colour set on it shows on
    // the rim around the knob.
    MaterialPtr glow = Unlit(Color::black());
    // The stick's local x is the view's depth axis: the rim sits just behind the knob.
    Part(PrimitiveType::Sphere, glow, "KnobGlow", knob->transform(), Vector3(0.5f, 0, 0), Vector3(1.4f), layer);
    out.lever = leverObject->AddComponent<NewGearShifter>();
    // The minimum is the larger number because a positive pitch points the stick down: 45 is the
    // low end, 0 lies flat to the left and -45 is the high end.
    out.lever->minAngle = 45;
    out.lever->maxAngle = -45;
    out.lever->stickTransform = stick->transform();
    out.lever->knobCollider = knobCollider;
    out.lever->material = glow;
    out.lever->blinkColor = Color(1.0f, 0.9f, 0.1f);

    GameObject* brake = PictureQuad("BrakeButton", pictures::Brake(), overlay, Vector3(-5.4f, -3.7f, kOverlayDepth),
                                    engine::Vector2(1.5f, 1.5f), layer);
    // Measured in the quad's own space, where 1 by 1 is the whole picture. The horn and the wiper
    // button sit on plain nodes and so give their boxes in overlay units.
    MakeTouchable(brake, Vector3(0), Vector3(1, 1, 0.2f));
    out.brake = brake->AddComponent<BrakeButton>();

    GameObject* hornObject = Node("HornButton", overlay, Vector3(-3.5f, -3.7f, kOverlayDepth), layer);
    MakeTouchable(hornObject, Vector3(0), Vector3(1.4f, 1.4f, 0.2f));
    // The picture is a child of the object with the touch box, so moving or scaling it through
    // buttonTransform leaves the touch area as it is.
    GameObject* cap = PictureQuad("HornCap", pictures::Horn(), hornObject->transform(), Vector3(0),
                                  engine::Vector2(1.4f, 1.4f), layer);
    out.horn = hornObject->AddComponent<HornButton>();
    out.horn->audioSource = Sound(hornObject, "sounds/horn");
    out.horn->buttonTransform = cap->transform();

    GameObject* switchObject = PictureQuad("CameraSwitchButton", pictures::CameraSwitch(), overlay,
                                           Vector3(5.7f, 4.0f, kOverlayDepth), engine::Vector2(1.4f, 1.4f), layer);
    MakeTouchable(switchObject, Vector3(0), Vector3(1, 1, 0.2f));
    out.cameraButton = switchObject->AddComponent<CameraSwitchButton>();
    out.cameraButton->buttonRenderer = switchObject->GetComponent<engine::MeshRenderer>();
    out.cameraButton->rearCamera = cameras.rear;
    out.cameraButton->insideCamera = cameras.inside;
    out.cameraButton->clickSound = Sound(switchObject, "sounds/click");

    GameObject* wiperObject = Node("WiperButton", overlay, Vector3(-5.4f, -2.0f, kOverlayDepth), layer);
    MakeTouchable(wiperObject, Vector3(0), Vector3(1.3f, 1.3f, 0.2f));
    // Both pictures lie at the same spot and neither is hidden here; WiperButton gets both
    // renderers and with them the means to show one at a time.
    GameObject* wiperOn = PictureQuad("WiperOn", pictures::Wiper(true), wiperObject->transform(), Vector3(0),
                                      engine::Vector2(1.3f, 1.3f), layer);
    GameObject* wiperOff = PictureQuad("WiperOff", pictures::Wiper(false), wiperObject->transform(), Vector3(0),
                                       engine::Vector2(1.3f, 1.3f), layer);
    out.wiper = wiperObject->AddComponent<WiperButton>();
    out.wiper->onRenderer = wiperOn->GetComponent<engine::MeshRenderer>();
    out.wiper->offRenderer = wiperOff->GetComponent<engine::MeshRenderer>();
    // The animation and sound belong to the wipers on the bus, so this overlay button acts on
    // objects outside the overlay.
    out.wiper->wiperAnimation = cameras.wipers;
    out.wiper->audioSource = cameras.wiperSound;

    // The hints get the overlay's transform and layer, which is what the overlay camera needs in
    // order to draw them with the controls.
    CreateTutorialHints(overlay, layer);
    return out;
}

}  // namespace content
