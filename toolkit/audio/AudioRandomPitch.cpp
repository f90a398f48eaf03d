/*
 * Compares isPlaying with the last seen state in each Update and draws a pitch on a change, so a
 * stop and restart between two updates goes unnoticed.
 */
#include "toolkit/audio/AudioRandomPitch.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

void AudioRandomPitch::DrawPitch() {
    if (auto* source = GetComponent<engine::AudioSource>())
        source->pitch = engine::Random::Range(minPitch, maxPitch);
}

void AudioRandomPitch::Start() {
    DrawPitch();
    auto* source = GetComponent<engine::AudioSource>();
    // Recorded so that a source already playing does not count as a change.
    wasPlaying = source && source->isPlaying();
}

void AudioRandomPitch::Update() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source)
        return;
    const bool playing = source->isPlaying();
    if (playing == wasPlaying)
        return;
    wasPlaying = playing;
    DrawPitch();
}
