#pragma once
// The six voices of an animal; it does nothing on its own.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}

class DrivingGameAnimalAudioSet : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> happy;
    engine::Ref<engine::AudioSource> walk;
    engine::Ref<engine::AudioSource> curious;
    engine::Ref<engine::AudioSource> sad;
    engine::Ref<engine::AudioSource> cheer;
    engine::Ref<engine::AudioSource> bye;

    static void describe(engine::ClassBuilder<DrivingGameAnimalAudioSet>&) {}
};
