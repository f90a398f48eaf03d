/*
 * Runs the particle system's playback state and its simulation. Play, Stop, Pause and Simulate set
 * the state for this system and, on request, its descendants; Advance then moves the particles
 * and, while playing and emitting, spawns new ones through Emit and EmitOne. The state and the
 * emitting flag are separate, because a system whose single cycle is over stays Playing until its
 * last particle dies. OnEnable only marks a pending start, which the next Advance resolves unless
 * a Play, Stop or Pause call comes first.
 */
#include "engine/render/ParticleSystem.h"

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

LiveInstances<ParticleSystem>& registry() {
    // A function-local static is built on first use, so a system constructed during static
    // initialisation still finds its registry ready.
    static LiveInstances<ParticleSystem> all;
    return all;
}

constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 0.05f;
// Bounds the emission loop of one step when a huge dt meets a short looping duration.
constexpr int kMaxCyclesPerStep = 1000;

}  // namespace

float MinMaxFloat::Evaluate() const {
    // A fixed value makes no Random call, so giving it a width changes the sequence of draws in a
    // seeded run.
    return min == max ? min : Random::Range(min, max);
}

ParticleSystem::ParticleSystem() {
    registry().Add(this);
    RenderSystem::Ensure();
}

ParticleSystem::~ParticleSystem() {
    registry().Remove(this);
}

std::vector<ParticleSystem*> ParticleSystem::All() { return registry().Live(); }
const std::vector<ParticleSystem*>& ParticleSystem::Registered() { return registry().Registered(); }

