#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"

namespace engine {

void AnimationSystem::Add(Animation* animation) {
    animations_.push_back(animation);
}

void AnimationSystem::Animate(float dt) {
    // Over a snapshot: handlers may add animations or destroy them. The snapshot's list
    // is kept between frames; a nested pass takes a fresh one.
    std::vector<Ref<Animation>> snapshot;
    snapshot.swap(snapshot_);
    snapshot.assign(animations_.begin(), animations_.end());
    for (const auto& ref : snapshot) {
        Animation* a = ref.Get();
        if (a && !a->IsDestroying() && a->isActiveAndEnabled())
            a->Tick(dt);
    }
    snapshot.clear();
    if (snapshot_.capacity() < snapshot.capacity())
        snapshot_.swap(snapshot);
    animations_.erase(
        std::remove_if(animations_.begin(), animations_.end(), [](const Ref<Animation>& r) { return !r; }),
        animations_.end());
}

}  // namespace engine
