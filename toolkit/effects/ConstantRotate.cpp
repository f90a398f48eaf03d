/*
 * Turns the object by speed times the frame time, so the rate is independent of the frame rate;
 * increase keeps the latest step for GetIncrease.
 */
#include "toolkit/effects/ConstantRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ConstantRotate::Update() {
    increase = speed * engine::Time::deltaTime();
    const engine::Vector3 axisVector = axis == RotatingAxis::X   ? engine::Vector3(1, 0, 0)
                                       : axis == RotatingAxis::Y ? engine::Vector3(0, 1, 0)
                                                                 : engine::Vector3(0, 0, 1);
    transform()->Rotate(axisVector, increase, engine::Space::Self);
}
