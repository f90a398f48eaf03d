#pragma once
// The exhaust particles play as the scene sets them up; this only takes its node and
// its particle system.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class ParticleSystem;
}

class ExhaustFumes : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<engine::ParticleSystem> ownParticles;

    void Start() override;

    static void describe(engine::ClassBuilder<ExhaustFumes>&) {}
};
