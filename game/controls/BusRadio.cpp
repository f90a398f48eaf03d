/*
 * Switches between the driving music and the radio's own stations on each touch. Switching on
 * fades the music out, plays the scan noise and schedules StartMusic for its end; switching off
 * cancels that call, stops the sources and asks for the driving music again. The index of the last
 * station survives switching off, so the next switch-on moves one station further.
 */
#include "game/controls/BusRadio.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/audio/MusicManager.h"

engine::Animation* BusRadio::OwnAnimation() const {
    return GetComponent<engine::Animation>();
}

void BusRadio::Start() {
    MusicManager::StartMusicFor(kDrivingMusic, true, 0.0f, fadeDuration);
    if (musicNotes)
        musicNotes->Stop();
}

void BusRadio::OnTouch(const engine::Value&) {
    on = !on;
    engine::Animation* anim = OwnAnimation();
    if (on) {
        // An empty scene name has no clip: the current track fades out into silence.
        if (AudioVolumeControl::getSoundVolume() > 0)
            MusicManager::StartMusicFor("", false, engine::Random::Range(0.0f, 1.0f), fadeDuration);
        if (musicNotes)
            musicNotes->Play();
        if (anim)
            anim->Play();
        // Stays 0 without a scan sound or clip, and the station is then due without a wait.
        float scanLength = 0.0f;
        if (scanSound) {
            scanSound->Play();
            if (scanSound->clip())
                scanLength = scanSound->clip()->length();
        }
        Invoke("StartMusic", scanLength);
    } else {
        // Without this, a radio switched off during the scan noise would still start a station
        // afterwards.
        CancelInvoke("StartMusic");
        if (AudioVolumeControl::getSoundVolume() > 0)
            MusicManager::StartMusicFor(kDrivingMusic, true, engine::Random::Range(0.0f, 1.0f), fadeDuration);
        if (musicNotes)
            musicNotes->Stop();
        if (anim) {
            // Rewind and Sample put the node back into the clip's first pose before the clip
            // stops.
            anim->Rewind();
            anim->Sample();
            anim->Stop();
        }
        for (auto& s : sources)
            if (s)
                s->Stop();
        if (scanSound)
            scanSound->Stop();
    }
    if (switchSound)
        switchSound->Play();
}

void BusRadio::StartMusic() {
    if (sources.empty())
        return;
    // From -1 the first call picks 0. With three sources the picks run 0, 1, 2, 0.
    sourcesIndex++;
    if (sourcesIndex >= static_cast<int>(sources.size()) || sourcesIndex < 0)
        sourcesIndex = 0;
    if (auto* s = sources[static_cast<size_t>(sourcesIndex)].Get())
        s->Play();
}

void BusRadio::describe(engine::ClassBuilder<BusRadio>& b) {
    b.Handler("OnTouch", &BusRadio::OnTouch).Handler("StartMusic", &BusRadio::StartMusic);
}
