#pragma once
// A crossroads where the bus lets the AI car pass. Lights show green while the patch is
// on; the bus touching an arm makes them blink orange with a ding; its pull-in turns them
// red and places the AI car at another arm; once the bus stands the car's light turns
// green and the car crosses to a third arm; then its light turns red, the bus is released
// a second later and its own light turns green one more second later.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}
class AIVehicle;
class Patch;
class StopSituation;
class TrafficLight;

class CarCrossing : public engine::Behaviour {
public:
    std::vector<engine::Ref<StopSituation>> stopSituations;
    std::vector<engine::Ref<TrafficLight>> trafficLights;
    engine::Ref<Patch> patch;
    engine::Ref<engine::AudioSource> dingSound;
    engine::Ref<AIVehicle> aiVehicle;
    engine::Ref<StopSituation> currentSituation;
    engine::Ref<TrafficLight> carLight;
    engine::Ref<TrafficLight> busLight;
    float dingInterval = 1.0f;
    // Game seconds the stopped bus waits for the AI car before it is let go anyway.
    float crossingTimeout = 20.0f;

    void OnPatchActiveChange(Patch* patch, bool active);
    void OnBusTouch(StopSituation* situation);
    void OnBusDrivingIn(StopSituation* situation);
    void OnBusStopped(StopSituation* situation);
    void OnBusLeave(StopSituation* situation);
    void OnAIVehicleCrossed(AIVehicle* vehicle);

    void PlayDing();
    void Release();
    void TurnGreen();
    // The bus has waited crossingTimeout for a car that never came.
    void CrossingTimedOut();

    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<CarCrossing>& b);

private:
    void StopDing();
    void DropCarSubscription();

    engine::Ref<AIVehicle> subscribedCar_;
    bool carPlaced_ = false;
    bool subscribed_ = false;
};
