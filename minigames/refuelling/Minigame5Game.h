#pragma once
// The refuelling scene's controller: the bus drives up, the hose plugs in, the child
// picks a fuel and holds its button until the tank is full, then back to the road.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine
class EmptyBus;
class GasPump;
class LevelBar;

class Minigame5Game : public engine::Behaviour {
public:
    static constexpr float kFillBusDelay = 0.25f;
    static constexpr float kEndDelay = 5.0f;

    engine::Ref<EmptyBus> bus;
    engine::Ref<LevelBar> bar;
    engine::Ref<GasPump> pump;
    engine::Vector3 busMovePoint{0};
    engine::Ref<engine::AudioSource> applaudSound;
    std::vector<engine::Ref<engine::ParticleSystem>> confetti;

    void OnPositionReached();
    void OnPipeConnected();
    void OnGasSelected(const engine::Value& color);
    void OnFillingCorrectGas();
    void OnStopFilling();
    void OnTankFullOfGas();
    void OnPipeUnplug();
    void FillBus();
    void EndGame();

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<Minigame5Game>& b);
};
