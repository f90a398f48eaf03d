/*
 * Compares the bus's distance with the sound's range each frame and acts only when playback
 * disagrees with it.
 */
#include "game/scenery/PersistentSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "game/vehicles/Bus.h"

void PersistentSound::Start() {
    if (engine::AudioSource* s = sound.Get()) {
        s->Stop();
        maxDistance = s->maxDistance;
    }
}

void PersistentSound::Update() {
    engine::AudioSource* s = sound.Get();
    Bus* bus = Bus::GetInstance();
    if (!s || !bus)
        return;
    const float d = engine::Vec3::Distance(bus->transform()->position(), transform()->position());
    // Without the isPlaying test the sound would rewind every frame; with it, a clip that has
    // ended starts again.
    if (d <= maxDistance && !s->isPlaying()) {
        s->SetTime(0.0f);
        s->Play();
    } else if (d > maxDistance && s->isPlaying()) {
        s->Stop();
    }
}
