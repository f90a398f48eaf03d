/*
 * Moves a body after the mouse position with MovePosition while dragging is set. OnTouch goes
 * through StartDragging, which records the grab offset; FixedUpdate then heads for the pointer
 * plus that offset and sends "OnDrag" after each move. With lockOnRelease the body is
 * non-kinematic during a drag and is made kinematic again by either way of ending it.
 */
#include "toolkit/drag/PhysicDrag.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "toolkit/drag/DragMessage.h"

using engine::Rigidbody;
using engine::Vector3;

void PhysicDrag::describe(engine::ClassBuilder<PhysicDrag>& b) {
    b.Handler("OnTouch", &PhysicDrag::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &PhysicDrag::OnTouchReleaseAnywhere);
}

Rigidbody* PhysicDrag::Body() const {
    return GetComponent<Rigidbody>();
}

bool PhysicDrag::PointerWorldPoint(Vector3& out) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return false;
    Vector3 m = engine::Input::mousePosition();
    out = camera->ScreenToWorldPoint(Vector3(m.x, m.y, 0));
    return true;
}

void PhysicDrag::Awake() {
    if (!Body())
        engine::Debug::LogError("PhysicDrag: no Rigidbody on " + gameObject()->ToString());
}

// A drag cut short by disabling the component does not resume when it is enabled again.
void PhysicDrag::OnEnable() {
    dragging = false;
}

void PhysicDrag::StartDragging() {
    Rigidbody* body = Body();
    Vector3 w;
    if (!body || !PointerWorldPoint(w)) {
        engine::Debug::LogError("PhysicDrag: needs a Rigidbody and a main camera");
        return;
    }
    Vector3 p = body->position();
    // Keeps the body from jumping to the pointer: grabbed at x 4 with its centre at x 5, it stays
    // 1 unit to the right of the pointer.
    offset = Vector3(p.x - w.x, p.y - w.y, 0);
    dragging = true;
    if (lockOnRelease)
        body->SetIsKinematic(false);
    DragMessage::Send(listeners, this, "OnDragStart");
}

void PhysicDrag::StopDragging() {
    // Without a drag nothing is sent, so listeners get no end from here that lacks a start.
    if (!dragging)
        return;
    if (lockOnRelease)
        if (Rigidbody* body = Body())
            body->SetIsKinematic(true);
    // Cleared before the message goes out, so a listener that calls StopDragging again returns at
    // once.
    dragging = false;
    DragMessage::Send(listeners, this, "OnDragEnd");
}

void PhysicDrag::AddEventListener(engine::GameObject* listener) {
    listeners.emplace_back(listener);
}

void PhysicDrag::RemoveEventListener(engine::GameObject* listener) {
    DragMessage::RemoveFirst(listeners, listener);
}

void PhysicDrag::OnTouch(const engine::Value&) {
    if (enabled())
        StartDragging();
}

void PhysicDrag::OnTouchReleaseAnywhere(const engine::Value&) {
    // Any finger, even without a drag; no "OnDragEnd" here.
    dragging = false;
    if (lockOnRelease)
        if (Rigidbody* body = Body())
            body->SetIsKinematic(true);
}

void PhysicDrag::FixedUpdate() {
    if (!dragging)
        return;
    Rigidbody* body = Body();
    Vector3 w;
    if (!body || !PointerWorldPoint(w))
        return;
    Vector3 target = useOffset ? w + offset : w;
    Vector3 p = body->position();
    float dt = engine::Time::fixedDeltaTime();
    // The velocity that would reach the target in one step; its zero z keeps the body at its own
    // depth.
    Vector3 v = Vector3(target.x - p.x, target.y - p.y, 0) / dt;
    // normalised(v) * min(|v|, maxPower), without normalising a zero vector.
    float magnitude = engine::Vec3::Magnitude(v);
    // For a target 1 unit away and a step of 0.02 s, v is 50; a maxPower of 3 scales it down, so
    // the body moves 0.06 units in this step.
    Vector3 velocity = magnitude > maxPower ? v * (maxPower / magnitude) : v;
    body->MovePosition(p + velocity * dt);
    DragMessage::Send(listeners, this, "OnDrag");
}
