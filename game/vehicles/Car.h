#pragma once
// The motion model shared by the player's bus and the AI car. The owner answers a
// throttle function once per frame and writes the steering input and the top speed;
// each frame turns that into a signed speed and a turn rate (radians per second), and
// each physics step follows the ground, adds the whiskers' evading turn and hands the
// velocity to the rigid body.
#include <cstdint>
#include <functional>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "game/vehicles/CarWhiskers.h"

namespace engine {
class Rigidbody;
}

class Car : public engine::Behaviour {
public:
    enum class ThrottleInput : int32_t { None = 0, Forward = 1, Brake = 2 };
    enum class SteerDirection : int32_t { None = 0, Left = -1, Right = 1 };
    using ThrottleFunction = std::function<ThrottleInput()>;
    using OnUpdate = engine::Event<>;
    using OnImmediateSpeedSet = engine::Event<>;
    // The ground rays' query: origin, direction, hit out, length, layer mask. Empty
    // means engine::Physics::Raycast; tests put a fake here.
    using GroundRaycast =
        std::function<bool(const engine::Vector3&, const engine::Vector3&, engine::RaycastHit&, float, int)>;

    // Speeds below these count as standing still.
    static constexpr float kCoastStopSpeed = 0.0001f;

    bool doubleSpeedInEditor = true;
    OnImmediateSpeedSet onImmediateSpeedSet;
    ThrottleFunction throttleFunction;
    float steerInput = 0.0f;
    float velocity = 0.0f;
    float evadeDegreeSecondNormal = 20.0f;  // radians per second
    float evadeDegreeSecondUrgent = 30.0f;  // radians per second
    float maxSpeed = 1.0f;
    float breakTimeFromMaxSpeedTo0 = 2.0f;
    float normalTimeFromMaxSpeedTo0 = 6.0f;
    float steerDegreeSecond = 1.0f;  // radians per second
    float accel = 0.0f;
    engine::Ref<engine::Transform> rearBottomPoint;
    engine::Ref<engine::Transform> frontBottomPoint;
    engine::Ref<engine::Transform> leftBottomPoint;
    engine::Ref<engine::Transform> rightBottomPoint;
    float groundStickDistance = 0.1f;
    float landingRotateSpeed = 1.0f;  // radians per second
    float heightSpeedMultiplier = 1.0f;
    engine::Ref<CarWhiskers> whiskers;
    engine::Ref<engine::Transform> ownTransform;
    float normalDecel = 0.0f;
    float breakDecel = 0.0f;
    float steer = 0.0f;
    float raycastOffset = 1.0f;
    float gravity = 0.0f;
    int allButInsideMask = 0;
    bool isAboveRoad = true;
    SteerDirection normalEvadeDirectionOverride = SteerDirection::None;
    float lastUsedSteerInput = 0.0f;
    float minNormalEvadeDistance = 1.0f;
    float minEmenrgencyEvadeDistance = 6.0f;
    bool ignoreWhiskers = false;
    float lastEffectiveSteer = 0.0f;
    engine::Ref<engine::Transform> proxyTransform;
    float origMaxSpeed = 0.0f;
    ThrottleInput lastUsedThrottleInput = ThrottleInput::None;
    bool locked = false;
    OnUpdate onUpdate;

    GroundRaycast groundRaycast;

    void ImmediateSetSpeed(float speed);
    float GetEvadeDegreeSecond(engine::Vector3& normal);
    float GetPercentageForNormalEvade(const engine::Vector3& point) const;
    float GetPercentageForUrgent(const engine::Vector3& point) const;

    float GetVelocity() const { return velocity; }
    float GetBreakDeceleration() const { return breakDecel; }
    float GetLastUsedSteerInput() const { return lastUsedSteerInput; }
    bool IsAboveRoad() const { return isAboveRoad; }
    ThrottleInput GetLastUsedThrottleInput() const { return lastUsedThrottleInput; }
    float GetLastEffectiveSteer() const { return lastEffectiveSteer; }
    float GetSteerSpeed() const { return steer; }
    float getMaxSteerSpeed() const { return steerDegreeSecond; }

    // The frame update and the physics step, callable with an explicit step length.
    void DoUpdate(float dt);
    void DoFixedUpdate(float dt);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<Car>&) {}

private:
    bool CastGround(const engine::Vector3& origin, const engine::Vector3& direction,
                    engine::RaycastHit& hit) const;
    float SpeedRatio() const;
    // The turn for a direction the whiskers reported, with the point they hit.
    float EvadeDegreeSecond(CarWhiskers::EvadeDirection d, const engine::Vector3& point) const;
};
