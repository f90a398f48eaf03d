/*
 * Declares the bandage with the two flags that steer it; both go from false to true and are not
 * set back.
 */
#pragma once
// The bandage the hand holds out: dragged onto the tyre's hole it snaps into place and
// is pasted on.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Animation;
class ParticleSystem;
class Transform;
}  // namespace engine
class Drag;

class Bandage : public DispatchingBehaviour {
public:
    using OnBandageOver = engine::Event<>;
    static constexpr const char* kHole = "hole";
    static constexpr int kCoverParticles = 15;

    // Raised after the paste clip has run; the controller starts the pump step on it.
    OnBandageOver OnNextStep;
    engine::Ref<engine::Animation> animation;
    engine::Ref<engine::ParticleSystem> particlesystem;
    engine::Ref<Drag> drag;
    // World position taken in Awake, the target of the final tween.
    engine::Vector3 anchor{0};
    // Parent taken in Awake; the first drag puts the bandage back under it.
    engine::Ref<engine::Transform> parent;
    bool initialized = false;
    bool covering = false;

    void OnDragStart(const engine::Value& drag);
    void CoverHole();
    void SnapToAnchorComplete();
    void CoverAnimationComplete();
    void PlayCoverFeedback();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    static void describe(engine::ClassBuilder<Bandage>& b);
};
