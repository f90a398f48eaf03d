/*
 * Carries a body after a finger: OnTouch binds the finger and turns gravity off, and FixedUpdate
 * then runs DragStep while the state is dragged. DetectFingerMovement sets startPosition,
 * targetPosition and direction, and DragStep steers by them until dxtarget shows that the distance
 * is covered. Letting go takes two stages: the release message only sets the state to released,
 * and the next FixedUpdate calls Release, which restores gravity and settles on none. Start has to
 * run before the first aim, because it builds the matrix GetTarget uses.
 */
#include "toolkit/drag/PhysDrag.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "toolkit/input/InputDetectorTouch.h"

using engine::Camera;
using engine::ForceMode;
using engine::Rigidbody;
using engine::Vector3;
namespace Vec3 = engine::Vec3;

namespace {

// Below this |cos| between the plane normal and the ray, the ray runs along the
// plane: the intersection is at infinity (or beyond any usable distance).
constexpr float kParallelCos = 1e-6f;

}  // namespace

void PhysDrag::describe(engine::ClassBuilder<PhysDrag>& b) {
    b.Handler("OnTouch", &PhysDrag::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &PhysDrag::OnTouchReleaseAnywhere);
}

Rigidbody* PhysDrag::Body() const {
    return GetComponent<Rigidbody>();
}

void PhysDrag::Awake() {
    colliders.clear();
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) colliders.emplace_back(c);
    if (!Body())
        engine::Debug::LogError("PhysDrag: no Rigidbody on " + gameObject()->ToString());
}

void PhysDrag::Start() {
    // Begins as released, not none, so that the first physics step runs Release and turns gravity
    // on, unless a touch comes first.
    state = DraggableState::released;
    Camera* camera = Camera::main();
    Vector3 cameraAngles = camera ? camera->transform()->eulerAngles() : Vector3(0);
    // The camera's angles are read once, here; GetTarget applies this fixed rotation to the
    // camera's forward direction at the time of its call.
    matrix = engine::Mat4::TRS(Vector3(0), engine::Quat::Euler(relativePlaneRotationToCamera - cameraAngles),
                               Vector3(1));
    if (camera)
        lastDirPointed = Vec3::Normalized(transform()->position() - camera->transform()->position());
    else
        engine::Debug::LogError("PhysDrag: no main camera");
}

Vector3 PhysDrag::GetTarget(const Vector3& dir) {
    Camera* camera = Camera::main();
    if (!camera) {
        engine::Debug::LogError("PhysDrag: no main camera");
        return targetPosition;
    }
    Vector3 normal = engine::Mat4::MultiplyVector(matrix, camera->transform()->forward());
    // L = d / |cos θ|, θ the angle between the plane's normal and the ray.
    float cosTheta = std::cos(Vec3::Angle(normal, dir) * engine::Mathf::Deg2Rad);
    // Written as a negated comparison so that a NaN cosine also keeps the old target.
    if (!(std::fabs(cosTheta) > kParallelCos))
        return targetPosition;
    // With a distance of 10 and a ray 60 degrees off the normal, the cosine is 0.5 and the length
    // 20. Both signs are dropped, so the point lies ahead of the camera along dir.
    float length = std::fabs(distanceFromCamera) / std::fabs(cosTheta);
    return camera->transform()->position() + dir * length;
}

void PhysDrag::Activate() {
    SetEnabled(true);
}

// Calls Release directly rather than leaving it to FixedUpdate, so gravity is back before the
// component is disabled.
void PhysDrag::Deactivate() {
    Release();
    SetEnabled(false);
}

void PhysDrag::Release() {
    fingerid = -1;
    if (Rigidbody* body = Body())
        body->SetUseGravity(true);
    state = DraggableState::none;
}

void PhysDrag::OnTouch(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (!t)
        return;
    // A second touch during a drag takes over; the first finger's release is then ignored, as its
    // id no longer matches.
    fingerid = t->fingerId;
    state = DraggableState::dragged;
    lastMouse_ = t->position;
    // Equal points make the distance 0, which dxtarget has already reached, so DragStep holds the
    // body still until the finger moves.
    startPosition = targetPosition = transform()->position();
    if (Rigidbody* body = Body()) {
        body->SetUseGravity(false);
        // A kinematic body would not respond to the forces DragStep adds.
        body->SetIsKinematic(false);
    }
}

void PhysDrag::OnTouchReleaseAnywhere(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (!t || state != DraggableState::dragged || t->fingerId != fingerid)
        return;
    fingerid = -1;
    state = DraggableState::released;
}

void PhysDrag::FixedUpdate() {
    switch (state) {
        case DraggableState::released:
            Release();
            break;
        case DraggableState::dragged:
            if (Rigidbody* body = Body())
                DragStep(body);
            break;
        case DraggableState::none:
            break;
    }
}

void PhysDrag::DetectFingerMovement() {
    std::optional<engine::Vector2> moved;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.fingerId == fingerid && t.phase == engine::TouchPhase::Moved) {
            moved = t.position;
            break;
        }
    }
    // On a desktop the mouse is finger 0 of the touch detector but makes no touches;
    // where the mouse already makes touches (or follows one) it is not read twice.
    if (!moved && fingerid == 0 && !engine::Application::isMobilePlatform() &&
        !engine::Input::mouseSimulatesTouch() && engine::Input::GetMouseButton(0)) {
        const Vector3 m = engine::Input::mousePosition();
        // The mouse has no Moved phase, so movement is found by comparing with the last position
        // used.
        if (m.x != lastMouse_.x || m.y != lastMouse_.y)
            moved = engine::Vector2(m.x, m.y);
    }
    if (!moved)
        return;
    lastMouse_ = *moved;
    Camera* camera = Camera::main();
    if (!camera)
        return;
    startPosition = transform()->position();
    engine::Ray ray = camera->ScreenPointToRay(Vector3(moved->x, moved->y, 0));
    lastDirPointed = ray.direction;
    targetPosition = GetTarget(ray.direction);
    direction = Vec3::Normalized(targetPosition - startPosition);
    // Travel is measured from the new startPosition, so the old count no longer applies.
    dxtarget = 0;
}

void PhysDrag::DragStep(Rigidbody* body) {
    DetectFingerMovement();

    if (dxtarget >= Vec3::Distance(startPosition, targetPosition)) {
        // Adding the negated velocity as a velocity change brings the body to a stop once it has
        // gone far enough.
        body->AddForce(-body->velocity(), ForceMode::VelocityChange);
        return;
    }
    // The speed that would cover the rest in one step, capped. With a step of 0.02 s and a cap of
    // 12, 0.1 units left give 5, while 1 unit left gives 50 and is cut to 12.
    float speed = std::min(
        Vec3::Distance(transform()->position(), targetPosition) / engine::Time::fixedDeltaTime(), maxSpeed);
    if (speed == maxSpeed) {
        // A listener may destroy this object.
        const engine::Ref<Rigidbody> bodyRef(body);
        DispatchMessage("OnMaxSpeedReached");
        if (!bodyRef || !engine::Ref<PhysDrag>(this))
            return;
    }
    // Subtracting the current velocity makes the result exactly direction * speed, whatever the
    // body was doing before.
    body->AddForce(direction * speed - body->velocity(), ForceMode::VelocityChange);
    dxtarget = Vec3::Distance(startPosition, transform()->position());
}
