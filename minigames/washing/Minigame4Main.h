#pragma once
// The washing scene's controller: runs its steps in order, driving the bus from one
// station to the next, then applause, confetti and back to the road.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine
class DirtyBus;
class StepStateDispatcher;

class Minigame4Main : public engine::Behaviour {
public:
    static constexpr float kMoveTime = 4.0f;
    static constexpr float kEndDelay = 4.0f;

    std::vector<engine::Ref<StepStateDispatcher>> steps;
    engine::Ref<DirtyBus> bus;
    engine::Vector3 busInitialPosition{0};
    int currentstep = 0;
    engine::Ref<engine::AudioSource> applaudSound;
    std::vector<engine::Ref<engine::ParticleSystem>> confetti;

    void OnStartStep();
    void EndStep();
    void EndScene();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<Minigame4Main>& b);
};
