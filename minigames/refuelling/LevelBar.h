#pragma once
// The fuel gauge: fills while fuel flows; after a release it runs on for the share of
// the tank filled since the last stop (at most 0.5 s); full once the filling time has
// added up to timeToFill.
#include "engine/core/ClassRegistry.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Transform;
}  // namespace engine

class LevelBar : public DispatchingBehaviour {
public:
    static constexpr float TIME_DELAY = 0.5f;

    float timeToFill = 6;
    engine::Ref<engine::Transform> gas;
    float timeSpent = 0;
    float timeDelay = 0;
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Ref<engine::Transform> animatedGas;
    bool isFilling = false;
    bool isFull = false;

    bool IsFull() const { return isFull; }
    void StartFilling();
    void StopFilling();
    void DelayStopFilling();

    void Awake() override;
    void Update() override;

    static void describe(engine::ClassBuilder<LevelBar>& b);
};
