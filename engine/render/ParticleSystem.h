#pragma once
// A particle system: emits particles over its duration at a rate (and bursts), and
// moves them each frame in the Animate phase by the scaled frame time. Random values
// come from engine::Random, so a seeded run repeats exactly. Drawn by the
// ParticleSystemRenderer on the same object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Particle.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShape { Sphere, Hemisphere, Cone, Box };

class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;  // plays from the first step after the object becomes active
    float startDelay = 0;
    MinMaxFloat startLifetime{5};
    MinMaxFloat startSpeed{5};
    MinMaxFloat startSize{1};
    MinMaxFloat startRotation{0};  // degrees
    MinMaxFloat startAngularVelocity{0};
    Color startColor = Color::white();
    float gravityModifier = 0;  // times the engine's gravity, 9.81 down
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    bool enableEmission = true;
    float emissionRate = 10;  // particles per second
    struct Burst {
        float time = 0;
        int count = 0;
    };
    std::vector<Burst> bursts;  // once per cycle, at their time
    int maxParticles = 1000;
    float playbackSpeed = 1;

    // Emission shape in local space: the cone opens around +Z.
    ParticleSystemShape shape = ParticleSystemShape::Cone;
    float shapeAngle = 25;  // degrees, cone
    float shapeRadius = 1;  // cone base, sphere
    Vector3 shapeBox{1, 1, 1};

    // withChildren: the particle systems of the descendants too.
    void Play(bool withChildren = true);
    // Stops emitting; live particles go on until they die.
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits at once, whether playing or not.
    void Emit(int count);
    // Advances by t seconds at once (restart: from a cleared system at time 0).
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    // Playing (emitting) or holding live particles.
    bool IsAlive(bool withChildren = true) const;
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    const std::vector<Particle>& particles() const { return particles_; }
    // Copies the live particles into `out` and returns their count.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles by the first `size` of them (all when negative);
    // a particle whose remaining lifetime is 0 or less dies at the next step.
    void SetParticles(const std::vector<Particle>& particles, int size = -1);

    void OnEnable() override;
    void OnDisable() override;

    // One simulation step (the render system calls it for systems on active objects).
    void Advance(float dt);
    // Live ones only: not those destroyed (or being destroyed) this frame.
    static std::vector<ParticleSystem*> All();
    // Every one not yet freed, without a copy (passes that run no game code).
    static const std::vector<ParticleSystem*>& Registered();

private:
    enum class State { Stopped, Playing, Paused };
    void EmitOne();
    std::vector<ParticleSystem*> WithChildren(bool withChildren);

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool autoPlayPending_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitAccumulator_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
