#pragma once
// Scales a teaser in or out; requests made while one runs wait in a queue. While it
// animates the module reports itself on screen (one reason per tweener).
#include <deque>
#include <functional>
#include <string>

#include "crosspromotion/core/CPTypes.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "framework/tween/TovTweenEaseType.h"

namespace Tov::CrossPromotion {

class CPTweenerInOut : public engine::Behaviour {
public:
    enum class ParameterType { Scale = 0 };
    using Callback = std::function<void()>;

    float animateInDuration = 1.0f;
    ParameterType animateInParameterType = ParameterType::Scale;
    Base::Tween::TovTweenEaseType animationInEaseType = Base::Tween::TovTweenEaseType::StrongOut;
    engine::Vector3 animateInTarget{1, 1, 1};
    float animateOutDuration = 1.0f;
    ParameterType animateOutParameterType = ParameterType::Scale;
    Base::Tween::TovTweenEaseType animationOutEaseType = Base::Tween::TovTweenEaseType::StrongIn;
    engine::Vector3 animateOutTarget{0, 0, 0};

    void Animate(AnimationType type, Callback onFinish = {}, bool immediate = false);
    AnimationType State() const { return currentState; }
    AnimationType OnGoing() const { return animationOnGoing; }

    void OnDestroy() override;

private:
    void Launch(AnimationType type, Callback onFinish);
    void Finish(AnimationType type, Callback onFinish);
    std::string ScreenSource() const;

    AnimationType currentState = AnimationType::NONE;
    AnimationType animationOnGoing = AnimationType::NONE;
    std::deque<std::pair<AnimationType, Callback>> animationQueue;
};

}  // namespace Tov::CrossPromotion
