#pragma once
// Moves a rigid body toward the pointer by position steps of at most maxPower units
// per second and reports "OnDragStart", "OnDrag" and "OnDragEnd" like Drag. Expects
// an orthographic main camera (the pointer is converted at depth 0).
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
}

class PhysicDrag : public engine::Behaviour {
public:
    bool dragging = false;
    bool useOffset = true;
    engine::Vector3 offset{0, 0, 0};  // body minus the pointer's world point (z always 0)
    float maxPower = 3;               // units per second
    std::vector<engine::Ref<engine::GameObject>> listeners;
    bool lockOnRelease = false;  // kinematic whenever not dragged

    void StartDragging();
    void StopDragging();
    // An object added twice receives every message twice.
    void AddEventListener(engine::GameObject* listener);
    void RemoveEventListener(engine::GameObject* listener);

    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    static void describe(engine::ClassBuilder<PhysicDrag>& b);

private:
    engine::Rigidbody* Body() const;
    static bool PointerWorldPoint(engine::Vector3& out);
};
