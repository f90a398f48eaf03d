#pragma once
// Automatic test driver of the road chain and the stop situations: in the development
// editor it cycles switch, zebra and bus-stop steps; elsewhere it removes itself.
#include <cstdint>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class StopSituation;
class Patch;
class EntryMarker;
namespace engine {
class GameObject;
}

class PatchTester : public engine::Behaviour {
public:
    enum class State : int32_t { Zebra = 0, BusStop = 1, Switch = 2 };

    State state = State::BusStop;
    bool execute = false;
    int32_t countDownTime = 180;
    int32_t switchCount = 0;
    engine::Ref<StopSituation> stop;
    bool exited = false;
    bool entered = false;

    void Switch();
    void Zebra();
    void BusStop();
    void DriveIntoSituation(engine::GameObject* situation);
    void TweenBus(const engine::Vector3& from, const engine::Vector3& to, const std::string& callback,
                  bool updateForward);
    void OnIn();
    void OnAutoDriveComplete();
    void SituationDone();
    void OnBusEnter(EntryMarker* marker);
    void OnBusExit(EntryMarker* marker);
    void OnBusEnterAny(Patch*, EntryMarker*) {}

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void describe(engine::ClassBuilder<PatchTester>& b);

private:
    void StopWatchingMarkers();
    void SetBusKinematic(bool on);
};

// No behaviour: development scenes carry it.
class DrivingGameTester : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<DrivingGameTester>&) {}
};

// A marker without fields or behaviour.
class PinSurface : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<PinSurface>&) {}
};

// Editor settings of a prop; the running game has no use for them.
class PropSettings : public engine::Behaviour {
public:
    bool lightmapStatic = false;
    float scaleInLightmap = 1;
    bool hugRelief = false;

    void Awake() override;
    static void describe(engine::ClassBuilder<PropSettings>&) {}
};
