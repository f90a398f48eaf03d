#pragma once
#include "framework/tween/TovTweenEaseType.h"

namespace Tov::Base::Tween {

class TovTweenEasing {
public:
    // The curve's value at t; 0 for a value outside the enumeration. The third argument
    // is the change and the fourth the duration: callers pass (progress, 0, 1, 1).
    static float GetEasingFactor(TovTweenEaseType easeType, float t, float b, float c, float d);
};

}  // namespace Tov::Base::Tween
