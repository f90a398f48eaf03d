#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// One live particle. Positions and velocities are in the owner's simulation space:
// world space, or the owner's local space (through its transform) when it simulates
// locally. Rotation is in degrees about the view axis.
struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};
    float startLifetime = 1;
    float remainingLifetime = 1;  // the particle dies when it reaches 0
    float size = 1;
    float rotation = 0;
    float angularVelocity = 0;  // degrees per second
    Color color = Color::white();
    uint32_t randomSeed = 0;
};

// A constant, or a value drawn uniformly between two constants (engine::Random).
struct MinMaxFloat {
    float min = 0;
    float max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    float Evaluate() const;
    bool operator==(const MinMaxFloat&) const = default;
};

}  // namespace engine
