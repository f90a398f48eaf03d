#pragma once
// A trigger volume on a road patch where the bus stops or waits (bus stop, service
// building, crossings). It notices the bus entering and leaving, pulls the bus in
// (control taken, a stop camera on, auto-drive to the stop point), announces each
// step on per-object events and their class-wide twins (raised right after, with the
// situation), and gives the bus back on Release. Its owner decides what happens while
// the bus stands.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class Bus;
class BusStopCamera;
class CameraSwitchButton;
class NewGearShifter;
class Patch;

class StopSituation : public engine::Behaviour {
public:
    enum class SituationType : int32_t {
        Normal = 0,
        BusStop = 1,
        ServiceBuilding = 2,
        TrainCrossing = 3,
        BoatCrossing = 4,
        ZebraCrossing = 5,
        Gas = 6,
        Painting = 7,
        Washing = 8,
        CarCrossing = 9,
    };
    enum class State : int32_t { Waiting = 0, Entered = 1, Left = 2 };

    using OnBusTouch = engine::Event<StopSituation*>;
    using OnBusDrivingIn = engine::Event<StopSituation*>;
    using OnBusStopped = engine::Event<StopSituation*>;
    using OnBusLeave = engine::Event<StopSituation*>;
    using OnAICarTouch = engine::Event<StopSituation*>;
    using OnBusReleaseAny = engine::Event<StopSituation*>;
    using OnBusRelease = engine::Event<>;

    // Contacts during this many rendered frames after the start are ignored, so a bus
    // restored inside the volume does not set it off again.
    static constexpr int kStartupGuardFrames = 5;

    SituationType situationType = SituationType::Normal;
    State state = State::Waiting;
    std::vector<engine::Ref<BusStopCamera>> cameras;
    OnAICarTouch onAICarTouch;
    OnBusStopped onBusStopped;
    OnBusTouch onBusTouch;
    OnBusDrivingIn onBusDrivingIn;
    OnBusLeave onBusLeave;
    OnBusRelease onBusRelease;
    engine::Ref<BusStopCamera> stopCamera;
    engine::Ref<Bus> bus;
    bool insideCameraWasActive = false;
    engine::Ref<CameraSwitchButton> cameraButton;
    engine::Ref<NewGearShifter> throttleButton;
    bool on = true;
    engine::Ref<engine::Transform> stopPoint;
    engine::Ref<engine::Transform> driveInPoint;
    bool useExactPoints = false;
    bool keepCameraOn = false;
    float speedPercToStop = 0.5f;
    int startFrameCount = 0;
    bool dontWaitForStop = false;
    float delayAfterStop = 1.0f;
    engine::Ref<engine::Transform> aiTransform;

    // Class-wide twins, raised after the per-object event with the situation.
    static inline OnBusStopped onBusStoppedAny;
    static inline OnBusTouch onBusTouchAny;
    static inline OnBusDrivingIn onBusDrivingInAny;
    static inline OnBusLeave onBusLeaveAny;
    static inline OnBusReleaseAny onBusReleaseAny;
    // The situations whose volume the bus is in, oldest entry first.
    static inline std::vector<engine::Ref<StopSituation>> currentlyTouchedSituations;
    // The camera switch button clears it when the player taps it.
    static inline bool switchDrivingCameraOnRelease = true;
    static inline bool anyWasReleasedBefore = false;

    // The pull-in sequence; it does not look at on or state.
    void DriveInBus();
    // Gives the bus back. Without a pull-in of this situation it only logs and does
    // nothing else (there is no captured button, lever or camera to restore).
    void Release();
    void Toggle(bool _on) { on = _on; }
    SituationType GetSituationType() const { return situationType; }
    void SetSituationType(SituationType type) { situationType = type; }
    engine::Vector3 GetStopPosition() const;
    engine::Vector3 GetDriveInPosition() const;
    // The road's direction at the stop: the stop point's heading, level; zero without
    // a stop point.
    engine::Vector3 RoadAxis() const;
    // One of cameras with equal chance; none when the list holds no live camera.
    BusStopCamera* GetRandomCamera() const;
    // Whether a pull-in of this situation has run and was not released yet.
    bool IsHoldingBus() const { return holdingBus_; }

    static bool BusIsInsideAny();
    static StopSituation* GetWhereBusIs();

    // Handlers, public so that events and delayed calls reach them.
    void OnPatchActiveChange(Patch* patch, bool active);
    void onThrottleChange(bool on);
    void OnAutoDriveComplete();
    void EndStoppingSequence();

    // The contact handling, also callable without a physics contact.
    void OnBodyEnter(engine::Transform* body);
    void OnBodyExit(engine::Transform* body);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void describe(engine::ClassBuilder<StopSituation>& b);
    static void ResetClassState();

private:
    void SubscribeLever();
    void UnsubscribeLever();
    static void RemoveTouched(StopSituation* situation);

    engine::Ref<Patch> patch_;
    engine::Ref<NewGearShifter> subscribedLever_;
    engine::Ref<Bus> autoDriveBus_;
    bool holdingBus_ = false;
};
