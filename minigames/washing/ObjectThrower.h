#pragma once
// Steers a rigid body along an arc to a target point, one velocity change per physics
// step, until the body hits something. Past the arc's end the body flies on straight.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class ObjectThrower : public engine::Behaviour {
public:
    float speed = 6.0f;  // along the ground, units per second
    float peak = 1.5f;   // height of the arc
    engine::Vector3 startingPosition{0};
    engine::Vector3 targetPosition{0};
    float totalDistance = 0;
    engine::Vector3 direction{0};
    engine::Vector3 moveDir{0};
    float moveDistance = 0;
    float elapsedTime = 0;
    bool collided = false;
    bool threw = false;

    void ThrowAt(const engine::Vector3& target);
    float GetDistanceBySpeed();

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::ClassBuilder<ObjectThrower>&) {}
};
