#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void ParticleSystemRenderer::CollectWorldParticles(std::vector<Particle>& out) const {
    out.clear();
    Transform* t = transform();
    if (auto* ps = GetComponent<ParticleSystem>()) {
        out = ps->particles();
        if (ps->simulationSpace == ParticleSystemSimulationSpace::Local && t)
            for (Particle& p : out) {
                p.position = t->TransformPoint(p.position);
                p.velocity = t->TransformVector(p.velocity);
            }
    } else if (auto* pe = GetComponent<ParticleEmitter>()) {
        out = pe->particles();
        if (!pe->useWorldSpace && t)
            for (Particle& p : out) {
                p.position = t->TransformPoint(p.position);
                p.velocity = t->TransformVector(p.velocity);
            }
    }
}

Bounds ParticleSystemRenderer::bounds() const {
    std::vector<Particle> particles;
    CollectWorldParticles(particles);
    if (particles.empty())
        return Renderer::bounds();
    Bounds b(particles[0].position, Vector3(0));
    for (const Particle& p : particles) {
        Vector3 half(p.size * 0.5f);
        b.Encapsulate(Bounds(p.position, half * 2.0f));
    }
    return b;
}

}  // namespace engine
