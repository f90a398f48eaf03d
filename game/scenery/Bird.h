#pragma once
// A bird on the roadside that flies off along its own clip when the bus (or the AI car)
// comes into its volume, or when the bus honks close by; it comes back to its perch once
// the bus is far away.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animation;
class AudioSource;
class Collider;
}  // namespace engine
class HornButton;

class Bird : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> wingAnimation;
    engine::Ref<engine::Transform> busTransform;
    float resetDistance = 200.0f;
    bool needReset = false;
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<engine::Transform> carTransform;
    engine::Ref<engine::AudioSource> flappingSound;
    float hornFlyDistance = 20.0f;

    void OnHorn();
    // Animation event at the end of the flight clip.
    void OnAnimationComplete();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<Bird>& b);

private:
    void TryToFly();
    engine::Animation* Flight() const;
    engine::Ref<HornButton> horn_;
};
