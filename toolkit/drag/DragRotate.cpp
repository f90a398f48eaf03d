/*
 * Turns its object about z by following the pointer around the object's position. OnTouch stores
 * the pointer's world point and, where needed, takes currentAngle from the object; during a drag
 * Update adds the signed angle swept since the last frame, limits it if asked and applies it. With
 * no drag running and rollOnIdle set, Update turns the object towards idleRollToAngle instead.
 */
#include "toolkit/drag/DragRotate.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using engine::Vector3;

namespace {

// Floats as the game's log lines print them: up to 7 significant digits.
std::string FormatFloat(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
    std::string s(buf);
    if (auto e = s.find('e'); e != std::string::npos)
        s[e] = 'E';
    return s;
}

}  // namespace

void DragRotate::describe(engine::ClassBuilder<DragRotate>& b) {
    b.Handler("OnTouch", &DragRotate::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &DragRotate::OnTouchReleaseAnywhere);
}

float DragRotate::GetPercentageRotated() const {
    // With limits of -30 and 90, an angle of 0 gives 0.25; the two limits must differ.
    return (currentAngle - minAngle) / (maxAngle - minAngle);
}

bool DragRotate::PointerWorldPoint(Vector3& out) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return false;
    Vector3 m = engine::Input::mousePosition();
    out = camera->ScreenToWorldPoint(Vector3(m.x, m.y, 0));
    return true;
}

void DragRotate::ApplyRotation() {
    transform()->SetRotation(engine::Quat::Euler(0, 0, currentAngle));
}

void DragRotate::OnTouch(const engine::Value&) {
    float z = transform()->eulerAngles().z;  // [0, 360)
    // Euler angles read back from 0 up to 360, so where negative angles are allowed a negative
    // currentAngle is restored by subtracting 360: 330 becomes -30. A non-negative one is kept.
    if (minAngle >= 0)
        currentAngle = z;
    else if (currentAngle < 0)
        currentAngle = z - 360;
    Vector3 q;
    if (!PointerWorldPoint(q)) {
        engine::Debug::LogError("DragRotate: no main camera");
        return;
    }
    lastDragScreenPoint = q;
    dragging = true;
}

void DragRotate::OnTouchReleaseAnywhere(const engine::Value&) {
    dragging = false;
}

void DragRotate::Update() {
    if (dragging) {
        Vector3 pos = transform()->position();
        Vector3 a = lastDragScreenPoint - pos;
        // Dropping z keeps the depth between pointer and object out of the angle.
        a.z = 0;
        Vector3 q;
        if (!PointerWorldPoint(q))
            return;
        lastDragScreenPoint = q;
        Vector3 b = q - pos;
        b.z = 0;
        a = engine::Vec3::Normalized(a);
        b = engine::Vec3::Normalized(b);
        float angle = engine::Vec3::Angle(a, b);
        // Angle has no direction, so the cross product supplies it: from (1, 0) to (0, 1) its z is
        // 1 and the turn stays positive, while the reverse becomes negative.
        if (engine::Vec3::Cross(a, b).z <= 0 && angle != 0)
            angle = -angle;
        engine::Debug::Log("angle " + FormatFloat(angle));
        engine::Debug::Log("currentAngle " + FormatFloat(currentAngle));
        currentAngle += angle;
        if (limitAngle)
            currentAngle = std::max(std::min(currentAngle, maxAngle), minAngle);
        ApplyRotation();
        return;
    }
    if (!rollOnIdle)
        return;
    // The product is the largest step, 1.8 degrees for 0.02 seconds at a speed of 90, and
    // MoveTowards does not pass the target.
    currentAngle =
        engine::Mathf::MoveTowards(currentAngle, idleRollToAngle, engine::Time::deltaTime() * rollBackSpeed);
    ApplyRotation();
}
