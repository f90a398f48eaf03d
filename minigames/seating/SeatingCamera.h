#pragma once
// The camera inside the bus for the seating game; off until the game switches it on,
// and one of the touch detector's exclusive cameras while it exists.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioListener;
class Camera;
}  // namespace engine

class SeatingCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> ownCamera;
    bool on = false;
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<engine::AudioListener> ownAudioListener;
    static inline engine::Ref<SeatingCamera> instance;

    static SeatingCamera* GetInstance() { return instance.Get(); }
    engine::Camera* GetCamera() const;
    engine::Transform* GetTransform() const { return ownTransform.Get(); }
    void Toggle(bool _on);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<SeatingCamera>&) {}
    static void ResetClassState() { instance = nullptr; }

private:
    engine::Ref<engine::Camera> exclusiveCamera_;
};
