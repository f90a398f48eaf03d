#pragma once
// Advances every Animation component in the animate phase of the frame.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class Animation;

class AnimationSystem : public WorldSystem {
public:
    void Add(Animation* animation);
    void Animate(float dt) override;

private:
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Animation>> snapshot_;
};

}  // namespace engine
