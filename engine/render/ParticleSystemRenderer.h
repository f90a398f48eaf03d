#pragma once
// Draws the particles of the ParticleSystem or ParticleEmitter on its object as
// camera-facing quads (size = particle size, rotation about the view axis, colour =
// particle colour times the material's).
#include <vector>

#include "engine/render/Particle.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemRenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard };

class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    float lengthScale = 2;         // Stretch
    float velocityScale = 0;       // Stretch
    float maxParticleSize = 0.5f;  // fraction of the viewport height

    // The live particles of this object's particle system or emitter, in world space.
    void CollectWorldParticles(std::vector<Particle>& out) const;
    Bounds bounds() const override;
};

}  // namespace engine
