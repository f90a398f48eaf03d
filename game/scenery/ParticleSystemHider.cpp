/*
 * Switches emission from the engine's visibility callbacks, with no work per frame. Start makes
 * sure that a renderer exists to trigger them.
 */
#include "game/scenery/ParticleSystemHider.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

void ParticleSystemHider::Start() {
    ownParticleSystem = gameObject()->GetComponent<engine::ParticleSystem>();
    // The engine reports visibility through a renderer on the object.
    if (!gameObject()->GetComponent<engine::MeshRenderer>())
        gameObject()->AddComponent<engine::MeshRenderer>();
    // Nothing is emitted until the first OnBecameVisible.
    SetEmission(false);
}

void ParticleSystemHider::SetEmission(bool on) {
    if (engine::ParticleSystem* ps = ownParticleSystem.Get())
        ps->enableEmission = on;
}

void ParticleSystemHider::OnBecameVisible() {
    SetEmission(true);
}

void ParticleSystemHider::OnBecameInvisible() {
    SetEmission(false);
}
