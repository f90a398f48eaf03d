#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace content {

// Turns its object about an axis at a constant rate of scaled time.
class Spin : public engine::Behaviour {
public:
    engine::Vector3 axis{0, 1, 0};
    float degreesPerSecond = 30;

    void Update() override;
};

}  // namespace content
