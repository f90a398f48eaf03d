/*
 * Spawns, moves and expires the particles of the simple emitter. Advance ages and moves what is
 * alive, drops the dead, then turns the rate into a whole number of spawns that go through
 * Emit(int) to EmitOne. The particle list holds world or local coordinates according to
 * useWorldSpace at the moment of spawning, so switching that flag with particles alive changes how
 * the stored ones are read.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/LiveInstances.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
LiveInstances<ParticleEmitter>& registry() {
    static LiveInstances<ParticleEmitter> all;
    return all;
}
// No emitter of the game needs more; it keeps a runaway emission rate bounded.
constexpr size_t kMaxParticles = 16384;
}  // namespace

ParticleEmitter::ParticleEmitter() {
    registry().Add(this);
    RenderSystem::Ensure();
}

ParticleEmitter::~ParticleEmitter() {
    registry().Remove(this);
}

std::vector<ParticleEmitter*> ParticleEmitter::All() { return registry().Live(); }
const std::vector<ParticleEmitter*>& ParticleEmitter::Registered() { return registry().Registered(); }

void ParticleEmitter::Emit() {
    float n = minEmission == maxEmission ? minEmission : Random::Range(minEmission, maxEmission);
    Emit(Mathf::SaturatingToInt(std::floor(n)));
}

void ParticleEmitter::Emit(int count) {
    // A count of zero or less emits nothing, and spawns beyond the cap are dropped rather than
    // kept for later.
    for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) EmitOne();
}

void ParticleEmitter::EmitOne() {
    Particle p;
    Vector3 local(0);
    if (ellipsoid != Vector3(0))
        local = Random::insideUnitSphere() * ellipsoid;
    Vector3 rnd(0);
    if (rndVelocity != Vector3(0))
        rnd = Vector3(Random::Range(-rndVelocity.x, rndVelocity.x),
                      Random::Range(-rndVelocity.y, rndVelocity.y),
                      Random::Range(-rndVelocity.z, rndVelocity.z));
    Transform* t = transform();
    if (useWorldSpace && t) {
        p.position = t->TransformPoint(local);
        p.velocity = worldVelocity + t->TransformDirection(localVelocity) + rnd;
    } else {
        p.position = local;
        // worldVelocity is turned into the object's space here, while rndVelocity is added
        // unrotated in whichever space the particle is stored.
        p.velocity = (t ? t->InverseTransformDirection(worldVelocity) : worldVelocity) + localVelocity + rnd;
    }
    p.startLifetime = minEnergy == maxEnergy ? minEnergy : Random::Range(minEnergy, maxEnergy);
    p.remainingLifetime = p.startLifetime;
    p.size = minSize == maxSize ? minSize : Random::Range(minSize, maxSize);
    p.rotation = rndRotation ? Random::Range(0.0f, 360.0f) : 0.0f;
    p.angularVelocity = angularVelocity;
    p.color = color;
    p.randomSeed = static_cast<uint32_t>(Random::Range(0, INT_MAX));
    particles_.push_back(p);
}

void ParticleEmitter::Advance(float dt) {
    if (!(dt > 0))
        return;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Written as a negation so that a NaN lifetime is removed too.
    std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0); });
    if (!emit) {
        // Dropping the fraction makes a later restart count from zero.
        emitAccumulator_ = 0;
        return;
    }
    float rate = minEmission == maxEmission ? minEmission : Random::Range(minEmission, maxEmission);
    if (!(rate > 0))
        return;
    // The fraction carries over between steps: at 50 per second and 0.016 s, the first step
    // reaches 0.8 and emits none, the second reaches 1.6, emits one and keeps 0.6.
    emitAccumulator_ += rate * dt;
    int n = Mathf::SaturatingToInt(std::floor(emitAccumulator_));
    emitAccumulator_ -= static_cast<float>(n);
    Emit(n);
}

}  // namespace engine
