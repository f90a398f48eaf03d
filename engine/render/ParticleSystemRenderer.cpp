/*
 * Finds the particles to draw and supplies them in world space. Source picks the object's
 * ParticleSystem, or its ParticleEmitter when there is no system, and reports whether the list is
 * local; CollectWorldParticles and bounds then apply the object's transform where needed.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateStamp.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

const std::vector<Particle>* ParticleSystemRenderer::Source(bool* local) const {
    const uint64_t stamp = detail::StateStamp();
    // The lookup is repeated only when the stamp differs, so finding neither component is
    // remembered as well.
    if (sourceStamp_ != stamp) {
        system_ = GetComponent<ParticleSystem>();
        emitter_ = system_.Get() ? nullptr : GetComponent<ParticleEmitter>();
        sourceStamp_ = stamp;
    }
    if (const ParticleSystem* ps = system_.Get()) {
        *local = ps->simulationSpace == ParticleSystemSimulationSpace::Local;
        return &ps->particles();
    }
    if (const ParticleEmitter* pe = emitter_.Get()) {
        *local = !pe->useWorldSpace;
        return &pe->particles();
    }
    return nullptr;
}

void ParticleSystemRenderer::CollectWorldParticles(std::vector<Particle>& out) const {
    out.clear();
    bool local = false;
    const std::vector<Particle>* source = Source(&local);
    if (!source)
        return;
    // The source list is copied, so the conversion below never touches the simulation's own
    // particles. Size and rotation stay as stored.
    out = *source;
    if (Transform* t = transform(); local && t)
        for (Particle& p : out) {
            p.position = t->TransformPoint(p.position);
            p.velocity = t->TransformVector(p.velocity);
        }
}

Bounds ParticleSystemRenderer::bounds() const {
    bool local = false;
    const std::vector<Particle>* source = Source(&local);
    if (!source || source->empty())
        return Renderer::bounds();
    const Transform* t = transform();
    auto world = [&](const Particle& p) { return local && t ? t->TransformPoint(p.position) : p.position; };
    // Starting from the first particle rather than a default box keeps the world origin out of the
    // result.
    Bounds b(world((*source)[0]), Vector3(0));
    for (const Particle& p : *source) {
        Vector3 half(p.size * 0.5f);
        // Each box spans the full particle size: size 2 at x = 5 covers 4 to 6.
        b.Encapsulate(Bounds(world(p), half * 2.0f));
    }
    return b;
}

}  // namespace engine
