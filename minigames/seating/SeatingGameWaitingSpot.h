#pragma once
// A standing place inside the bus where a boarded animal waits for a seat.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DrivingGameAnimal;

class SeatingGameWaitingSpot : public engine::Behaviour {
public:
    engine::Ref<DrivingGameAnimal> animal;
    engine::Ref<engine::Transform> ownTransform;

    engine::Ref<DrivingGameAnimal> GetAnimal() const { return animal; }
    engine::Transform* GetTransform() const { return ownTransform.Get(); }
    void Claim(engine::Ref<DrivingGameAnimal> _animal) { animal = _animal; }
    void Release() { animal = nullptr; }

    void Awake() override;

    static void describe(engine::ClassBuilder<SeatingGameWaitingSpot>&) {}
};
