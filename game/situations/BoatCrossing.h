#pragma once
// A canal crossing with a drawbridge of two leaves. Once the bus stands both leaves rise
// (in either order), a boat sails through with its wake, sound and horn, 6.5 s later both
// leaves come down and the bus is released.
#include <cstdint>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animation;
class AudioSource;
class ParticleSystem;
class Transform;
}  // namespace engine
class Bus;
class DrawBridge;
class Patch;
class StopSituation;

class BoatCrossing : public engine::Behaviour {
public:
    static constexpr float kLowerDelay = 6.5f;
    static constexpr float kPassingSoundDelay = 1.0f;
    static constexpr float kHornMinDelay = 2.0f;
    static constexpr float kHornMaxDelay = 4.0f;

    engine::Ref<engine::Animation> boatAnimation;
    engine::Ref<DrawBridge> bridgeA;
    engine::Ref<DrawBridge> bridgeB;
    engine::Ref<Patch> patch;
    std::vector<engine::Ref<StopSituation>> stopSituations;
    engine::Ref<engine::Transform> busTransform;
    engine::Ref<Bus> bus;
    engine::Ref<StopSituation> inSituation;
    int32_t waitingCount = 0;
    std::vector<engine::Ref<engine::ParticleSystem>> boatParticleSystems;
    engine::Ref<engine::AudioSource> boatPassing;
    engine::Ref<engine::AudioSource> boatHorning;
    engine::Ref<engine::AudioSource> bridgeOpen;
    engine::Ref<engine::AudioSource> bridgeClose;
    float hornDelay = 0.0f;

    void OnBusStopped(StopSituation* situation);
    void OnBusTouch(StopSituation* situationIn);
    void OnPatchActiveChange(Patch* patch, bool active);
    void OnBusExitPatch(Patch* patch);
    void OnBridgeUp();
    void OnBridgeDown();
    void MoveBoat();
    void Lower();
    void Continue();
    void PlayPassing();
    void PlayHorn();
    // Whether both leaves are set and their clips carry both events.
    bool LeavesUsable() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<BoatCrossing>& b);

private:
    enum class Phase { Idle, Raising, BoatPassing, Lowering };
    Phase phase_ = Phase::Idle;
    bool subscribed_ = false;
};

class DrawBridge : public engine::Behaviour {
public:
    using OnBridgeUp = engine::Event<>;
    using OnBridgeDown = engine::Event<>;

    OnBridgeUp onBridgeUp;
    OnBridgeDown onBridgeDown;

    void Raise();
    void Lower();
    void BridgeUp();
    void BridgeDown();
    // Whether the leaf's clip carries both "BridgeUp" and "BridgeDown".
    bool HasBridgeEvents() const;
    bool IsUp() const { return up_; }

    static void describe(engine::ClassBuilder<DrawBridge>& b);

private:
    engine::Animation* Anim() const;
    bool up_ = false;
};
