/*
 * Computes second-power easing curves.
 */
#pragma once
#include "framework/tween/CsEase.h"

namespace Tov::Base::Tween {

class CsQuad : public CsEase {
public:
    static double EaseIn(double t, double b, double c, double d) {
        double u = t / d;
        return c * u * u + b;
    }
    static double EaseOut(double t, double b, double c, double d) {
        double u = t / d;
        // Halfway, -0.5 * (0.5 - 2) gives 0.75 of c.
        return -c * u * (u - 2) + b;
    }
    static double EaseInOut(double t, double b, double c, double d) {
        double v = t / (d / 2);
        if (v < 1)
            return c / 2 * v * v + b;
        // Joins the first half at c / 2, since v = 1 makes the product 0; v = 2 gives c.
        return -c / 2 * ((v - 1) * (v - 3) - 1) + b;
    }
};

}  // namespace Tov::Base::Tween
