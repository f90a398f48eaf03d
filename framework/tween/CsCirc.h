/*
 * Computes easing curves shaped like quarter circles.
 */
#pragma once
#include <cmath>

#include "framework/tween/CsEase.h"

namespace Tov::Base::Tween {

class CsCirc : public CsEase {
public:
    static double EaseIn(double t, double b, double c, double d) {
        double u = t / d;
        // Needs t within 0..d, or the root's argument turns negative. At u = 0.6 the factor is 1 -
        // 0.8 = 0.2.
        return -c * (std::sqrt(1 - u * u) - 1) + b;
    }
    static double EaseOut(double t, double b, double c, double d) {
        double w = t / d - 1;
        return c * std::sqrt(1 - w * w) + b;
    }
    static double EaseInOut(double t, double b, double c, double d) {
        double v = t / (d / 2);
        if (v < 1)
            return -c / 2 * (std::sqrt(1 - v * v) - 1) + b;
        // Shifts 1..2 to -1..0 for the closing arc.
        v -= 2;
        return c / 2 * (std::sqrt(1 - v * v) + 1) + b;
    }
};

}  // namespace Tov::Base::Tween
