#pragma once
// The flat tyre: each press of the pump plays its share of the "bus_rise" clip; the
// tyre is repaired when the clip has played to its end.
#include "engine/core/ClassRegistry.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Animation;
class AnimationState;
}  // namespace engine

class FlatTire : public DispatchingBehaviour {
public:
    static constexpr const char* kClip = "bus_rise";

    engine::Ref<engine::Animation> animation;
    float currentTime = 0;

    // True when this press fills the tyre.
    bool Inflate(float fraction);
    void OnInflated();
    float ClipLength() const;

    void Start() override;

    static void describe(engine::ClassBuilder<FlatTire>& b);

private:
    engine::AnimationState* State() const;
    float pendingTime_ = 0;
    bool pendingFull_ = false;
};
