/*
 * Turns the bus with one finger at a time. OnTouch claims a finger and stores its position; Update
 * then rotates by the movement since the previous frame until OnTouchReleaseAnywhere sets fingerId
 * back to -1, which means that nothing is held. The speed of the last dragged frame is kept, and
 * later frames let it run down.
 */
#include "minigames/buspainting/DragRotateBus.h"

#include <limits>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "toolkit/input/InputDetectorTouch.h"

using engine::Vector3;

namespace {

std::string Text(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

void DragRotateBus::describe(engine::ClassBuilder<DragRotateBus>& b) {
    b.Handler("OnTouch", &DragRotateBus::OnTouch);
    b.Handler("OnTouchReleaseAnywhere", &DragRotateBus::OnTouchReleaseAnywhere);
}

void DragRotateBus::Awake() {
    ownCollider = GetComponent<engine::SphereCollider>();
    ownTransform = transform();
}

Vector3 DragRotateBus::InputPosition() const {
    if (engine::Application::isMobilePlatform()) {
        // Looks for the claimed finger, not the first in the list, so a second finger cannot pull
        // the bus; if it is not listed, the mouse position is used.
        for (const engine::Touch& t : engine::Input::touches())
            if (t.fingerId == fingerId)
                return Vector3(t.position.x, t.position.y, 0);
    }
    return engine::Input::mousePosition();
}

Vector3 DragRotateBus::CorrectedViewportPosition() const {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Scales x by height over width. On a 1600 by 800 screen an 800 pixel drag becomes 400, a
    // quarter of a full-screen viewport, which at 180 degrees per unit turns the bus 45 degrees.
    const float ratio = w > 0 ? h / w : 1.0f;
    engine::Debug::Log("ratio " + std::to_string(ratio) + " " + std::to_string(h) + " " + std::to_string(w));
    const Vector3 input = InputPosition();
    engine::Debug::Log("input position " + Text(input));
    Vector3 corrected = input;
    corrected.x *= ratio;
    engine::Debug::Log("corrected position " + Text(corrected));
    engine::Camera* cam = engine::Camera::main();
    const Vector3 viewport = cam ? cam->ScreenToViewportPoint(corrected) : corrected;
    engine::Debug::Log("viewport position " + Text(viewport));
    return viewport;
}

void DragRotateBus::OnTouch(const engine::Value& value) {
    if (fingerId != -1)
        return;
    auto touch = value.AsRecord<InputDetectorTouch>();
    fingerId = touch ? touch->fingerId : 0;
    lastPosition = CorrectedViewportPosition();
}

void DragRotateBus::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (touch && touch->fingerId == fingerId)
        fingerId = -1;
}

void DragRotateBus::Update() {
    engine::Transform* t = ownTransform.Get();
    if (!t)
        return;
    const float dt = engine::Time::deltaTime();
    if (fingerId != -1) {
        const Vector3 position = CorrectedViewportPosition();
        const float delta = position.x - lastPosition.x;
        engine::Debug::Log("delta " + std::to_string(delta));
        const float angle = -(delta * viewportToAngle);
        t->Rotate(Vector3(0, angle, 0), engine::Space::Self);
        lastPosition = position;
        // Three degrees in 0.02 s gives 150 degrees per second, which at the default deceleration
        // takes about 1.7 s to run down. The check avoids dividing by a zero frame time.
        speed = dt > 0.0f ? angle / dt : 0.0f;
        return;
    }
    speed = engine::Mathf::MoveTowards(speed, 0.0f, deceleration * dt);
    // The limit applies after release; during a drag the bus follows the finger at whatever rate
    // it moves.
    speed = engine::Mathf::Clamp(speed, -maxRotationSpeed, maxRotationSpeed);
    t->Rotate(Vector3(0, speed * dt, 0), engine::Space::Self);
}

Vector3 DragRotateBus::GetFloorPositionFromInput() {
    engine::Camera* cam = engine::Camera::main();
    engine::SphereCollider* c = ownCollider.Get();
    engine::RaycastHit hit;
    if (!cam || !c ||
        !c->Raycast(cam->ScreenPointToRay(InputPosition()), hit, std::numeric_limits<float>::max())) {
        engine::Debug::Log("Raycast missed");
        return Vector3(0);
    }
    engine::Transform* t = ownTransform.Get();
    if (!t)
        return hit.point;
    // In the bus's own space, the hit on the sphere is moved along the y axis to the plane through
    // the bus's origin.
    Vector3 local = t->InverseTransformPoint(hit.point);
    local.y = 0.0f;
    return t->TransformPoint(local);
}
