#pragma once
// The foam step: the sponge rubbed over the bus leaves foam patches; 41 patches end
// the step. During the rinse the patches report back as they burst.
#include <vector>

#include "minigames/washing/StepStateDispatcher.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine
class AudioPool;
class Bubbles;
class DirtyBus;
class Spounge;

class BubbleManager : public StepStateDispatcher {
public:
    static constexpr int BUBBLES_LIMIT = 40;

    engine::Ref<DirtyBus> bus;
    engine::Ref<engine::Collider> washableSurface;
    engine::Ref<Spounge> spounge;
    std::vector<engine::Ref<Bubbles>> foam;
    int bubblesCount = 0;
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<AudioPool> audioPool;
    bool foamComplete = false;

    const std::vector<engine::Ref<Bubbles>>& Foam() const { return foam; }

    void InitStep() override;
    void AssertSurfaceTouched(const engine::Value& hit);
    void OnBubblesDisappear();

    void Awake() override;

    static void describe(engine::ClassBuilder<BubbleManager>& b);
};
