#pragma once
// The menu's bus: applies the stored sound switches, starts the menu music, drives in to
// targetPos and brakes; 0.8 s after it starts moving it tells its listeners (the logo and
// the main character) "OnPositionReached" and fades the brake sound out.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine
class AudioVolumeControl;
class BusFace;

class SplashBus : public DispatchingBehaviour {
public:
    static constexpr float kMoveTime = 2.0f;
    static constexpr float kMessageDelay = 0.8f;
    static constexpr float kBrakeFadeTime = 20.0f;

    engine::Ref<engine::Transform> targetPos;
    engine::Ref<BusFace> _busface;
    engine::Ref<engine::AudioSource> soundBusBrake;
    engine::Ref<AudioVolumeControl> _audioController;

    // Global sound and music volumes from the game's stored switches.
    static void ApplySoundSettings();
    void MoveTo(const engine::Vector3& position);
    // Nothing in the game sends this to the bus's own object; it turns the face idle.
    void OnPositionReached();

    void Start() override;

    static void describe(engine::ClassBuilder<SplashBus>& b);

private:
    engine::Routine BrakeSoundRoutine();
    engine::Routine MessageRoutine(float delay);
    engine::Routine FadeOutRoutine(float fadeTime);
};
