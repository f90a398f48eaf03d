#pragma once
// Lets a finger spin the bus about its vertical axis; a flick keeps it turning until
// it slows to a stop.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"
#include "engine/physics/SphereCollider.h"

class DragRotateBus : public engine::Behaviour {
public:
    int fingerId = -1;
    engine::Ref<engine::SphereCollider> ownCollider;
    engine::Ref<engine::Transform> ownTransform;
    engine::Vector3 lastPosition{0};
    float viewportToAngle = 180.0f;
    float deceleration = 90.0f;
    float speed = 0.0f;
    float maxRotationSpeed = 180.0f;

    // The point of the floor under the pointer, or (0, 0, 0) when the ray misses.
    engine::Vector3 GetFloorPositionFromInput();

    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void Awake() override;
    void Update() override;

    static void describe(engine::ClassBuilder<DragRotateBus>& b);

private:
    engine::Vector3 InputPosition() const;
    engine::Vector3 CorrectedViewportPosition() const;
};
