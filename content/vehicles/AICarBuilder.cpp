/*
 * Puts together a computer-driven car from primitives and components on one root object. The
 * collider, ground points, whisker markers, bodies and wheels are placed from a few shared
 * measures, so a change of length or width carries through to them. BuildAICar adds each
 * component, fills its fields with the markers and renderers created for it, and returns the root
 * with the Car and AIVehicle.
 */
#include "content/vehicles/AICarBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarWhiskers.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace {

// Each call makes a new material, so recolouring one part leaves the others alone.
engine::MaterialPtr Lit(const Color& c) {
    auto m = engine::Material::Create("Diffuse");
    m->SetColor(c);
    return m;
}

// The position is relative to the parent, so nested markers follow the car wherever its root is
// moved.
GameObject* Node(const std::string& name, Transform* parent, const Vector3& p) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(p);
    return g;
}

GameObject* Part(PrimitiveType type, const engine::MaterialPtr& m, const std::string& name, Transform* parent,
                 const Vector3& p, const Vector3& s) {
    GameObject* g = engine::CreatePrimitive(type, m, name);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(p);
    g->transform()->SetLocalScale(s);
    return g;
}

}  // namespace

AICarParts BuildAICar(const std::string& name) {
    AICarParts out;
    // The origin is the rear ground point on the centre line, +Z ahead, as for the bus.
    const float halfWidth = 0.9f, length = 4.0f, floorY = 0.35f, roofY = 1.7f;
    GameObject* root = GameObject::Create(name);
    out.root = root;
    Transform* rt = root->transform();

    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetMass(1000.0f);
    // With gravity off and rotation frozen, the physics step neither pulls the car down nor turns
    // it on impact.
    rb->SetUseGravity(false);
    rb->SetConstraints(engine::FreezeRotation);
    // The ground rays start one unit up, inside this box, which they therefore miss.
    auto* collider = root->AddComponent<engine::BoxCollider>();
    // The box spans y 0.35 to 1.7 and z 0 to 4: its centre is at 1.025 and its height is 1.35. For
    // the ray starts at y 1 to stay inside, floorY must remain below 1 and roofY above it.
    collider->SetCenter(Vector3(0, (floorY + roofY) * 0.5f, length * 0.5f));
    collider->SetSize(Vector3(halfWidth * 2.0f, roofY - floorY, length));

    GameObject* bottoms = Node("GroundPoints", rt, Vector3(0));
    auto* car = root->AddComponent<Car>();
    out.car = car;
    car->maxSpeed = 5.0f;
    car->accel = 5.0f;
    car->breakTimeFromMaxSpeedTo0 = 1.5f;
    car->normalTimeFromMaxSpeedTo0 = 4.0f;
    car->steerDegreeSecond = 1.2f;
    car->evadeDegreeSecondNormal = 0.8f;
    car->evadeDegreeSecondUrgent = 1.5f;
    car->minNormalEvadeDistance = 1.0f;
    car->minEmenrgencyEvadeDistance = 1.0f;
    car->doubleSpeedInEditor = false;
    // The four points lie at ground height within the car's outline: rear at z 0, front at 3.6,
    // and the sides at x -0.8 and 0.8, halfway along.
    car->rearBottomPoint = Node("RearBottom", bottoms->transform(), Vector3(0, 0, 0))->transform();
    car->frontBottomPoint = Node("FrontBottom", bottoms->transform(), Vector3(0, 0, length - 0.4f))->transform();
    car->leftBottomPoint = Node("LeftBottom", bottoms->transform(), Vector3(-(halfWidth - 0.1f), 0, length * 0.5f))
                               ->transform();
    car->rightBottomPoint =
        Node("RightBottom", bottoms->transform(), Vector3(halfWidth - 0.1f, 0, length * 0.5f))->transform();

    auto* whiskers = root->AddComponent<CarWhiskers>();
    GameObject* whiskerRoot = Node("Whiskers", rt, Vector3(0));
    // Lies 0.3 ahead of the nose, at z 4.3, and so outside the car's own box. The front marker is
    // then at z 8.3, and the side markers at z 6.3 and x -2 and 2, which points them 45 degrees
    // outwards.
    const Vector3 centre(0, 0.8f, length + 0.3f);
    auto marker = [&](const std::string& n, const Vector3& p) { return Node(n, whiskerRoot->transform(), p)->transform(); };
    whiskers->whiskerCenterPoint = marker("WhiskerCenter", centre);
    whiskers->frontWhiskerPoint = marker("WhiskerFront", centre + Vector3(0, 0, 4.0f));
    whiskers->leftWhiskerPoint = marker("WhiskerLeft", centre + Vector3(-2.0f, 0, 2.0f));
    whiskers->rightWhiskerPoint = marker("WhiskerRight", centre + Vector3(2.0f, 0, 2.0f));

    auto* ai = root->AddComponent<AIVehicle>();
    out.vehicle = ai;
    ai->minSpeed = 5.0f;
    ai->maxSpeed = 14.0f;

    // Two looks, each one renderer: a low red car and a tall green jeep.
    struct LookSpec {
        const char* name;
        Color body;
        float height;
    };
    const LookSpec looks[] = {{"CarLook", Color(0.85f, 0.15f, 0.12f), 0.9f},
                              {"JeepLook", Color(0.2f, 0.55f, 0.25f), 1.35f}};
    for (const LookSpec& l : looks) {
        // Half the height is added to floorY so that both bodies start at 0.35: the red one ends
        // at 1.25, the green one at 1.7, level with the collider's top.
        GameObject* look = Part(PrimitiveType::Cube, Lit(l.body), l.name, rt, Vector3(0, floorY + l.height * 0.5f, length * 0.5f),
                                Vector3(halfWidth * 2.0f, l.height, length));
        // Both bodies occupy the same place, so AIVehicle receives their renderers in table order,
        // red first.
        ai->graphics.emplace_back(look->GetComponent<engine::MeshRenderer>());
    }
    // A windscreen band both looks share, just above the low car's roof line.
    Part(PrimitiveType::Cube, Lit(Color(0.55f, 0.8f, 0.95f)), "Windscreen", rt,
         Vector3(0, floorY + 1.0f, length * 0.7f), Vector3(halfWidth * 1.8f, 0.3f, 0.9f));
    // One material serves all four wheels, so a change to it shows on each of them.
    const engine::MaterialPtr black = Lit(Color(0.08f, 0.08f, 0.08f));
    for (float z : {0.8f, length - 0.8f})
        for (float x : {-halfWidth, halfWidth}) {
            // The centre height of 0.35 is half the 0.7 scale across the wheel; change the two
            // together to keep the wheels on the ground.
            GameObject* w = Part(PrimitiveType::Cylinder, black, "Wheel", rt, Vector3(x, 0.35f, z),
                                 Vector3(0.7f, 0.15f, 0.7f));
            // A cylinder stands upright along y; a quarter turn about z lays its axis along x, as
            // an axle.
            w->transform()->SetLocalRotation(engine::Quat::Euler(0, 0, 90));
        }

    GameObject* engineSound = Node("EngineSound", rt, Vector3(0, 0.5f, 1.0f));
    auto* s = engineSound->AddComponent<engine::AudioSource>();
    // The engine stays silent until the source is played through code; AIVehicle gets the pointer
    // for it below.
    s->playOnAwake = false;
    s->SetClip(engine::AudioClip::Load("sounds/engine"));
    ai->sound = s;
    return out;
}

}  // namespace content
