/*
 * Holds the volume and pause flag shared by all listeners, and hands each listener to the current
 * world's AudioSystem when it awakes.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

namespace {

float g_volume = 1;
bool g_paused = false;

void EnsureReset() {
    // The static initialiser runs once, so repeated setter calls add a single reset handler.
    static const bool registered = [] {
        ResetRegistry::Add([] {
            g_volume = 1;
            g_paused = false;
        });
        return true;
    }();
    (void)registered;
}

}  // namespace

float AudioListener::volume() {
    return g_volume;
}

void AudioListener::SetVolume(float volume) {
    EnsureReset();
    // Checked before the clamp, which would let NaN through; infinities also give full volume.
    g_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

bool AudioListener::pause() {
    return g_paused;
}

void AudioListener::SetPause(bool paused) {
    EnsureReset();
    g_paused = paused;
}

void AudioListener::Awake() {
    World::Current().System<AudioSystem>().AddListener(this);
}

}  // namespace engine
