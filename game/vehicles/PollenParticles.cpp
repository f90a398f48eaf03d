/*
 * Compares the wanted state with isPlaying each frame, so Play and Stop are called on a change
 * alone; the speed test is strict, so exactly half speed shows no pollen.
 */
#include "game/vehicles/PollenParticles.h"

#include "engine/render/ParticleSystem.h"
#include "game/road/TunnelMarker.h"
#include "game/vehicles/Bus.h"

void PollenParticles::Start() {
    bus = Bus::GetInstance();
    ownParticles = GetComponent<engine::ParticleSystem>();
}

void PollenParticles::Update() {
    Bus* b = bus.Get();
    engine::ParticleSystem* p = ownParticles.Get();
    if (!b || !p)
        return;
    const bool show = b->GetSpeed() > b->GetMaxSpeed() / 2.0f && !TunnelMarker::IsBusInTunnel();
    if (show) {
        if (!p->isPlaying())
            p->Play();
    } else if (p->isPlaying()) {
        p->Stop();
    }
}
