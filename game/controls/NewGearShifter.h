#pragma once
// The throttle lever on the driving overlay. Every frame it hands its percentage to
// the bus; while a finger holds it, crossing percBeforeStopTrigger raises
// onThrottleButtonToggle (a stop situation waits for the fall to pull the bus in).
#include <memory>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Collider;
class Material;
}  // namespace engine
class Bus;
class StopSituation;

class NewGearShifter : public engine::Behaviour {
public:
    using OnThrottleButtonToggle = engine::Event<bool>;

    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    engine::Ref<engine::Transform> stickTransform;
    OnThrottleButtonToggle onThrottleButtonToggle;
    static inline engine::Ref<NewGearShifter> instance;
    engine::Ref<Bus> bus;
    bool on = true;
    engine::Vector3 visiblePosition{0, 0, 0};
    int fingerId = -1;
    float percBeforeStopTrigger = 0.1f;
    std::shared_ptr<engine::Material> material;
    engine::Color blinkColor{1, 1, 1, 1};
    bool highLighted = false;
    float blinkInterval = 0.3f;
    int blinkCount = 0;
    float lastPercentage = 0.0f;
    engine::Ref<engine::Camera> guiCamera;
    engine::Plane ownPlane;
    float angleOffset = 0.0f;
    engine::Ref<engine::Collider> knobCollider;
    float maxAngleSecond = 45.0f;
    float actualPercentage = 0.0f;

    static NewGearShifter* GetInstance() { return instance.Get(); }

    void ToggleVisible(bool _on);
    void SetPercentage(float percentage);
    float GetPercentage() const { return lastPercentage; }
    // One frame step: target from the finger (or lastPercentage), the event, the drawn
    // stick, and the percentage to the bus. Also run directly by the patch test driver.
    void DoUpdate();

    void ToggleBlinking(bool blinkOn);
    void ToggleHighLight(bool highLightOn);
    void Blink();
    void ContinueBlinking();

    // Touch messages (an InputDetectorTouch record).
    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    // Class-wide stop-situation events.
    void OnBusDrivingInAny(StopSituation* situation);
    void OnBusReleaseAny(StopSituation* situation);

    void Awake() override;
    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<NewGearShifter>& b);
    static void ResetClassState() { instance = nullptr; }

private:
    // The finger's point on ownPlane with the stick's z; false when no ray reaches it.
    bool FingerPoint(engine::Vector3& point) const;
    bool FingerScreenPosition(engine::Vector2& position) const;
    bool PointOnPlane(const engine::Vector2& screen, engine::Vector3& point) const;
};
