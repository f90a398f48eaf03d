#pragma once
// Which voice an animal uses in each state, and its cheer.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DrivingGameAnimal;
class DrivingGameAnimalAudioSet;

class DrivingGameAnimalAudio : public engine::Behaviour {
public:
    engine::Ref<DrivingGameAnimalAudioSet> audioSet;
    engine::Ref<DrivingGameAnimal> control;

    void Cheer();
    void OnControlStateChange(DrivingGameAnimal* animal);

    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<DrivingGameAnimalAudio>&) {}
};
