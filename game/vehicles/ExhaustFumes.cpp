/*
 * Looks up the object's transform and particle system once at start.
 */
#include "game/vehicles/ExhaustFumes.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void ExhaustFumes::Start() {
    ownTransform = transform();
    ownParticles = GetComponent<engine::ParticleSystem>();
}
