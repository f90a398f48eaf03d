/*
 * Converts touches on the wheel into a clamped turn angle and from that into the car's steer
 * input. OnTouch records the finger and an offset, OnTouchMove derives the angle from the finger's
 * place, and Update takes over once dragging is false. Both of the latter set the wheel to its
 * rest rotation before ApplyAngle, which only adds a turn. They do nothing unless the wheel and
 * the inside camera are on, so steerInput is left alone in other views.
 */
#include "game/controls/SteeringWheel.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/controls/BusInsideCamera.h"
#include "game/vehicles/Car.h"
#include "toolkit/input/InputDetectorTouch.h"

using engine::Vector3;

void SteeringWheel::Start() {
    ownTransform = transform();
}

bool SteeringWheel::Active() const {
    const BusInsideCamera* inside = insideCamera.Get();
    return on && inside && inside->IsOn();
}

float SteeringWheel::SignedFingerAngle(const Vector3& localDirection) {
    const float a = engine::Vec3::Angle(engine::Vec3::forward, localDirection);
    return engine::Vec3::Cross(engine::Vec3::forward, localDirection).y > 0 ? a : -a;
}

// Zero means that no point was found, for lack of a camera or of a distance to the plane;
// OnTouchMove tests for it.
Vector3 SteeringWheel::GetLocalFinger(const engine::Vector2& screenPosition) const {
    engine::Transform* own = ownTransform ? ownTransform.Get() : transform();
    const BusInsideCamera* inside = insideCamera.Get();
    engine::Camera* cam = inside ? inside->GetCamera() : nullptr;
    if (!cam)
        return engine::Vec3::zero;
    const engine::Ray ray = cam->ScreenPointToRay(Vector3(screenPosition.x, screenPosition.y, 0));
    Vector3 point{0};
    engine::RaycastHit hit;
    const engine::Collider* collider = GetComponent<engine::Collider>();
    if (collider && collider->Raycast(ray, hit, engine::kInfiniteRayLength)) {
        point = hit.point;
    } else {
        // Off the wheel's collider: the finger's point on the wheel's own plane.
        float enter = 0.0f;
        const engine::Plane plane(own->up(), own->position());
        if (!plane.Raycast(ray, enter) && enter == 0.0f)
            return engine::Vec3::zero;
        point = ray.GetPoint(enter);
    }
    Vector3 local = own->InverseTransformPoint(point);
    local.y = 0.0f;
    return engine::Vec3::Normalized(local);
}

void SteeringWheel::ApplyAngle() {
    engine::Transform* own = ownTransform ? ownTransform.Get() : transform();
    // Relative to the present rotation, so the caller must reset that first or the turns would add
    // up.
    own->Rotate(engine::Vec3::up, angle, engine::Space::Self);
}

void SteeringWheel::OnTouch(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch)
        return;
    const std::string id = std::to_string(touch->fingerId);
    if (dragging) {
        engine::Debug::Log("SteeringWheel already dragging " + id);
        return;
    }
    if (fingerId >= 0) {
        engine::Debug::Log("SteeringWheel refuse " + id);
        return;
    }
    engine::Debug::Log("SteeringWheel start " + id);
    fingerId = touch->fingerId;
    // Measured in the wheel's turned frame, so a grab during the easing does not jump: with the
    // wheel at 10 and the finger at 30 from rest, the local angle is 20, the offset -20, and the
    // first move gives 30 - 20 = 10.
    initialAngle = -SignedFingerAngle(GetLocalFinger(touch->position));
    dragging = true;
}

void SteeringWheel::OnTouchMove(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch || !Active() || !dragging)
        return;
    engine::Transform* own = ownTransform ? ownTransform.Get() : transform();
    // Finger angles are read from the rest pose; with the last turn still applied, the wheel's own
    // movement would be counted in.
    own->SetLocalRotation(engine::Quat::identity());
    const Vector3 local = GetLocalFinger(touch->position);
    if (local == engine::Vec3::zero)
        angle = lastAngle;  // no point for this finger: hold the wheel
    else
        angle = engine::Mathf::Clamp(SignedFingerAngle(local) + initialAngle, -maxAngle, maxAngle);
    // Passing the back of the wheel flips the finger's angle between 180 and -180. With maxAngle
    // 200, a change from 170 to -170 is 340, so the wheel stays at 170. Limits of 90 or less
    // already keep the difference within 180.
    if (std::fabs(angle - lastAngle) > 180.0f)
        angle = lastAngle;
    lastAngle = angle;
    ApplyAngle();
    if (Car* c = car.Get())
        c->steerInput = maxAngle != 0.0f ? angle / maxAngle : 0.0f;
    // The next easing starts without speed left over from an earlier one.
    dampSpeed = 0.0f;
}

void SteeringWheel::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch || !dragging)
        return;
    const std::string id = std::to_string(touch->fingerId);
    if (touch->fingerId != fingerId) {
        engine::Debug::Log("SteeringWheel refuse release " + id);
        return;
    }
    engine::Debug::Log("SteeringWheel stop " + id);
    fingerId = -1;
    dragging = false;
}

void SteeringWheel::Update() {
    if (!Active() || dragging)
        return;
    engine::Transform* own = ownTransform ? ownTransform.Get() : transform();
    own->SetLocalRotation(engine::Quat::identity());
    // dampSpeed carries the easing speed from one frame to the next.
    angle = engine::Mathf::SmoothDamp(angle, 0.0f, dampSpeed, dampTime, std::numeric_limits<float>::infinity(),
                                      engine::Time::deltaTime());
    ApplyAngle();
    if (Car* c = car.Get())
        c->steerInput = 0.0f;
}

void SteeringWheel::describe(engine::ClassBuilder<SteeringWheel>& b) {
    b.Handler("OnTouch", &SteeringWheel::OnTouch)
        .Handler("OnTouchMove", &SteeringWheel::OnTouchMove)
        .Handler("OnTouchReleaseAnywhere", &SteeringWheel::OnTouchReleaseAnywhere);
}
