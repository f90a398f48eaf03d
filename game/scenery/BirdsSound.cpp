/*
 * Plays randomly chosen sounds from the object's audio sources, with random pauses between them.
 * PlaySound starts the PlayRandomSound coroutine, which waits and then invokes PlaySound by name,
 * so each round starts the next. Awake must fill the list before the first round, because an empty
 * list ends the loop.
 */
#include "game/scenery/BirdsSound.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "toolkit/audio/AudioVolumeControl.h"

void BirdsSound::describe(engine::ClassBuilder<BirdsSound>& b) {
    // Invoke finds PlaySound by this text, so the two strings must stay the same.
    b.Handler("PlaySound", &BirdsSound::PlaySound)
        .RoutineHandler("PlayRandomSound", &BirdsSound::PlayRandomSound);
}

float BirdsSound::Range(float min, float max) {
    // Taking off the generator's minimum first makes u run from exactly 0 to 1.
    const float u = static_cast<float>(rng_() - std::minstd_rand::min()) /
                    static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    return min + (max - min) * u;
}

// As Mathf2::BetterRandomInt: both ends included, each half as likely as an inner value.
int BirdsSound::BetterRandomInt(int min, int max) {
    // For 0 to 2, values up to 0.5 give 0, those from 1.5 give 2 and the rest give 1: about 25, 25
    // and 50 percent.
    const float scaled = static_cast<float>(max - min) * Range(0.0f, 1.0f);
    const int result = min + static_cast<int>(engine::Mathf::RoundHalfEven(scaled));
    // The bounds are sorted first, as clamp needs them in order even when min is above max.
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

void BirdsSound::Awake() {
    rng_.seed(0x5eedu + created_++);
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
    const int i = BetterRandomInt(0, static_cast<int>(sounds.size()) - 1);
    engine::AudioSource* source = sounds[static_cast<size_t>(i)].Get();
    // Stays 0 when the source is gone or has no clip; the loop then waits for the pause alone.
    float length = 0.0f;
    if (source) {
        source->Play();
        if (auto* control = source->gameObject()->GetComponent<AudioVolumeControl>())
            control->SetRelativeVolume(Range(minVolume, maxVolume));
        if (source->clip())
            length = source->clip()->length();
    }
    // The clip's length is part of the wait, so a 3 second clip with a 2 second pause gives 5
    // seconds between starts.
    co_await engine::Seconds{length + Range(minInterval, maxInterval)};
    Invoke("PlaySound", 0.0f);
}
