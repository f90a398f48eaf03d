/*
 * Runs one scale tween at a time and chains waiting requests. Animate applies the end state at
 * once, queues the request or calls Launch; the tween's end calls Finish, which launches the next
 * entry or goes idle. animationOnGoing stays set across a chain, and this is what sends new
 * requests to the queue.
 */
#include "crosspromotion/core/CPTweenerInOut.h"

#include "crosspromotion/core/CPLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/core/TovLogger.h"
#include "framework/tween/TovTweenTransform.h"

namespace Tov::CrossPromotion {

using Base::Tween::TovTweenTransform;

std::string CPTweenerInOut::ScreenSource() const {
    return "tweener#" + std::to_string(id().index) + "." + std::to_string(id().generation);
}

void CPTweenerInOut::Animate(AnimationType type, Callback onFinish, bool immediate) {
    // Drops waiting requests without calling their callbacks. With NONE a running tween is
    // stopped, but no target scale is applied and the object is not switched on or off.
    if (immediate) {
        if (animationOnGoing != AnimationType::NONE)
            TovTweenTransform::StopCurrent(transform());
        animationQueue.clear();
        animationOnGoing = AnimationType::NONE;
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
        if (type == AnimationType::OUT) {
            transform()->SetLocalScale(animateOutTarget);
            gameObject()->SetActive(false);
        } else if (type == AnimationType::IN) {
            gameObject()->SetActive(true);
            transform()->SetLocalScale(animateInTarget);
        }
        currentState = type;
        if (onFinish)
            onFinish();
        return;
    }
    if (type == animationOnGoing) {
        TovLogger::LogError("CPTweenerInOut", "Same animation called twice... Will not be queued!");
        return;
    }
    if (animationOnGoing != AnimationType::NONE) {
        animationQueue.emplace_back(type, std::move(onFinish));
        return;
    }
    Launch(type, std::move(onFinish));
    CPLoader::SetIsModuleOnScreen(ScreenSource(), true);
}

void CPTweenerInOut::Launch(AnimationType type, Callback onFinish) {
    gameObject()->SetActive(true);
    const bool out = type == AnimationType::OUT;
    // The start is the other direction's target, not the current scale: with the default targets
    // IN goes from 0 to 1 and OUT from 1 to 0.
    const engine::Vector3 from = out ? animateInTarget : animateOutTarget;
    const engine::Vector3 to = out ? animateOutTarget : animateInTarget;
    animationOnGoing = type;
    transform()->SetLocalScale(from);
    engine::Ref<CPTweenerInOut> self(this);
    TovTweenTransform::TovScale(transform(), to, out ? animateOutDuration : animateInDuration,
                                out ? animationOutEaseType : animationInEaseType,
                                [self, type, onFinish] {
                                    if (CPTweenerInOut* t = self.Get())
                                        t->Finish(type, onFinish);
                                });
}

void CPTweenerInOut::Finish(AnimationType type, Callback onFinish) {
    // Runs while animationOnGoing still names the finished type, so an OUT requested from an IN's
    // callback is queued and launched below.
    if (onFinish)
        onFinish();
    currentState = type;
    if (type == AnimationType::OUT)
        gameObject()->SetActive(false);
    if (animationQueue.empty()) {
        animationOnGoing = AnimationType::NONE;
        CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
        return;
    }
    auto [next, callback] = std::move(animationQueue.front());
    animationQueue.pop_front();
    // Animate would not do here: animationOnGoing is still set, so it would refuse the entry or
    // queue it again.
    Launch(next, std::move(callback));
}

void CPTweenerInOut::OnDestroy() {
    // A tween that outlives this object skips Finish, so the on-screen reason is withdrawn here.
    CPLoader::SetIsModuleOnScreen(ScreenSource(), false);
}

}  // namespace Tov::CrossPromotion
