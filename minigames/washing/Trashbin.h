#pragma once
// The junk step's bin: its trigger volume catches tossed junk; swallowing shows a puff.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine
class Junk;

class Trashbin : public engine::Behaviour {
public:
    static constexpr int kSwallowParticles = 20;

    engine::Ref<engine::ParticleSystem> particlesystem;
    engine::Ref<engine::AudioSource> sound;

    void SwallowJunk(Junk* junk);

    void Awake() override;

    static void describe(engine::ClassBuilder<Trashbin>&) {}
};
