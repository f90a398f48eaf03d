#pragma once
// The animal at a service building: it waves at passing buses, waits while one drives
// in, and says goodbye to a bus back from the building's minigame.
#include <memory>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AnimationClip;
class AudioSource;
}  // namespace engine

class DepotAnimal : public engine::Behaviour {
public:
    std::shared_ptr<engine::AnimationClip> waitingClip;
    std::shared_ptr<engine::AnimationClip> wavingClip;
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<engine::Transform> busTransform;
    float normalScale = 1.8f;
    float drivingInScale = 1.4f;
    engine::Ref<engine::AudioSource> happySound;
    engine::Ref<engine::AudioSource> yeahSound;
    engine::Ref<engine::AudioSource> byeSound;

    void Wait(bool busIncoming);
    void Wave();

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<DepotAnimal>&) {}

private:
    void PlayOnly(const std::shared_ptr<engine::AnimationClip>& clip);
};
