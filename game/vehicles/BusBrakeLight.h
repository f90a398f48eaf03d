#pragma once
// The brake lamp: lit in each frame in which the car's top speed fell.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Car;
class TexturePlane;

class BusBrakeLight : public engine::Behaviour {
public:
    engine::Ref<TexturePlane> plane;
    float lastSpeed = 0.0f;
    engine::Ref<Car> car;

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<BusBrakeLight>&) {}
};
