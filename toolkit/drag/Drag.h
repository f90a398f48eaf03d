#pragma once
// Moves its object in the camera's view plane under finger 0 (the mouse on a
// desktop) and reports "OnDragStart", "OnDrag" and "OnDragEnd", with this component
// as argument, to its listeners (newest first) and then to its own object.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

class Drag : public engine::Behaviour {
public:
    bool dragging = false;
    bool useOffset = true;
    // Object minus the finger's world point at the start of the drag (z always 0).
    engine::Vector3 offset{0, 0, 0};
    std::vector<engine::Ref<engine::GameObject>> listeners;
    bool offscreenPrevention = true;
    // The object's screen point at the start of a perspective drag; its z is the
    // depth at which the finger is converted to a world point.
    engine::Vector3 screen{0, 0, 0};
    engine::Ref<engine::Camera> overrideCamera;

    void StartDragging();
    void StopDragging();
    void OverrideDragOffset(const engine::Vector3& newOffset) { offset = newOffset; }
    void SetScreen(const engine::Vector3& screenPoint) { screen = screenPoint; }
    // An object added twice receives every message twice.
    void AddEventListener(engine::GameObject* listener);
    void RemoveEventListener(engine::GameObject* listener);

    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void OnEnable() override;
    void Update() override;

    static void describe(engine::ClassBuilder<Drag>& b);

private:
    engine::Camera* DragCamera() const;
    // The mouse, or on a touch device the first current touch; the last point seen
    // while no finger is down (the grab offset keeps the object still meanwhile).
    engine::Vector2 InputPoint();

    engine::Vector2 lastInputPoint_{0, 0};
};
