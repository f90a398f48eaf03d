#pragma once
// The one AI car of the driving scene. Placed standing at another entry of each patch the
// bus enters, it waits for the bus and then drives off ahead of it, faster the farther the
// bus stays behind. At a car crossing it is placed at another arm instead and, once
// released, steers itself across to a target situation. It hides (moved 5000 units up,
// locked) when the bus pulls into any other stop, drives too far off or leaves the road.
#include <cstdint>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/vehicles/Car.h"

namespace engine {
class AudioSource;
class Renderer;
class Transform;
}  // namespace engine
class CarWhiskers;
class EntryMarker;
class Patch;
class StopSituation;

class AIVehicle : public engine::Behaviour {
public:
    enum class State : int32_t { None = 0, WaitingAtCrossing = 1, WaitingForBus = 2, Crossing = 3, Normal = 4 };
    using OnAIVehicleCrossed = engine::Event<AIVehicle*>;

    // How far a hidden car is moved up.
    static constexpr float kHideHeight = 5000.0f;

    OnAIVehicleCrossed onAIVehicleCrossed;
    State state = State::None;
    float busDistanceBeforeStartAccel = 30.0f;
    float busDistanceBeforeFullAccel = 50.0f;
    engine::Ref<Car> car;
    engine::Ref<engine::Transform> busTransform;
    engine::Ref<engine::Transform> ownTransform;
    float minSpeed = 4.0f;
    float maxSpeed = 12.0f;
    // Game time at the last reset of the off-road timer.
    float offroadTimer = 0.0f;
    bool aboveRoad = true;
    float offRoadTimeBeforeHide = 2.0f;
    static inline engine::Ref<AIVehicle> instance;
    engine::Ref<StopSituation> targetSitation;
    engine::Ref<CarWhiskers> whiskers;
    engine::Ref<engine::AudioSource> sound;
    std::vector<engine::Ref<engine::Renderer>> graphics;
    float removeDistance = 300.0f;
    bool chooseJeep = false;

    static AIVehicle* GetInstance() { return instance.Get(); }
    engine::Transform* GetTransform() const { return ownTransform.Get(); }
    State GetState() const { return state; }

    void WaitForCrossing(const engine::Vector3& position, const engine::Vector3& forward, StopSituation* situation);
    void StartCrossing();
    void WaitForBus(const engine::Vector3& position, const engine::Vector3& forward);
    void StartDrivingAt(const engine::Vector3& position, const engine::Vector3& forward);
    void Hide();
    Car::ThrottleInput ThrottleFunction() const;
    void SetRandomGraphic();
    // The target top speed for a bus d units away.
    float TargetSpeed(float d) const;
    // Seconds of game time since the off-road timer was reset.
    float OffroadSeconds() const;

    void OnBusEnterAnyPatch(Patch* patch, EntryMarker* marker);
    void OnBusDrivingIntoSituation(StopSituation* situation);
    void OnEnterStopSituation(StopSituation* situation);

    void WaitingUpdate();
    void WaitingForBusUpdate();
    void NormalDriveUpdate();
    void CrossingDriveUpdate();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<AIVehicle>&) {}
    static void ResetClassState() { instance = nullptr; }

private:
    void Place(const engine::Vector3& position, const engine::Vector3& forward);
    void ResetOffroadTimer();
    void DropTargetSubscription();

    engine::Ref<StopSituation> subscribedTarget_;
    bool subscribedPatches_ = false;
    bool subscribedSituations_ = false;
};
