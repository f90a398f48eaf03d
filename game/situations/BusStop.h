#pragma once
// A bus stop on a road patch: one animal waits at one of its places while the patch is
// attached; a pull-in into one of its situations starts the seating game, whose end
// gives the bus back. Hidden 5000 units up until its patch is first attached.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class BusStopAnimalSpot;
class Patch;
class StopSituation;

class BusStop : public engine::Behaviour {
public:
    using OnBusDrivingInHandler = engine::Event<BusStop*>;

    static constexpr int maxAnimalsForPickup = 1;

    engine::Ref<Patch> patch;
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<engine::Transform> busTransform;
    engine::Ref<engine::Transform> drivingDirection;
    engine::Vector3 visiblePosition{0.0f};
    engine::Vector3 invisiblePosition{0.0f};
    std::vector<engine::Ref<BusStopAnimalSpot>> animalSpots;
    engine::Ref<StopSituation> stopSituation;
    bool inSituation = false;
    bool activated = false;
    std::vector<engine::Ref<StopSituation>> situations;
    bool preferForTesting = false;
    OnBusDrivingInHandler onBusDrivingIn;

    static inline std::vector<engine::Ref<BusStop>> instances;

    Patch* GetPatch() const;
    bool HasStopSituation(const StopSituation* situation) const;
    bool IsInSituation() const { return inSituation; }
    void ImmediateDriveIn();
    std::vector<BusStopAnimalSpot*> GetAnimalSpots() const;
    void AddAnimals();
    void DeleteTooManyOnOtherStops();

    void OnPatchActiveChange(Patch* patch, bool active);
    void OnBusTouch(StopSituation* situationIn);
    void OnBusDrivingIn(StopSituation* situation);
    void OnBusStopped(StopSituation* situation);
    void OnSeatingGameStarted() {}
    void OnSeatingGameEnded();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<BusStop>&) {}
    static void ResetClassState() { instances.clear(); }

private:
    void SwitchOthersOff(const StopSituation* keep);
    bool subscribedSeating_ = false;
};
