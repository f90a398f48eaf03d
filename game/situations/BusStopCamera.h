#pragma once
// The camera a stop situation switches on while it holds the bus; it keeps looking at
// the bus.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioListener;
class Camera;
class Transform;
}  // namespace engine

class BusStopCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> ownCamera;
    bool on = false;
    engine::Ref<engine::Transform> busTransform;
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<engine::AudioListener> ownAudioListener;
    bool lookAtBus = true;

    // Takes the bus's node and switches the camera and its listener to match.
    void Toggle(bool _on);
    engine::Camera* GetCamera() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<BusStopCamera>& b);
};
