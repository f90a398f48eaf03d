/*
 * Moves a vehicle in two stages. Update polls the throttle callback, moves velocity towards its
 * target and turns the steering input into a turn rate. The fixed step then works on a proxy
 * transform: it fits the proxy to the road under four points, adds the whiskers' evasion to the
 * turn, and copies the pose to the real transform unless the car is locked. Start has to come
 * first, since it creates the proxy and derives the braking and coasting rates.
 */
#include "game/vehicles/Car.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/CarWhiskers.h"
#include "game/vehicles/LogText.h"

using engine::Vector3;

namespace {

// Quotients of the speed ratio and the evade strengths: a zero divisor means the
// quantity has no range, which counts as 0 (nothing to scale by).
float Ratio(float num, float den) {
    return den == 0.0f ? 0.0f : num / den;
}

// Strength from a distance: 1 at the minimum or nearer, falling to 0 at the maximum.
float Closeness(float c, float min, float max) {
    // With a minimum of 2 and a maximum of 10, a distance of 4 gives 1 - 2/8 = 0.75.
    const float range = max - min;
    if (range == 0.0f)
        return 1.0f;  // a whisker as long as its minimum: every hit is within it
    return 1.0f - (engine::Mathf::Clamp(c, min, max) - min) / range;
}

float Deceleration(float speed, float seconds) {
    return seconds == 0.0f ? std::numeric_limits<float>::infinity() : speed / seconds;
}

}  // namespace

void Car::Start() {
    int mask = engine::Physics::AllLayers;
    for (const char* name : {"DrivingTouchables", "insideitems"}) {
        int layer = engine::LayerMask::NameToLayer(name);
        // An unknown layer name yields a negative number, and shifting by that is undefined.
        if (layer >= 0)
            mask &= ~(1 << layer);
    }
    allButInsideMask = mask;

    // A zero braking or coasting time stops the car in one step (also from a top speed
    // of 0, where the quotient would be 0 / 0).
    breakDecel = Deceleration(maxSpeed, breakTimeFromMaxSpeedTo0);
    normalDecel = Deceleration(maxSpeed, normalTimeFromMaxSpeedTo0);

    ownTransform = transform();
    whiskers = GetComponent<CarWhiskers>();
    velocity = 0.0f;
    // Keeps physics from spinning the body, whose rotation the fixed step sets itself.
    if (auto* rb = GetComponent<engine::Rigidbody>())
        rb->SetMaxAngularVelocity(0.0f);
    // The fixed base of SpeedRatio: later changes to maxSpeed leave the steering scale alone.
    origMaxSpeed = maxSpeed;

    // A separate object, not a child, so trial moves leave the car untouched; for the same reason
    // OnDestroy has to remove it.
    auto* proxy = engine::GameObject::Create(name() + " proxy");
    proxy->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    proxyTransform = proxy->transform();
}

void Car::OnDestroy() {
    if (auto* p = proxyTransform.Get())
        engine::Destroy(p->gameObject());
}

// Skips the usual ramp and any limit; from the next update on, the throttle moves velocity on from
// this value.
void Car::ImmediateSetSpeed(float speed) {
    engine::Debug::Log("ImmediateSetSpeed " + vehicles::FloatText(speed));
    velocity = speed;
    onImmediateSpeedSet.Raise();
}

// Exceeds 1 when the car runs faster than its starting top speed.
float Car::SpeedRatio() const {
    return Ratio(velocity, origMaxSpeed);
}

void Car::Update() {
    DoUpdate(engine::Time::deltaTime());
}

void Car::DoUpdate(float dt) {
    // Without a callback the car coasts.
    const ThrottleInput t = throttleFunction ? throttleFunction() : ThrottleInput::None;
    switch (t) {
        case ThrottleInput::None:
            if (velocity > kCoastStopSpeed)
                velocity = engine::Mathf::MoveTowards(velocity, 0.0f, normalDecel * dt);
            break;
        case ThrottleInput::Brake:
            velocity = engine::Mathf::MoveTowards(velocity, 0.0f, breakDecel * dt);
            break;
        // Also slows the car when maxSpeed has dropped below velocity: at velocity 20, target 15,
        // accel 5 and dt 0.1 it falls to 19.5.
        case ThrottleInput::Forward: {
            const float target = doubleSpeedInEditor ? 2.0f * maxSpeed : maxSpeed;
            velocity = engine::Mathf::MoveTowards(velocity, target, accel * dt);
            break;
        }
    }
    lastUsedThrottleInput = t;

    steerInput = engine::Mathf::Clamp(steerInput, -1.0f, 1.0f);
    // Scales with speed, so a standing car does not turn by steering.
    steer = SpeedRatio() * steerInput * steerDegreeSecond;
    lastUsedSteerInput = steerInput;

    // Raised last, so listeners see this update's velocity and steer.
    onUpdate.Raise();
}

