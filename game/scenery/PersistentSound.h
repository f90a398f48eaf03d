#pragma once
// An ambient sound that plays, from its start, whenever the bus is within the sound's
// own maximum distance, and stops when the bus is farther.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class PersistentSound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> sound;
    float maxDistance = 0.0f;  // read from the sound at start

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<PersistentSound>&) {}
};
