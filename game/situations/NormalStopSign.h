#pragma once
// The plain sign of a bus stop: it animates in when the bus enters one of the stop's
// situations and out when it leaves or pulls in; a tap pulls the bus in.
#include <memory>
#include <vector>

#include "game/situations/StopSign.h"

class NormalStopSign : public engine::Behaviour {
public:
    using State = stop_sign::State;

    State state = State::Out;
    engine::Ref<engine::Animation> animation;
    std::shared_ptr<engine::AnimationClip> inClip;
    std::shared_ptr<engine::AnimationClip> outClip;
    engine::Ref<StopSituation> currentStopSituation;
    bool clicked = false;

    void OnBusTouch(StopSituation* situation);
    void OnBusLeave(StopSituation* situation);
    void OnBusDrivingIn(StopSituation* situation);
    void OnTouch(const engine::Value& touch);
    void TryAnimate(bool animateIn);

    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<NormalStopSign>& b);

private:
    std::vector<engine::Ref<StopSituation>> subscribed_;
};
