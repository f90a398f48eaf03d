#pragma once
// The chase camera behind the bus. It follows with smooth damping in the physics
// step and, in the Drag steering mode, turns a horizontal drag into steering.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

namespace engine {
class AudioListener;
class Camera;
}  // namespace engine
class Bus;
class Car;
class TunnelMarker;

class BusRearCamera : public engine::Behaviour {
public:
    engine::Vector3 origOffset{0, 0, 0};
    engine::Vector3 offset{0, 0, 0};
    engine::Quaternion relativeRotation{1, 0, 0, 0};
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Camera> ownCamera;
    engine::Ref<engine::AudioListener> ownAudioListener;
    engine::Vector3 positionTweenVelocity{0, 0, 0};
    float yPositionTweenVelocity = 0.0f;
    float positionFollowTime = 0.1f;
    float yPositionFollowTime = 0.1f;
    bool on = true;
    int fingerId = -1;
    engine::Ref<Bus> bus;
    float dragStartX = 0.0f;
    engine::Ref<Car> car;
    float steerInputMultiplier = 1.1f;

    static inline engine::Ref<BusRearCamera> instance;
    static BusRearCamera* GetInstance() { return instance.Get(); }

    // Switching off forgets the steering finger.
    void Toggle(bool _on);
    engine::Camera* GetCamera() const;
    engine::Transform* GetTransform() const { return ownTransform.Get(); }

    // Jump to the follow pose without smoothing.
    void OnBusSetPosition();
    void OnTunnelEnter(TunnelMarker* marker);
    void OnTunnelExit(TunnelMarker* marker);
    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    // The follow step, run from FixedUpdate with the fixed step.
    void Follow(float dt);
    // The drag steering of one frame.
    void UpdateDragSteering();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<BusRearCamera>& b);
    static void ResetClassState() { instance = nullptr; }
};
