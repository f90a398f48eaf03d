#pragma once
// The horn: pressed down on touch, back up on a release while the sound still plays;
// the sound stops 0.5 s after that release unless a new press comes first.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
}

class HornButton : public engine::Behaviour {
public:
    using OnHorn = engine::Event<>;

    engine::Ref<engine::AudioSource> audioSource;
    static inline engine::Ref<HornButton> instance;
    OnHorn onHorn;
    float pressDepth = 0.1f;
    engine::Vector3 origPosition{0, 0, 0};
    engine::Ref<engine::Transform> buttonTransform;

    static HornButton* GetInstance() { return instance.Get(); }

    void StopSound();
    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<HornButton>& b);
    static void ResetClassState() { instance = nullptr; }
};
