#pragma once
// A particle effect that emits only while its object is seen by a camera.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

class ParticleSystemHider : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> ownParticleSystem;

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    static void describe(engine::ClassBuilder<ParticleSystemHider>&) {}

private:
    void SetEmission(bool on);
};
