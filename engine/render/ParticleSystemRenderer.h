#pragma once
// Draws the particles of the ParticleSystem or ParticleEmitter on its object as
// camera-facing quads (size = particle size, rotation about the view axis, colour =
// particle colour times the material's).
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

#include "engine/render/Particle.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemRenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard };

class ParticleSystem;
class ParticleEmitter;

class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer() : Renderer(Kind::Particles) {}

    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    float lengthScale = 2;         // Stretch
    float velocityScale = 0;       // Stretch
    float maxParticleSize = 0.5f;  // fraction of the viewport height

    // The live particles of this object's particle system or emitter, in world space.
    void CollectWorldParticles(std::vector<Particle>& out) const;
    Bounds bounds() const override;

private:
    // The particle list of this object's system or emitter (null without one), and
    // whether it is in local space; looked up again after components changed.
    const std::vector<Particle>* Source(bool* local) const;
    mutable Ref<ParticleSystem> system_;
    mutable Ref<ParticleEmitter> emitter_;
    mutable uint64_t sourceStamp_ = 0;
};

}  // namespace engine
