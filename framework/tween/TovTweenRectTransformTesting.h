/*
 * Holds the inputs of a test motion as public fields, which are read afresh at each RunTest call,
 * so a change affects later requests but not those already queued.
 */
#pragma once
// Demonstration of the library on a rectangle transform; not used by the game.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "framework/tween/TovTweenEaseType.h"
#include "framework/tween/TovTweenMotionType.h"

namespace Tov::Base::Tween {

class TovTweenRectTransformTesting : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<TovTweenRectTransformTesting>& b);

    void Start() override;
    void RunTest();
    void StopCurrent();
    void StopAll();

    TovTweenMotionType testType = TovTweenMotionType::MOVE;
    engine::Vector3 testValue{0, 0, 0};
    float testDuration = 1.0f;
    TovTweenEaseType easeType = TovTweenEaseType::LinearNone;
    // Largest possible offset in anchored position units, before the shake's own fading.
    float testMagnitudeForShake = 10.0f;
    // Read only for MOVE: Self animates the anchored position, other values the world position.
    engine::Space testSpaceType = engine::Space::Self;

private:
    engine::Ref<engine::RectTransform> target_;
};

}  // namespace Tov::Base::Tween
