#pragma once
// The older lever: settings only. Nothing drives it and nothing subscribes to it.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
}

class GearShifter : public engine::Behaviour {
public:
    using OnThrottleButtonToggle = engine::Event<bool>;

    OnThrottleButtonToggle onThrottleButtonToggle;
    static inline engine::Ref<GearShifter> instance;
    bool on = true;
    int fingerId = -1;
    float percBeforeStopTrigger = 0.1f;
    float blinkInterval = 0.3f;
    // Settings of a lever drawn differently; read by nothing.
    engine::Ref<engine::Transform> dialTransform;
    engine::Ref<engine::Transform> stickTransform;
    engine::Ref<engine::Collider> stickCollider;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;

    static GearShifter* GetInstance() { return instance.Get(); }

    void Awake() override;

    static void describe(engine::ClassBuilder<GearShifter>&) {}
    static void ResetClassState() { instance = nullptr; }
};
