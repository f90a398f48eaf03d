/*
 * Runs the menu's opening on timers. Start sets the volumes and the music, begins the drive-in and
 * launches the brake sound, while MoveTo starts a second coroutine that later sends the arrival
 * message and the fade. That message is timed, not tied to the tween's end, so listeners react
 * while the bus is still gliding to its place. The brake source and its volume control are looked
 * up once in Start and shared by the coroutines, which do without them when they are absent.
 */
#include "game/flow/SplashBus.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/flow/MenuLinks.h"
#include "game/flow/MusicSupplier.h"
#include "game/scenery/BusFace.h"
#include "toolkit/TweenParams.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/audio/MusicManager.h"

void SplashBus::describe(engine::ClassBuilder<SplashBus>& b) {
    b.Handler("OnPositionReached", &SplashBus::OnPositionReached);
}

void SplashBus::ApplySoundSettings() {
    AudioVolumeControl::SetSoundVolume(MenuLinks::SoundEnabled() ? 1.0f : 0.0f);
    AudioVolumeControl::SetMusicVolume(MenuLinks::MusicEnabled() ? 1.0f : 0.0f);
}

void SplashBus::Start() {
    ApplySoundSettings();
    // Installed before the request below, so the supplier is in place when the music starts.
    MusicManager::SetClipNameSupplier(&MusicSupplier::SupplyForScene);
    MusicManager::StartMusicFor("splashscreen");

    _busface = gameObject()->GetComponentInChildren<BusFace>(true);
    if (targetPos)
        MoveTo(targetPos->position());
    else
        engine::Debug::LogError("SplashBus on " + gameObject()->name() + ": no targetPos; the bus stays");

    if (engine::Transform* child = transform()->Find("SoundBusBrake")) {
        soundBusBrake = child->gameObject()->GetComponent<engine::AudioSource>();
        _audioController = child->gameObject()->GetComponent<AudioVolumeControl>();
    }
    // Started after the lookup above: with no scene loading the routine has nothing to wait for,
    // so the source must already be set.
    StartCoroutine(BrakeSoundRoutine());
    ApplySoundSettings();
}

void SplashBus::MoveTo(const engine::Vector3& position) {
    TweenParams p;
    p.position = position;
    p.time = kMoveTime;
    p.easeType = engine::EaseType::easeOutCubic;
    engine::Tween::MoveTo(gameObject(), p.ToHash());
    StartCoroutine(MessageRoutine(kMessageDelay));
}

void SplashBus::OnPositionReached() {
    if (BusFace* face = _busface.Get())
        face->TurnIdle();
}

engine::Routine SplashBus::BrakeSoundRoutine() {
    while (engine::SceneManager::isLoadingScene()) co_await engine::NextFrame{};
    if (engine::AudioSource* s = soundBusBrake.Get())
        s->Play();
}

engine::Routine SplashBus::MessageRoutine(float delay) {
    co_await engine::Seconds{delay};
    StartCoroutine(FadeOutRoutine(kBrakeFadeTime));
    DispatchMessage("OnPositionReached");
}

// Without a source the volume counts as 0 and the loop never starts. With a fade time of 20 and
// frames of 0.1 s, a volume of 1 becomes 0.995 and then about 0.985. Once elapsed reaches fadeTime
// the factor is 1, which makes the volume exactly 0 and ends the loop at the latest then.
engine::Routine SplashBus::FadeOutRoutine(float fadeTime) {
    engine::AudioSource* source = soundBusBrake.Get();
    float v = source ? source->volume : 0.0f;
    float elapsed = 0.0f;
    // Each frame eases on from the previous frame's value, so the fall is steep at first.
    while (v > 0.0f) {
        elapsed += engine::Time::deltaTime();
        const float t = fadeTime > 0.0f ? std::clamp(elapsed / fadeTime, 0.0f, 1.0f) : 1.0f;
        v = v + (0.0f - v) * t;
        if (AudioVolumeControl* control = _audioController.Get())
            control->SetRelativeVolume(v);
        co_await engine::NextFrame{};
    }
}
