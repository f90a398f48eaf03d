#pragma once
// A zebra crossing: when its patch is attached, one to all of its kerb places get an
// animal from the pool; once the bus stands at one of its situations they walk across
// and wave, and the bus is released two seconds after the last one waves.
#include <cstdint>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine
class Bus;
class DrivingGameAnimal;
class Patch;
class StopSituation;
class ZebraAnimalSpot;

class ZebraCrossing : public engine::Behaviour {
public:
    using OnAnimalsCrossedZebra = engine::Event<ZebraCrossing*>;
    using OnBusStoppedAtZebra = engine::Event<ZebraCrossing*>;
    using OnBusDriveIntoZebra = engine::Event<ZebraCrossing*>;

    static constexpr float kReleaseDelay = 2.0f;

    OnAnimalsCrossedZebra onAnimalsCrossedZebra;
    OnBusStoppedAtZebra onBusStoppedAtZebra;
    OnBusDriveIntoZebra onBusDriveIntoZebra;
    engine::Ref<Patch> patch;
    std::vector<engine::Ref<StopSituation>> stopSituations;
    engine::Ref<engine::Transform> busTransform;
    engine::Ref<Bus> bus;
    engine::Ref<StopSituation> inSituation;
    std::vector<engine::Ref<ZebraAnimalSpot>> animalSpots;
    int32_t waitingForNumAnimals = 0;
    bool on = false;
    engine::Ref<engine::Transform> ground;

    void OnBusStopped(StopSituation* situation);
    void OnBusTouch(StopSituation* situationIn);
    void OnBusDrivingIn(StopSituation* situation);
    void OnPatchActiveChange(Patch* patch, bool active);
    void OnBusExitPatch(Patch* patch);
    void OnAnimalStateChange(DrivingGameAnimal* animal);
    void AddAnimals();
    void RemoveAnimals();
    void Continue();
    engine::BoxCollider* GetCollider() const;

    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<ZebraCrossing>& b);

private:
    bool subscribedPatch_ = false;
    bool subscribedSituations_ = false;
};

class ZebraAnimalSpot : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<DrivingGameAnimal> animal;
    engine::Ref<engine::Transform> targetSpot;
    engine::Ref<ZebraCrossing> zebraCrossing;

    engine::Transform* GetTransform() const { return ownTransform ? ownTransform.Get() : transform(); }
    engine::Transform* GetTargetSpot() const { return targetSpot.Get(); }
    ZebraCrossing* GetZebraCrossing() const { return zebraCrossing.Get(); }
    DrivingGameAnimal* GetAnimal() const;
    void Claim(DrivingGameAnimal* _animal);
    void Release() { animal = nullptr; }

    void Awake() override;

    static void describe(engine::ClassBuilder<ZebraAnimalSpot>&) {}
};

// Marks an animal object as one that can cross a zebra; it has no behaviour.
class ZebraSituationAnimal : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<ZebraSituationAnimal>&) {}
};

// Gives up an animal's zebra claim: its place and its two crossing handlers.
void ReleaseZebraClaim(DrivingGameAnimal& animal);
