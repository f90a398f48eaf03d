/*
 * Computes easing curves from parts of a sine or cosine wave.
 */
#pragma once
#include <cmath>

#include "framework/tween/CsEase.h"

namespace Tov::Base::Tween {

class CsSine : public CsEase {
public:
    static double EaseIn(double t, double b, double c, double d) {
        // The cosine falls from 1 to 0, so adding c makes the result rise from b to b + c.
        return -c * std::cos(t / d * HALF_PI) + c + b;
    }
    static double EaseOut(double t, double b, double c, double d) {
        return c * std::sin(t / d * HALF_PI) + b;
    }
    static double EaseInOut(double t, double b, double c, double d) {
        return -c / 2 * (std::cos(3.141592653589793 * t / d) - 1) + b;
    }
};

}  // namespace Tov::Base::Tween
