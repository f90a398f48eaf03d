/*
 * Runs one tween, chosen by the component's public fields, when its RunTest handler is called.
 * Start remembers the object's own transform, and RunTest passes it with the test values to
 * TovTweenTransform.
 */
#include "framework/tween/TovTweenTransformTesting.h"

#include "framework/tween/TovTweenTransform.h"

namespace Tov::Base::Tween {

void TovTweenTransformTesting::describe(engine::ClassBuilder<TovTweenTransformTesting>& b) {
    b.Handler("RunTest", &TovTweenTransformTesting::RunTest);
}

void TovTweenTransformTesting::Start() {
    target_ = transform();
}

void TovTweenTransformTesting::RunTest() {
    // Falls back to the component's own transform while target_ is empty, as it is before Start
    // has run.
    engine::Transform* t = target_ ? target_.Get() : transform();
    using Axis = engine::RectTransform::Axis;
    switch (testType) {
        case TestType::MOVEMENT:
            // Only movement looks at the space; anything but Self is treated as global.
            if (testSpaceType == engine::Space::Self)
                TovTweenTransform::TovMoveLocal(t, testValue, testDuration, easeType);
            else
                TovTweenTransform::TovMove(t, testValue, testDuration, easeType);
            break;
        case TestType::SCALE:
            TovTweenTransform::TovScale(t, testValue, testDuration, easeType);
            break;
        case TestType::ROTATION:
            TovTweenTransform::TovRotate(t, testValue, testDuration, easeType);
            break;
        case TestType::SHAKE:
            // The axis is fixed, and testValue and easeType play no part in a shake.
            TovTweenTransform::TovShake(t, Axis::Horizontal, testDuration, testMagnitudeForShake);
            break;
    }
}

}  // namespace Tov::Base::Tween
