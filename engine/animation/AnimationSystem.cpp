#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"

namespace engine {

void AnimationSystem::Add(Animation* animation) {
    animations_.push_back(animation);
}

void AnimationSystem::Animate(float dt) {
    // Over a snapshot: handlers may add animations or destroy them.
    const std::vector<Ref<Animation>> snapshot = animations_;
    for (const auto& ref : snapshot) {
        Animation* a = ref.Get();
        if (a && !a->IsDestroying() && a->isActiveAndEnabled())
            a->Tick(dt);
    }
    animations_.erase(
        std::remove_if(animations_.begin(), animations_.end(), [](const Ref<Animation>& r) { return !r; }),
        animations_.end());
}

}  // namespace engine
