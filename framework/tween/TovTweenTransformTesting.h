/*
 * Declares a component whose public fields describe one tween to try: its kind, target, length,
 * ease and, for shakes, magnitude. RunTest reads them at the moment it is called.
 */
#pragma once
// Demonstration of the library on a general transform; not used by the game.
#include <cstdint>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "framework/tween/TovTweenEaseType.h"

namespace Tov::Base::Tween {

class TovTweenTransformTesting : public engine::Behaviour {
public:
    enum class TestType : int32_t { MOVEMENT = 0, SCALE = 1, ROTATION = 2, SHAKE = 3 };

    static void describe(engine::ClassBuilder<TovTweenTransformTesting>& b);

    void Start() override;
    void RunTest();

    TestType testType = TestType::MOVEMENT;
    // Read according to testType: a position, a scale or a rotation. For SCALE the default of zero
    // shrinks the object to nothing.
    engine::Vector3 testValue{0, 0, 0};
    float testDuration = 1.0f;
    TovTweenEaseType easeType = TovTweenEaseType::LinearNone;
    float testMagnitudeForShake = 1.0f;
    engine::Space testSpaceType = engine::Space::Self;

private:
    // Set in Start; RunTest copes with it being empty.
    engine::Ref<engine::Transform> target_;
};

}  // namespace Tov::Base::Tween
