#pragma once
// Small scenes for the vehicle tests: a car on its own object with four ground points,
// static boxes as ground and obstacles.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarWhiskers.h"

namespace vehicles_test {

struct CarRig {
    engine::GameObject* root = nullptr;
    Car* car = nullptr;
    CarWhiskers* whiskers = nullptr;
    engine::Rigidbody* body = nullptr;
};

inline engine::Transform* Point(const std::string& name, engine::Transform* parent,
                                const engine::Vector3& p) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(p);
    return o->transform();
}

// Ground points: rear at the origin, front 2 ahead, left and right 1 to the sides at
// z 1. Whiskers from (0, 0.5, 2.5): front 4 long, sides to (+-3, 0.5, 5.5).
inline CarRig MakeCar(const engine::Vector3& position = engine::Vector3(0), bool withWhiskers = true) {
    CarRig rig;
    rig.root = engine::GameObject::Create("TestCar");
    rig.root->transform()->SetPosition(position);
    rig.body = rig.root->AddComponent<engine::Rigidbody>();
    rig.body->SetUseGravity(false);
    auto* box = rig.root->AddComponent<engine::BoxCollider>();
    box->SetCenter(engine::Vector3(0, 1.0f, 1.0f));
    box->SetSize(engine::Vector3(1.6f, 1.4f, 2.8f));  // clear of the ray origins
    rig.car = rig.root->AddComponent<Car>();
    auto* t = rig.root->transform();
    rig.car->rearBottomPoint = Point("Rear", t, {0, 0, 0});
    rig.car->frontBottomPoint = Point("Front", t, {0, 0, 2});
    rig.car->leftBottomPoint = Point("Left", t, {-1, 0, 1});
    rig.car->rightBottomPoint = Point("Right", t, {1, 0, 1});
    if (withWhiskers) {
        rig.whiskers = rig.root->AddComponent<CarWhiskers>();
        rig.whiskers->whiskerCenterPoint = Point("WCenter", t, {0, 0.5f, 2.5f});
        rig.whiskers->frontWhiskerPoint = Point("WFront", t, {0, 0.5f, 6.5f});
        rig.whiskers->leftWhiskerPoint = Point("WLeft", t, {-3, 0.5f, 5.5f});
        rig.whiskers->rightWhiskerPoint = Point("WRight", t, {3, 0.5f, 5.5f});
    }
    return rig;
}

inline engine::GameObject* StaticBox(const std::string& name, const engine::Vector3& center,
                                     const engine::Vector3& size,
                                     const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0)) {
    auto* o = engine::GameObject::Create(name);
    o->transform()->SetPositionAndRotation(center, rotation);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return o;
}

}  // namespace vehicles_test
