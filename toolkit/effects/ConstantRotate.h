#pragma once
// Turns about one local axis at a constant speed (degrees per second).
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class ConstantRotate : public engine::Behaviour {
public:
    enum class RotatingAxis { X = 0, Y = 1, Z = 2 };

    RotatingAxis axis = RotatingAxis::Z;
    float speed = 1;
    float increase = 0;

    float GetIncrease() const { return increase; }
    void Update() override;
    static void describe(engine::ClassBuilder<ConstantRotate>&) {}
};