std::vector<ParticleSystem*> ParticleSystem::WithChildren(bool withChildren) {
    if (!withChildren || !gameObject())
        return {this};
    std::vector<ParticleSystem*> out = GetComponentsInChildren<ParticleSystem>(true);
    // The result has to contain this system whatever the lookup returned, since callers rely on
    // the loop to handle it as well.
    if (std::find(out.begin(), out.end(), this) == out.end())
        out.insert(out.begin(), this);
    return out;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : WithChildren(withChildren)) {
        ps->autoPlayPending_ = false;
        if (ps->state_ == State::Playing)
            continue;
        // Only a stopped system rewinds. A paused one resumes with its time, remaining delay and
        // emission fraction, and live particles are kept in both cases.
        if (ps->state_ == State::Stopped) {
            ps->time_ = 0;
            ps->delayLeft_ = std::max(0.0f, ps->startDelay);
            ps->emitAccumulator_ = 0;
        }
        ps->emitting_ = true;
        ps->state_ = State::Playing;
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* ps : WithChildren(withChildren)) {
        ps->autoPlayPending_ = false;
        // Advance returns early only for Paused, so particles of a stopped system keep moving and
        // ageing. The time is left as it is until the next Play resets it.
        ps->state_ = State::Stopped;
        ps->emitting_ = false;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : WithChildren(withChildren)) {
        ps->autoPlayPending_ = false;
        ps->state_ = State::Paused;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : WithChildren(withChildren)) ps->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    for (ParticleSystem* ps : WithChildren(withChildren)) {
        if (restart) {
            ps->particles_.clear();
            ps->state_ = State::Stopped;
        }
        if (ps->state_ != State::Playing) {
            ps->state_ = State::Stopped;
            // No recursion into children here, because the outer loop already visits them. Passing
            // through Stopped first makes Play reset the time, delay and emission fraction.
            ps->Play(false);
        }
        // Fixed sub-steps so that fast-forwarding matches running frame by frame.
        constexpr float kStep = 0.02f;
        // A t of 0.05 runs as steps of 0.02, 0.02 and 0.01. Advance applies playbackSpeed to each
        // step, so t is time before that scaling; the guard ends the loop after 100000 steps,
        // about 2000 seconds.
        float left = std::max(0.0f, t);
        for (int guard = 0; left > 0 && guard < 100000; ++guard) {
            float step = std::min(kStep, left);
            ps->Advance(step);
            left -= step;
        }
        // Left paused so that later frame steps hold the simulated pose until Play is called.
        ps->state_ = State::Paused;
    }
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && emitting_;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem* ps) {
        // A system paused in mid-cycle counts as alive even without particles; once emission has
        // ended, only remaining particles keep it alive.
        return !ps->particles_.empty() || (ps->state_ != State::Stopped && ps->emitting_);
    };
    if (alive(this))
        return true;
    if (!withChildren || !gameObject())
        return false;
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true))
        if (alive(ps))
            return true;
    return false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int size) {
    // The sign is tested before the cast, as a negative size would become a huge unsigned one. The
    // list is not cut to maxParticles; a longer one only blocks new spawns until it shrinks below
    // the limit.
    size_t n = size < 0 ? particles.size() : std::min(particles.size(), static_cast<size_t>(size));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

// Deferred to the next step so that fields set right after AddComponent (as content
// does) decide it, like fields loaded from a scene before the object wakes.
void ParticleSystem::OnEnable() {
    autoPlayPending_ = true;
}

void ParticleSystem::OnDisable() {
    // Unlike Stop, this also discards the live particles, so nothing is left over when the system
    // is enabled again.
    autoPlayPending_ = false;
    state_ = State::Stopped;
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles)
        return;
    Vector3 pos(0), dir(0, 0, 1);
    switch (shape) {
        case ParticleSystemShape::Sphere:
        case ParticleSystemShape::Hemisphere: {
            Vector3 s = Random::insideUnitSphere();
            // Mirroring the lower half upwards gives a hemisphere that opens around +Z.
            if (shape == ParticleSystemShape::Hemisphere)
                s.z = std::fabs(s.z);
            pos = s * shapeRadius;
            // The exact centre has no direction to normalise, so it falls back to +Z.
            dir = Vec3::SqrMagnitude(s) > 0 ? Vec3::Normalized(s) : Vector3(0, 0, 1);
            break;
        }
        case ParticleSystemShape::Cone: {
            Vector2 c = Random::insideUnitCircle();
            float a = shapeAngle * Mathf::Deg2Rad;
            pos = Vector3(c.x * shapeRadius, c.y * shapeRadius, 0);
            // Directions spread with the distance from the axis, up to the cone angle at the rim.
            dir = Vec3::Normalized(Vector3(c.x * std::sin(a), c.y * std::sin(a), std::cos(a)));
            break;
        }
        case ParticleSystemShape::Box: {
            pos = Vector3(Random::Range(-0.5f, 0.5f) * shapeBox.x, Random::Range(-0.5f, 0.5f) * shapeBox.y,
                          Random::Range(-0.5f, 0.5f) * shapeBox.z);
            break;
        }
    }
    Particle p;
    float speed = startSpeed.Evaluate();
    Transform* t = transform();
    // World particles are detached from the object once spawned; local ones follow it, because the
    // renderer transforms them when it reads them.
    if (simulationSpace == ParticleSystemSimulationSpace::World && t) {
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.startLifetime = startLifetime.Evaluate();
    p.remainingLifetime = p.startLifetime;
    p.size = startSize.Evaluate();
    p.rotation = startRotation.Evaluate();
    p.angularVelocity = startAngularVelocity.Evaluate();
    p.color = startColor;
    p.randomSeed = static_cast<uint32_t>(Random::Range(0, INT_MAX));
    particles_.push_back(p);
}

void ParticleSystem::Advance(float dt) {
    // Resolved before the pause and dt checks, so even a step of zero length starts the system.
    // Each system has its own pending flag, hence no recursion into children.
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake)
            Play(false);
    }
    if (state_ == State::Paused)
        return;
    // Scaling dt once here makes ageing, motion, start delay and emission all follow
    // playbackSpeed; a speed of zero or less freezes them.
    dt *= playbackSpeed;
    if (!(dt > 0))
        return;

    Vector3 gravity(0, -kGravity * gravityModifier, 0);
    // Local particles store their velocity in the object's space, so the world's downward pull has
    // to be turned into that space to still point down when the object is tilted.
    if (simulationSpace == ParticleSystemSimulationSpace::Local && transform())
        gravity = transform()->InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so the move already includes this step's gravity;
        // swapping the two lines would alter every trajectory under gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0); });

    if (state_ == State::Playing && emitting_) {
        float left = dt;
        // The delay uses up only its share of the step: 0.01 s of delay in a 0.03 s step leaves
        // 0.02 s for emission.
        if (delayLeft_ > 0) {
            float d = std::min(delayLeft_, left);
            delayLeft_ -= d;
            left -= d;
        }
        // The lower bound keeps the cycle length positive; with a zero duration the loop below
        // would take empty steps and never use up the time left.
        float length = std::max(kMinDuration, duration);
        for (int cycle = 0; left > 0 && cycle < kMaxCyclesPerStep; ++cycle) {
            // Each pass stops at the end of the cycle. At time 4.9 of 5, a step of 0.3 is split
            // into 0.1 before the wrap and 0.2 after it, so bursts early in the new cycle are not
            // missed.
            float step = std::min(left, length - time_);
            if (enableEmission && emissionRate > 0) {
                emitAccumulator_ += emissionRate * step;
                int n = Mathf::SaturatingToInt(std::floor(emitAccumulator_));
                emitAccumulator_ -= static_cast<float>(n);
                Emit(n);
            }
            // The window includes its start but not its end, so a burst on the border between two
            // steps fires in the later one only. Bursts ignore enableEmission and the rate.
            for (const Burst& b : bursts)
                if (b.time >= time_ && b.time < time_ + step)
                    Emit(b.count);
            time_ += step;
            left -= step;
            if (time_ >= length) {
                if (loop) {
                    time_ = 0;
                } else {
                    time_ = length;
                    emitting_ = false;
                    break;
                }
            }
        }
    }
    // Checked after emission, so a system that has just spawned its last particles stays Playing
    // until they are gone.
    if (state_ == State::Playing && !emitting_ && particles_.empty())
        state_ = State::Stopped;
}

}  // namespace engine
