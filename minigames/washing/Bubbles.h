#pragma once
// One foam patch on the bus: pops up ("Appear"), puffs a bubble every second, and
// bursts ("Disappear") when rinsed, reporting "OnBubblesDisappear" before it goes.
#include "engine/core/ClassRegistry.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Animation;
class ParticleSystem;
}  // namespace engine

class Bubbles : public DispatchingBehaviour {
public:
    static constexpr const char* kAppear = "Appear";
    static constexpr const char* kDisappear = "Disappear";

    engine::Ref<engine::Animation> animatedSprite;
    engine::Ref<engine::ParticleSystem> particleSystem;
    bool disappearing = false;

    bool isDisappearing() const { return disappearing; }
    void Appear();
    void Disappear();
    void EmitBubbles();
    // Clip ends (events at the end of each clip).
    void OnAppearComplete();
    void OnDisappearComplete();

    void Awake() override;

    static void describe(engine::ClassBuilder<Bubbles>& b);

private:
    void ScheduleEmit();
};
