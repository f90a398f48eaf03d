#pragma once
// One cheering animal of the menu: after its own random delay it cheers with a "yeah",
// then goes back to waiting.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
}
class AudioVolumeControl;

class SplashAnimals : public engine::Behaviour {
public:
    engine::Vector2 rang{0, 1};  // smallest and largest delay, seconds
    engine::Ref<engine::AudioSource> _yeahSound;
    engine::Ref<AudioVolumeControl> _volumeController;
    float delay = 0.0f;  // drawn at start

    void PlayIdleAnimation();
    void PlayYeahSound();

    void Start() override;

    static void describe(engine::ClassBuilder<SplashAnimals>& b);

private:
    engine::Routine CheerRoutine();
};
