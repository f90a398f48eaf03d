/*
 * Scrolls a child object freely along one axis. A touch that hits this object's collider starts
 * Dragging, in which Update moves the content with the finger and measures its speed. Release
 * switches to RollingOut, in which Update carries on from that speed, slowing it down or pulling
 * the content back when it is past an end. The speed field links the two phases, and lastPosition
 * and lastWorldMouse hold the previous frame's values.
 */
#include "toolkit/swipe/SwipeContainer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "toolkit/swipe/SwipeGeometry.h"

using engine::Vector3;

void SwipeContainer::describe(engine::ClassBuilder<SwipeContainer>& b) {
    b.Handler("OnTouchAnywhere", &SwipeContainer::OnTouchAnywhere);
    b.Handler("OnTouchReleaseAnywhere", &SwipeContainer::OnTouchReleaseAnywhere);
    b.Handler("OnCenteringUpdate", &SwipeContainer::OnCenteringUpdate);
    b.Handler("OnCenteringComplete", &SwipeContainer::OnCenteringComplete);
}

engine::Camera* SwipeContainer::Camera() const {
    if (engine::Camera* cam = overrideCamera.Get())
        return cam;
    return engine::Camera::main();
}

// Relies on the depth OnTouchAnywhere stored in screen when is3dCamera is set. Without a camera it
// returns the origin.
Vector3 SwipeContainer::WorldFingerPoint() const {
    engine::Camera* cam = Camera();
    if (!cam)
        return Vector3(0);
    Vector3 pointer = engine::Input::mousePosition();
    if (is3dCamera)
        pointer.z = screen.z;
    return cam->ScreenToWorldPoint(pointer);
}

void SwipeContainer::Start() {
    if (engine::Transform* content = transform()->Find("contentcontainer"))
        container = content->gameObject();
    else
        engine::Debug::LogError("SwipeContainer on " + gameObject()->name() + ": no child \"contentcontainer\"");
}

bool SwipeContainer::IsOutOfBounds() const {
    float correction = 0;
    return IsOutOfBounds(correction);
}

bool SwipeContainer::IsOutOfBounds(float& correction) const {
    return swipe::OutOfBounds(gameObject(), container.Get(), isVertical, correction);
}

// False inside the ends stops the content dead; otherwise it goes on rolling with whatever speed
// it has.
void SwipeContainer::StopSwiping(bool doRollOut) {
    state = (doRollOut || IsOutOfBounds()) ? State::RollingOut : State::InActive;
}

// Uses the distance the content really moved, so the slower movement past an end also gives a
// lower release speed. Moving 0.5 in 0.02 seconds gives 25 units per second. A frame without
// elapsed time keeps the old speed and avoids dividing by zero.
void SwipeContainer::MeasureSpeed() {
    engine::GameObject* content = container.Get();
    const float dt = engine::Time::deltaTime();
    if (!content || dt <= 0.0f)
        return;
    const Vector3 p = content->transform()->position();
    speed = swipe::Along(p - lastPosition, isVertical) / dt;
    lastPosition = p;
}

void SwipeContainer::OnTouchAnywhere(const engine::Value&) {
    engine::Camera* cam = Camera();
    engine::GameObject* content = container.Get();
    if (!cam || !content)
        return;
    Vector3 point = engine::Input::mousePosition();
    if (is3dCamera) {
        screen = cam->WorldToScreenPoint(transform()->position());
        point.z = screen.z;
    }
    if (!swipe::RayHitsObject(cam, point, gameObject()))
        return;
    // A tween still moving the content would work against the finger.
    engine::Tween::Stop(content);
    DispatchMessage("SwipeStarted", engine::Value(static_cast<engine::Object*>(this)));
    const Vector3 wm = WorldFingerPoint();
    const Vector3 contentPos = content->transform()->position();
    const Vector3 finger(wm.x, wm.y, contentPos.z);
    // Keeps the gap between finger and content, so the first step is zero and the content does not
    // jump to the finger.
    dragOffset = contentPos - finger;
    lastWorldMouse = finger + dragOffset;
    // Without this, the first speed measured would include all movement since the previous drag.
    lastPosition = contentPos;
    state = State::Dragging;
}

void SwipeContainer::OnTouchReleaseAnywhere(const engine::Value&) {
    if (state != State::Dragging)
        return;
    state = State::RollingOut;
    DispatchMessage("SwipeEnded", engine::Value(static_cast<engine::Object*>(this)));
}

void SwipeContainer::Update() {
    engine::GameObject* content = container.Get();
    if (!content)
        return;
    engine::Transform* t = content->transform();
    const float dt = engine::Time::deltaTime();
    if (state == State::Dragging) {
        const Vector3 wm = WorldFingerPoint();
        const float z = t->position().z;
        Vector3 step = Vector3(wm.x, wm.y, z) + dragOffset - lastWorldMouse;
        // Past an end, only a share of the finger's step is used: with the default 0.25, 2 units
        // of finger move the content 0.5. This holds in both directions, and the check uses the
        // position before the step.
        if (IsOutOfBounds())
            step = step * endZoneSpeedPerc;
        t->SetPosition(t->position() + swipe::OnAxis(swipe::Along(step, isVertical), isVertical));
        lastWorldMouse = Vector3(wm.x, wm.y, z) + dragOffset;
        MeasureSpeed();
    } else if (state == State::RollingOut) {
        if (dt <= 0.0f)
            return;
        float correction = 0;
        if (IsOutOfBounds(correction)) {
            // Dividing by dt here cancels the multiplication below, so each frame covers a fixed
            // share of the remaining distance. With 0.2 and a correction of -10, the content moves
            // -2, then -1.6.
            speed = correction / dt * endZoneRollBackEase;
        } else {
            // Takes off a fixed amount per second: at 1.5 and a frame of 0.02, a speed of 3
            // becomes 2.97. A speed smaller than the amount becomes 0, so braking cannot reverse
            // the direction.
            const float slow = deceleration * dt;
            speed = std::fabs(speed) <= slow ? 0.0f : speed - std::copysign(slow, speed);
        }
        t->SetPosition(t->position() + swipe::OnAxis(speed * dt, isVertical));
    }
}
