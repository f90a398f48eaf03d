#include "game/scenery/BirdsSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "toolkit/Mathf2.h"
#include "toolkit/audio/AudioVolumeControl.h"

void BirdsSound::describe(engine::ClassBuilder<BirdsSound>& b) {
    b.Handler("PlaySound", &BirdsSound::PlaySound)
        .RoutineHandler("PlayRandomSound", &BirdsSound::PlayRandomSound);
}

void BirdsSound::Awake() {
    sounds.clear();
    for (engine::AudioSource* s : gameObject()->GetComponentsInChildren<engine::AudioSource>(true))
        sounds.push_back(s);
    if (sounds.empty())
        engine::Debug::LogWarning("BirdsSound on " + gameObject()->name() + ": no sound to sing");
    PlaySound();
}

void BirdsSound::PlaySound() {
    StartCoroutine(PlayRandomSound());
}

void BirdsSound::StopRandomLoop() {
    CancelInvoke();
}

engine::Routine BirdsSound::PlayRandomSound() {
    if (sounds.empty())
        co_return;
    const int i = Mathf2::BetterRandomInt(0, static_cast<int>(sounds.size()) - 1);
    engine::AudioSource* source = sounds[static_cast<size_t>(i)].Get();
    float length = 0.0f;
    if (source) {
        source->Play();
        if (auto* control = source->gameObject()->GetComponent<AudioVolumeControl>())
            control->SetRelativeVolume(engine::Random::Range(minVolume, maxVolume));
        if (source->clip())
            length = source->clip()->length();
    }
    co_await engine::Seconds{length + engine::Random::Range(minInterval, maxInterval)};
    Invoke("PlaySound", 0.0f);
}
