/*
 * Picks a random whole-number multiple of the set speed once at start, then turns the object by
 * that speed times the frame time.
 */
#include "minigames/refuelling/WindMill.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void WindMill::Start() {
    speed = rotateSpeed * static_cast<float>(engine::Random::Range(1, 4));
}

void WindMill::Update() {
    // A value that is neither AlongX nor AlongZ falls through to the Y axis.
    const engine::Vector3 axis = rotationAxis == RotationAxis::AlongX   ? engine::Vector3(1, 0, 0)
                                 : rotationAxis == RotationAxis::AlongZ ? engine::Vector3(0, 0, 1)
                                                                        : engine::Vector3(0, 1, 0);
    transform()->Rotate(axis, speed * engine::Time::deltaTime());
}
