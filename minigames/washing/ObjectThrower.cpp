/*
 * Turns a throw into per-step velocity changes that keep a Rigidbody on a sine arc. ThrowAt fixes
 * the start, direction and length, and FixedUpdate then works out where the body should be by now
 * and pushes it there. A collision ends the steering until the next ThrowAt clears the flag.
 */
#include "minigames/washing/ObjectThrower.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Vec3 = engine::Vec3;
using engine::Vector3;

void ObjectThrower::ThrowAt(const Vector3& target) {
    collided = false;
    elapsedTime = 0;
    startingPosition = transform()->position();
    targetPosition = target;
    totalDistance = Vec3::Distance(target, startingPosition);
    direction = Vec3::Normalized(target - startingPosition);
    moveDir = Vector3(0);
    moveDistance = 0;
    threw = true;
}

float ObjectThrower::GetDistanceBySpeed() {
    elapsedTime += engine::Time::fixedDeltaTime();
    return elapsedTime * speed;
}

void ObjectThrower::FixedUpdate() {
    if (!threw || collided)
        return;
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body)
        return;
    const float dt = engine::Time::fixedDeltaTime();
    elapsedTime += dt;
    const Vector3 ground = startingPosition + direction * (elapsedTime * speed);
    // A throw of no length has already arrived (no 0 / 0).
    const float t = totalDistance > 0 ? engine::Mathf::Clamp01(Vec3::Distance(ground, startingPosition) /
                                                               totalDistance)
                                      : 1.0f;
    const Vector3 position = transform()->position();
    // With speed 6 and a target 12 units away, one second gives t = 0.5 and the full peak is
    // added. From t = 1 on, moveDir and moveDistance keep their last values.
    if (t < 1) {
        Vector3 arc = ground;
        arc.y += std::sin(t * engine::Mathf::PI) * peak;
        moveDir = Vec3::Normalized(arc - position);
        moveDistance = Vec3::Distance(arc, position);
    }
    if (dt <= 0)
        return;
    // Gap over dt is the velocity that closes it in one step.
    const Vector3 wanted = moveDir * (moveDistance / dt);
    body->AddForce(wanted - body->velocity(), engine::ForceMode::VelocityChange);
}

void ObjectThrower::OnCollisionEnter(const engine::Collision&) {
    collided = true;
}
