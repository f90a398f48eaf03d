#pragma once
// The steering wheel in the inside view: a finger turning it writes the bus car's
// steer input directly; let go, the input is 0 at once and the drawn wheel eases back.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

class Car;
class BusInsideCamera;

class SteeringWheel : public engine::Behaviour {
public:
    engine::Ref<Car> car;
    bool dragging = false;
    float maxAngle = 45.0f;
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<BusInsideCamera> insideCamera;
    float initialAngle = 0.0f;
    bool on = true;
    int fingerId = -1;
    float lastAngle = 0.0f;
    float angle = 0.0f;
    float dampSpeed = 0.0f;
    float dampTime = 0.7f;

    void Toggle(bool _on) { on = _on; }
    bool IsOn() const { return on; }

    void OnTouch(const engine::Value& touch);
    void OnTouchMove(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    // Signed angle of a local direction from the local forward axis, positive to +X.
    static float SignedFingerAngle(const engine::Vector3& localDirection);

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<SteeringWheel>& b);

private:
    bool Active() const;
    // The touch's hit on the wheel, in the wheel's plane, normalised.
    engine::Vector3 GetLocalFinger(const engine::Vector2& screenPosition) const;
    void ApplyAngle();
};
