#pragma once
// Turns its object about the world z axis by the angle the pointer sweeps around it,
// optionally between two limits, and rolls back to a rest angle when released.
// Expects an orthographic main camera (the pointer is converted at depth 0).
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class DragRotate : public engine::Behaviour {
public:
    bool limitAngle = true;
    float minAngle = 0;  // degrees
    float maxAngle = 90;
    float currentAngle = 0;  // about the world z axis
    bool dragging = false;
    engine::Vector3 lastDragScreenPoint{0, 0, 0};  // the pointer's world point last frame
    float idleRollToAngle = 0;
    bool rollOnIdle = true;
    float rollBackSpeed = 3;  // degrees per second

    float GetPercentageRotated() const;
    void StopDragging() { dragging = false; }

    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void Update() override;

    static void describe(engine::ClassBuilder<DragRotate>& b);

private:
    // The main camera's world point of the pointer at depth 0; false without a camera.
    static bool PointerWorldPoint(engine::Vector3& out);
    void ApplyRotation();
};
