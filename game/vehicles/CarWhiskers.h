#pragma once
// Three short obstacle rays (front, left, right) from a centre point; reports to which
// side, and how urgently, the car should evade.
#include <cstdint>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class CarWhiskers : public engine::Behaviour {
public:
    enum class EvadeDirection : int32_t {
        None = 0,
        Left = 1,
        Right = 2,
        LeftUrgent = 3,
        RightUrgent = 4,
        Both = 5
    };

    engine::Ref<engine::Transform> frontWhiskerPoint;
    engine::Ref<engine::Transform> leftWhiskerPoint;
    engine::Ref<engine::Transform> rightWhiskerPoint;
    engine::Ref<engine::Transform> whiskerCenterPoint;
    engine::Ref<engine::Transform> ownTransform;
    float frontWhiskerDistance = 0.0f;
    float sideWhiskerDistance = 0.0f;
    bool on = true;

    EvadeDirection GetEvadingDirection(engine::Vector3& normal, engine::Vector3& point) const;
    void Toggle(bool _on) { on = _on; }
    engine::Vector3 GetCenterWhiskerPosition() const;
    float GetFrontWhiskerDistance() const { return frontWhiskerDistance; }
    float GetSideWhiskerDistance() const { return sideWhiskerDistance; }

    // Hides the editor markers and measures the whiskers (the Start step).
    void Init();
    void Start() override;

    static void describe(engine::ClassBuilder<CarWhiskers>&) {}
};
