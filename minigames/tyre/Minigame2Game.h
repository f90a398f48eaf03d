#pragma once
// The tyre repair scene's controller: the hand holds out a bandage for the hole, then
// a pump drives up and the child presses its handle until the tyre is full.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Animation;
}
class Bandage;
class FlatTire;
class Pump;
class TovikHand;

class Minigame2Game : public engine::Behaviour {
public:
    static constexpr float kEndDelay = 4.0f;

    engine::Ref<Bandage> bandage;
    engine::Ref<Pump> pump;
    engine::Ref<FlatTire> flateTire;
    engine::Ref<TovikHand> hand;

    // The one animation component the parts play their clips on: the first among the
    // controller's children.
    engine::Animation* SceneAnimation() const;

    void StartBandageStep();
    void StartPumpStep();
    void ConnectPipeToFlatTire();
    void BandageTaken();
    void OnHoverHole();
    void OnPumpPipeConnected();
    void OnPumpPipeDisconnected();
    void TireRepaired();
    void EndStep();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<Minigame2Game>& b);

private:
    bool ended_ = false;
};
