#pragma once
// A railway crossing: two gates with blinking lamps and a train. The bus entering rings
// the bell and starts the lamps; once it stands the gates lower, gate A's "down" event
// sends the train through with its sound and horn, 6.5 s later the gates rise and gate
// A's "up" event releases the bus.
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

namespace engine {
class Animation;
class AudioSource;
class Transform;
}  // namespace engine
class Bus;
class Patch;
class StopSituation;
class TexturePlane;
class TrainGate;

class TrainCrossing : public engine::Behaviour {
public:
    static constexpr float kPassingSeconds = 10.0f;
    static constexpr float kRaiseDelay = 6.5f;
    static constexpr float kHornMinDelay = 2.0f;
    static constexpr float kHornMaxDelay = 4.0f;

    engine::Ref<engine::GameObject> train;
    engine::Ref<TrainGate> gateA;
    engine::Ref<TrainGate> gateB;
    engine::Ref<engine::AudioSource> ding;
    engine::Ref<engine::AudioSource> horn;
    engine::Ref<engine::AudioSource> passing;
    engine::Ref<Patch> patch;
    std::vector<engine::Ref<StopSituation>> stopSituations;
    engine::Ref<engine::Transform> busTransform;
    engine::Ref<Bus> bus;
    engine::Ref<StopSituation> inSituation;
    // The horn's drawn delay for the current train.
    float hornDelay = 0.0f;

    void OnBusTouch(StopSituation* situationIn);
    void OnBusStopped(StopSituation* situation);
    void OnBusLeave(StopSituation* situationIn);
    void OnPatchActiveChange(Patch* patch, bool active);
    void OnBusExitPatch(Patch* patch);
    void OnBeamDown(TrainGate* gate);
    void OnBeamUp(TrainGate* gate);
    void MoveTrain();
    void Raise();
    void Continue();
    void PlayHorn();
    engine::Routine PlayForXSeconds(engine::AudioSource* source, float seconds);
    // Whether both gates can lower and raise (their clips carry both events).
    bool GatesUsable() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<TrainCrossing>& b);

private:
    bool subscribed_ = false;
};

class TrainGate : public engine::Behaviour {
public:
    using TrainGateEvent = engine::Event<TrainGate*>;

    TrainGateEvent onBeamUp;
    TrainGateEvent onBeamDown;
    float blinkTime = 0.5f;
    engine::Ref<TexturePlane> lightLeft;
    engine::Ref<TexturePlane> lightRight;
    engine::Color zeroAlphaColor{1, 0, 0, 0};

    void StartBlinking();
    void StopBlinking() { TurnOff(); }
    void TurnOff();
    void Lower();
    void Raise();
    void OnLowered();
    void OnRaised();
    void OnLightLeft(const engine::Value& c);
    void OnLightRight(const engine::Value& c);
    void OnLightComplete(const engine::Value& plane);
    void AlternateLight(TexturePlane* light, float delay, float time);
    // Whether the gate's clip carries both "OnLowered" and "OnRaised".
    bool HasBeamEvents() const;
    bool IsBeamDown() const { return beamDown_; }

    void Start() override;

    static void describe(engine::ClassBuilder<TrainGate>& b);

private:
    engine::Animation* Anim() const;
    bool beamDown_ = false;
};
