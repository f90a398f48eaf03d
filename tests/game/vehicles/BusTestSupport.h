/*
 * Builds the object tree by hand and returns pointers to its parts, so that a test can reach each
 * component directly. Nothing is stepped here: the bus has not started when MakeBus returns, and
 * values can still be changed before the first frame.
 */
#pragma once
// A bare bus for the bus's tests: root with body, collider, car, whiskers and Bus; the
// inside camera on request.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/controls/BusInsideCamera.h"
#include "game/vehicles/Bus.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarWhiskers.h"

namespace vehicles_test {

// Plain pointers that own nothing; they must not be used once the root is destroyed. The inside
// pointer stays null unless the camera was asked for.
struct BusRig {
    engine::GameObject* root = nullptr;
    Bus* bus = nullptr;
    Car* car = nullptr;
    engine::BoxCollider* collider = nullptr;
    BusInsideCamera* inside = nullptr;
};

inline BusRig MakeBus(const std::string& name = "Bus", bool withInsideCamera = false) {
    BusRig rig;
    rig.root = engine::GameObject::Create(name);
    auto* rb = rig.root->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rig.collider = rig.root->AddComponent<engine::BoxCollider>();
    rig.collider->SetCenter(engine::Vector3(0, 1.5f, 0));
    // With its centre at 1.5 the box spans y 0.5 to 2.5 and z -3 to 3; the ray and wall tests
    // count on these extents.
    rig.collider->SetSize(engine::Vector3(2, 2, 6));
    rig.car = rig.root->AddComponent<Car>();
    rig.car->maxSpeed = 10.0f;
    rig.car->accel = 5.0f;
    rig.car->doubleSpeedInEditor = false;
    rig.root->AddComponent<CarWhiskers>();
    rig.bus = rig.root->AddComponent<Bus>();
    if (withInsideCamera) {
        auto* o = engine::GameObject::Create("InsideCamera", rig.root->transform());
        auto* cam = o->AddComponent<engine::Camera>();
        // Starts switched off, because an enabled inside camera turns every contact into a slide.
        cam->SetEnabled(false);
        rig.inside = o->AddComponent<BusInsideCamera>();
        rig.inside->ownCamera = cam;
        rig.bus->insideCamera = rig.inside;
    }
    return rig;
}

}  // namespace vehicles_test
