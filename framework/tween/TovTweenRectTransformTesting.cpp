/*
 * Drives the tween library by hand from one component: the public fields describe a motion, and
 * each RunTest call turns them into a request on the object's own rectangle transform. Requests go
 * through the per-object queue, so repeated calls line up and run one after another.
 */
#include "framework/tween/TovTweenRectTransformTesting.h"

#include "engine/core/GameObject.h"
#include "framework/core/TovLogger.h"
#include "framework/tween/TovTweenTransform.h"

namespace Tov::Base::Tween {

void TovTweenRectTransformTesting::describe(engine::ClassBuilder<TovTweenRectTransformTesting>& b) {
    // Binds each method to a string name, so renaming a method leaves the name that callers look
    // up unchanged.
    b.Handler("RunTest", &TovTweenRectTransformTesting::RunTest)
        .Handler("StopCurrent", &TovTweenRectTransformTesting::StopCurrent)
        .Handler("StopAll", &TovTweenRectTransformTesting::StopAll);
}

void TovTweenRectTransformTesting::Start() {
    // Until this has run, RunTest finds no target and only logs an error.
    target_ = gameObject()->GetComponent<engine::RectTransform>();
}

void TovTweenRectTransformTesting::RunTest() {
    engine::RectTransform* rt = target_.Get();
    if (!rt) {
        TovLogger::LogError("TovTweenRectTransformTesting",
                            "No rectangle transform on " + gameObject()->name());
        return;
    }
    // Local move and scale take two components on a rectangle, so z is dropped; global move and
    // rotate use the full testValue.
    engine::Vector2 flat{testValue.x, testValue.y};
    switch (testType) {
        case TovTweenMotionType::MOVE:
            if (testSpaceType == engine::Space::Self)
                TovTweenTransform::TovMoveLocal(rt, flat, testDuration, easeType);
            else
                TovTweenTransform::TovMove(rt, testValue, testDuration, easeType);
            break;
        case TovTweenMotionType::SCALE:
            TovTweenTransform::TovScale(rt, flat, testDuration, easeType);
            break;
        case TovTweenMotionType::ROTATE:
            TovTweenTransform::TovRotate(rt, testValue, testDuration, easeType);
            break;
        case TovTweenMotionType::SHAKE:
            // easeType has no effect here, because shakes run linear.
            TovTweenTransform::TovShake(rt, engine::RectTransform::Axis::Horizontal, testDuration, easeType,
                                        testMagnitudeForShake);
            break;
        default:
            break;
    }
}

void TovTweenRectTransformTesting::StopCurrent() {
    TovTweenTransform::StopCurrent(target_.Get());
}

void TovTweenRectTransformTesting::StopAll() {
    TovTweenTransform::StopAll(target_.Get());
}

}  // namespace Tov::Base::Tween
