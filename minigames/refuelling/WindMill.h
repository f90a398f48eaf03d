#pragma once
// A turning decoration: 1, 2 or 3 times its set speed, about one local axis.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

enum class RotationAxis { AlongX = 0, AlongY = 1, AlongZ = 2 };

class WindMill : public engine::Behaviour {
public:
    float rotateSpeed = 30;  // degrees per second
    RotationAxis rotationAxis = RotationAxis::AlongY;
    float speed = 0;

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<WindMill>&) {}
};
