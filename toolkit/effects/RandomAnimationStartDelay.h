#pragma once
// Starts its object's clip animation after a random delay, so that copies run out of step.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class RandomAnimationStartDelay : public engine::Behaviour {
public:
    float minDelay = 0;
    float maxDelay = 0;

    void StartAnimation();
    void Start() override;
    static void describe(engine::ClassBuilder<RandomAnimationStartDelay>& b);
};
