#pragma once
// The bus of the washing scene: its face, the dirt blend of its outside material, the
// move between stations and the shine at the end.
#include <memory>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/scenery/BusState.h"

namespace engine {
class AudioSource;
class Material;
class ParticleSystem;
}  // namespace engine
class BusFace;
class Minigame4Main;

class DirtyBus : public engine::Behaviour {
public:
    static constexpr const char* kDirtProperty = "_PercTexB";

    engine::Ref<Minigame4Main> game;
    engine::Ref<BusFace> face;
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::AudioSource> moveSound;
    engine::Ref<engine::AudioSource> cleanSound;
    std::vector<engine::Ref<engine::ParticleSystem>> shinnyParticles;

    // Tweens there (in-out cubic); "OnStartStep" reaches the controller on arrival.
    void MoveTo(const engine::Vector3& position, float time);
    void TurnIdle();
    void TurnHappy();
    void TurnItch();
    void TurnSad();
    void TurnThirsty();
    void StopCurrentAnimation();
    BusState GetState() const;
    void ShineForSeconds(float seconds);
    void StopShine();
    // 1 dirty, 0 clean.
    void SetCleaningCompletion(float percent);
    void OnArrived();

    void Awake() override;

    static void describe(engine::ClassBuilder<DirtyBus>& b);

private:
    void Face(BusState state);
};
