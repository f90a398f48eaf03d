#pragma once

namespace engine {

// Surface properties of a collider; two touching surfaces use the average of each value.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
};

}  // namespace engine
