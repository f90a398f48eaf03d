/*
 * Turns touch messages into a drag: OnTouch starts it, Update moves the object each frame and a
 * release ends it. StartDragging records the offset between object and finger and, for a
 * perspective camera, the object's screen depth, which Update needs to convert the finger to a
 * world point. Each change is made before DragMessage announces it, so receivers see the new
 * state.
 */
#include "toolkit/drag/Drag.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "toolkit/drag/DragMessage.h"
#include "toolkit/input/InputDetectorTouch.h"

using engine::Camera;
using engine::Vector2;
using engine::Vector3;

void Drag::describe(engine::ClassBuilder<Drag>& b) {
    b.Handler("OnTouch", &Drag::OnTouch).Handler("OnTouchReleaseAnywhere", &Drag::OnTouchReleaseAnywhere);
}

Camera* Drag::DragCamera() const {
    if (Camera* c = overrideCamera.Get())
        return c;
    return Camera::main();
}

Vector2 Drag::InputPoint() {
    if (!engine::Application::isMobilePlatform()) {
        Vector3 m = engine::Input::mousePosition();
        lastInputPoint_ = Vector2(m.x, m.y);
    } else if (engine::Input::touchCount() > 0) {
        lastInputPoint_ = engine::Input::GetTouch(0).position;
    }
    return lastInputPoint_;
}

void Drag::StartDragging() {
    Camera* camera = DragCamera();
    if (!camera) {
        engine::Debug::LogError("Drag: no camera for " + gameObject()->ToString());
        return;
    }
    Vector2 p = InputPoint();
    Vector3 objectPos = transform()->position();
    Vector3 world;
    if (camera->orthographic) {
        world = camera->ScreenToWorldPoint(Vector3(p.x, p.y, 0));
    } else {
        // Under perspective the world point depends on depth, so the finger is converted at the
        // object's own distance.
        screen = camera->WorldToScreenPoint(objectPos);
        world = camera->ScreenToWorldPoint(Vector3(p.x, p.y, screen.z));
    }
    // An object at x 5 grabbed at world x 4.5 gets an offset of 0.5, which keeps it from jumping
    // to the finger.
    offset = Vector3(objectPos.x - world.x, objectPos.y - world.y, 0);
    dragging = true;
    engine::Debug::Log("dispatching OnDragStart");
    DragMessage::Send(listeners, this, "OnDragStart");
}

void Drag::StopDragging() {
    // Keeps OnDragEnd to one per drag, and lets OnEnable call this when no drag is open.
    if (!dragging)
        return;
    dragging = false;
    DragMessage::Send(listeners, this, "OnDragEnd");
}

void Drag::AddEventListener(engine::GameObject* listener) {
    listeners.emplace_back(listener);
}

void Drag::RemoveEventListener(engine::GameObject* listener) {
    DragMessage::RemoveFirst(listeners, listener);
}

void Drag::OnTouch(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (enabled() && t && t->fingerId == 0)
        StartDragging();
}

// Unlike OnTouch, this does not ask for enabled(), so a release also ends the drag of a disabled
// component.
void Drag::OnTouchReleaseAnywhere(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (t && t->fingerId == 0)
        StopDragging();
}

void Drag::OnEnable() {
    StopDragging();
}

void Drag::Update() {
    if (!dragging)
        return;
    Camera* camera = DragCamera();
    if (!camera)
        return;
    Vector2 input = InputPoint();
    Vector3 current = transform()->position();
    Vector3 w = camera->ScreenToWorldPoint(Vector3(input.x, input.y, screen.z));
    Vector3 p(w.x, w.y, current.z);
    if (useOffset)
        p += offset;
    if (offscreenPrevention) {
        // The object's position, not its outline, is kept on screen: a v.x of 1.2 becomes 1, the
        // right edge. v.z stays as it is, so the way back uses the same depth.
        Vector3 v = camera->WorldToViewportPoint(p);
        v.x = engine::Mathf::Clamp01(v.x);
        v.y = engine::Mathf::Clamp01(v.y);
        Vector3 back = camera->ViewportToWorldPoint(v);
        p.x = back.x;
        p.y = back.y;
    }
    // A drag never changes z.
    transform()->SetPosition(Vector3(p.x, p.y, current.z));
    DragMessage::Send(listeners, this, "OnDrag");
}
