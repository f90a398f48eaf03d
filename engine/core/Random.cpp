/*
 * Draws all random values from one process-wide generator, so each draw shifts the sequence for
 * every other caller. InitState must run before the first draw, because xorshift cannot leave an
 * all-zero state. The shapes and rotations are built on value and Range.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

// Xorshift128, seeded through the usual multiplier chain.
struct State {
    uint32_t x = 0, y = 0, z = 0, w = 0;
};

State& S() {
    static State s;
    return s;
}

uint32_t Next() {
    State& s = S();
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    State& s = S();
    s.x = seed;
    // The added 1 keeps the state from being all zero: seed 0 gives y = 1.
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
}

float Random::value() {
    // The low 23 bits run from 0 to 8388607, so dividing by 8388607 reaches exactly 1.
    return static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float min, float max) {
    float t = value();
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // The span is taken in 64 bits because max - min can overflow int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Next() % span));
}

Vector3 Random::insideUnitSphere() {
    // Points are drawn in the cube until one falls in the sphere, so the number of draws varies
    // per call.
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (Vec3::SqrMagnitude(p) <= 1.0f)
            return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float m = Vec3::Magnitude(p);
        // Points very close to the centre are redrawn, as they give a poor direction.
        if (m > 1e-3f)
            return p / m;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f)
            return p;
    }
}

Quaternion Random::rotation() {
    // Uniform over rotations (Shoemake).
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace engine
