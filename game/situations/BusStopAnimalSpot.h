#pragma once
// A waiting place at a bus stop; it holds at most one animal.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class BusStop;
class DrivingGameAnimal;

class BusStopAnimalSpot : public engine::Behaviour {
public:
    engine::Ref<BusStop> busStop;
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<DrivingGameAnimal> animal;

    BusStop* GetBusStop() const;
    engine::Transform* GetTransform() const { return ownTransform.Get(); }
    DrivingGameAnimal* GetAnimal() const;
    // Takes the animal without checking that the place is free.
    void Claim(DrivingGameAnimal* _animal);
    void Release() { animal = nullptr; }

    void Awake() override { ownTransform = transform(); }

    static void describe(engine::ClassBuilder<BusStopAnimalSpot>&) {}
};
