#pragma once
// Pollen blowing past while the bus drives above half its top speed outside tunnels.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class ParticleSystem;
}
class Bus;

class PollenParticles : public engine::Behaviour {
public:
    engine::Ref<Bus> bus;
    engine::Ref<engine::ParticleSystem> ownParticles;

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<PollenParticles>&) {}
};