bool Car::CastGround(const Vector3& origin, const Vector3& direction, engine::RaycastHit& hit) const {
    // A supplied function replaces both casts and receives the full ray length.
    if (groundRaycast)
        return groundRaycast(origin, direction, hit, engine::kInfiniteRayLength, allButInsideMask);
    // Trigger volumes on the road (stop situations, markers) are not ground. The nearest
    // hit within a few metres is the nearest of the whole ray: the short cast, far cheaper
    // in the broadphase, answers whenever the ground is near.
    const float near = raycastOffset + groundStickDistance + 2.0f;
    if (near > 0.0f && near < engine::kInfiniteRayLength &&
        engine::Physics::Raycast(origin, direction, hit, near, allButInsideMask,
                                 engine::QueryTriggerInteraction::Ignore))
        return true;
    return engine::Physics::Raycast(origin, direction, hit, engine::kInfiniteRayLength, allButInsideMask,
                                    engine::QueryTriggerInteraction::Ignore);
}

void Car::FixedUpdate() {
    DoFixedUpdate(engine::Time::fixedDeltaTime());
}

void Car::DoFixedUpdate(float dt) {
    engine::Transform* own = ownTransform.Get();
    engine::Transform* p = proxyTransform.Get();
    if (!own || !p)
        return;

    // Each step starts from the real pose, so moves made from outside are taken over.
    p->SetRotation(own->rotation());
    p->SetPosition(own->position());

    engine::Transform* front = frontBottomPoint.Get();
    engine::Transform* rear = rearBottomPoint.Get();
    engine::Transform* left = leftBottomPoint.Get();
    engine::Transform* right = rightBottomPoint.Get();
    if (front && rear && left && right) {
        // Lifts the ray starts above the points, so a point that has sunk slightly into the road
        // can still find it.
        const Vector3 o = p->up() * raycastOffset;
        const Vector3 down = -p->up();
        engine::RaycastHit hitF, hitR, hitL, hitRt;
        const bool hF = CastGround(front->position() + o, down, hitF);
        const bool hR = CastGround(rear->position() + o, down, hitR);
        const bool hL = CastGround(left->position() + o, down, hitL);
        const bool hRt = CastGround(right->position() + o, down, hitRt);
        // If one ray misses, the car neither sticks nor falls in this step, and gravity keeps its
        // value.
        const bool all = hF && hR && hL && hRt;
        isAboveRoad = all;
        const float g = groundStickDistance;
        if (all) {
            const float dF = engine::Vec3::Distance(hitF.point, front->position());
            const float dR = engine::Vec3::Distance(hitR.point, rear->position());
            // The rear point alone decides between standing and falling; the front one affects
            // just the pitch.
            if (dR <= g) {
                const Vector3 s = hitRt.point - hitL.point;
                // The left-to-right order gives an upward vector: forward (0, 0, 1) and s (2, 0,
                // 0) yield (0, 2, 0). Swapped, it would point down and turn the car over.
                const Vector3 u = engine::Vec3::Cross(p->forward(), s);
                p->SetPosition(hitR.point);
                if (dF <= g) {
                    p->LookAt(hitF.point, u);
                } else {
                    // Takes on the road's roll but keeps the heading, since the front has no
                    // ground near enough to aim at.
                    p->LookAt(p->position() + p->forward(), u);
                    // Nose up: a negative turn about the right axis.
                    p->Rotate(engine::Vec3::right, -dt * landingRotateSpeed * engine::Mathf::Rad2Deg,
                              engine::Space::Self);
                }
                gravity = 0.0f;
            } else {
                // Holds the fall speed, not an acceleration: from 0, a step of 0.02 s gives 0.196
                // and a drop of about 0.004.
                gravity += 9.81f * dt;
                p->Translate(engine::Vec3::down * (gravity * dt), engine::Space::Self);
            }
        }
    }

    float rate = steer;
    // One look through the whiskers serves both the check and the turn (nothing moves
    // in between); ignored whiskers add nothing, so they need no look.
    if (auto* w = whiskers.Get(); w && !ignoreWhiskers) {
        Vector3 n, pt;
        const CarWhiskers::EvadeDirection d = w->GetEvadingDirection(n, pt);
        if (d != CarWhiskers::EvadeDirection::None)
            rate += EvadeDegreeSecond(d, pt);
    }
    lastEffectiveSteer = rate;
    // The rate is used as radians per second: 1 at a dt of 0.02 turns about 1.15 degrees.
    p->Rotate(engine::Vec3::up, rate * dt * engine::Mathf::Rad2Deg, engine::Space::Self);

    const Vector3 f = p->forward();
    // Slows uphill and speeds up downhill: a forward y of 0.1 with a multiplier of 2 leaves 80
    // percent of velocity.
    const Vector3 wanted = f * ((1.0f - f.y * heightSpeedMultiplier) * velocity);

    auto* rb = GetComponent<engine::Rigidbody>();
    // The body's motion is cancelled and the proxy's pose dropped, as the next step starts again
    // from the real one.
    if (locked) {
        if (rb)
            rb->AddForce(-rb->velocity(), engine::ForceMode::VelocityChange);
        return;
    }
    own->SetPositionAndRotation(p->position(), p->rotation());
    // Adding just the difference brings the body to the wanted velocity whatever its mass.
    if (rb)
        rb->AddForce(wanted - rb->velocity(), engine::ForceMode::VelocityChange);
}

