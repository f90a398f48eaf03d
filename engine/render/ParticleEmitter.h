#pragma once
// The simple emitter: while `emit` is on it emits between minEmission and
// maxEmission particles per second, each living between minEnergy and maxEnergy
// seconds, from a point (or an ellipsoid) at the object. Advanced in the Animate
// phase; drawn by the ParticleSystemRenderer on the same object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Particle.h"

namespace engine {

class ParticleEmitter : public Component {
public:
    ParticleEmitter();
    ~ParticleEmitter() override;

    bool emit = true;
    float minSize = 0.1f;
    float maxSize = 0.1f;
    float minEnergy = 3;  // lifetime, seconds
    float maxEnergy = 3;
    float minEmission = 50;  // particles per second
    float maxEmission = 50;
    Vector3 worldVelocity{0};
    Vector3 localVelocity{0};
    Vector3 rndVelocity{0};  // plus or minus, per axis
    Vector3 ellipsoid{0};    // spawn volume half-sizes in local space
    bool useWorldSpace = true;
    bool rndRotation = false;
    float angularVelocity = 0;
    Color color = Color::white();

    // Emits Random.Range(minEmission, maxEmission) particles (rounded down), or `count`.
    void Emit();
    void Emit(int count);
    void ClearParticles() { particles_.clear(); }
    void Simulate(float dt) { Advance(dt); }

    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Positions in world space when useWorldSpace, else in the object's local space.
    const std::vector<Particle>& particles() const { return particles_; }
    void SetParticles(std::vector<Particle> particles) { particles_ = std::move(particles); }

    void Advance(float dt);
    // Live ones only: not those destroyed (or being destroyed) this frame.
    static std::vector<ParticleEmitter*> All();
    // Every one not yet freed, without a copy (passes that run no game code).
    static const std::vector<ParticleEmitter*>& Registered();

private:
    void EmitOne();
    float emitAccumulator_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
