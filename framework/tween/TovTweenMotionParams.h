#pragma once
#include <functional>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "framework/tween/TovTweenEaseType.h"
#include "framework/tween/TovTweenMotionSpace.h"
#include "framework/tween/TovTweenMotionTransformType.h"
#include "framework/tween/TovTweenMotionType.h"

namespace Tov::Base::Tween {

using TovTweenCallback = std::function<void()>;

// One requested motion, as queued per object.
struct TovTweenMotionParams {
    TovTweenMotionType motionType = TovTweenMotionType::NONE;
    TovTweenMotionSpace motionSpace = TovTweenMotionSpace::NONE;
    TovTweenMotionTransformType transformType = TovTweenMotionTransformType::NONE;
    engine::Vector3 targetVector{0, 0, 0};  // z = 0 when the caller gave two components
    float duration = 0;
    TovTweenEaseType easeType = TovTweenEaseType::LinearNone;
    TovTweenCallback onMotionFinished;  // may be empty
    engine::RectTransform::Axis axis = engine::RectTransform::Axis::Horizontal;
    float magnitude = 0;

    // Field by field; callbacks cannot be compared, so only whether one is set counts.
    // The queue tells its entries apart by their own serial, not by this.
    bool operator==(const TovTweenMotionParams& o) const {
        return motionType == o.motionType && motionSpace == o.motionSpace &&
               transformType == o.transformType && targetVector == o.targetVector && duration == o.duration &&
               easeType == o.easeType &&
               static_cast<bool>(onMotionFinished) == static_cast<bool>(o.onMotionFinished) &&
               axis == o.axis && magnitude == o.magnitude;
    }
};

}  // namespace Tov::Base::Tween