// Looks through the whiskers anew and hands back the normal, which stays zero when they are
// ignored or absent.
float Car::GetEvadeDegreeSecond(Vector3& normal) {
    normal = engine::Vec3::zero;
    if (ignoreWhiskers)
        return 0.0f;
    auto* w = whiskers.Get();
    if (!w)
        return 0.0f;
    Vector3 point;
    return EvadeDegreeSecond(w->GetEvadingDirection(normal, point), point);
}

float Car::EvadeDegreeSecond(CarWhiskers::EvadeDirection d, const Vector3& point) const {
    float result = 0.0f;
    switch (d) {
        case CarWhiskers::EvadeDirection::Left:
        case CarWhiskers::EvadeDirection::Right: {
            // Gentle evasion yields to the driver: any steering input switches it off, while the
            // urgent cases below ignore the input.
            if (lastUsedSteerInput == 0.0f) {
                const float strength = evadeDegreeSecondNormal * GetPercentageForNormalEvade(point);
                result = d == CarWhiskers::EvadeDirection::Left ? -strength : strength;
            }
            // Keeps the strength and takes the sign from the override; a strength of 0 stays 0.
            if (normalEvadeDirectionOverride != SteerDirection::None)
                result = std::fabs(result) *
                         static_cast<float>(static_cast<int32_t>(normalEvadeDirectionOverride));
            break;
        }
        case CarWhiskers::EvadeDirection::LeftUrgent:
            result = -(evadeDegreeSecondUrgent * GetPercentageForUrgent(point));
            break;
        case CarWhiskers::EvadeDirection::RightUrgent:
            result = evadeDegreeSecondUrgent * GetPercentageForUrgent(point);
            break;
        case CarWhiskers::EvadeDirection::None:
        // With obstacles reported on both sides neither direction is favoured, so the result is 0.
        case CarWhiskers::EvadeDirection::Both:
            break;
    }
    return result;
}

float Car::GetPercentageForNormalEvade(const Vector3& point) const {
    auto* w = whiskers.Get();
    if (!w)
        return 0.0f;
    const float c = engine::Vec3::Distance(point, w->GetCenterWhiskerPosition());
    // The speed factor makes this fade as the car slows, down to 0 at a standstill.
    return Closeness(c, minNormalEvadeDistance, w->GetFrontWhiskerDistance()) * SpeedRatio();
}

float Car::GetPercentageForUrgent(const Vector3& point) const {
    auto* w = whiskers.Get();
    if (!w)
        return 0.0f;
    const float c = engine::Vec3::Distance(point, w->GetCenterWhiskerPosition());
    // Has no speed factor, so urgent evasion turns a slow or standing car as strongly as a fast
    // one.
    return Closeness(c, minEmenrgencyEvadeDistance, w->GetSideWhiskerDistance());
}
