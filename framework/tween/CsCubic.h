/*
 * Computes third-power easing curves.
 */
#pragma once
#include "framework/tween/CsEase.h"

namespace Tov::Base::Tween {

class CsCubic : public CsEase {
public:
    static double EaseIn(double t, double b, double c, double d) {
        double u = t / d;
        return c * u * u * u + b;
    }
    static double EaseOut(double t, double b, double c, double d) {
        // w runs from -1 to 0, so the cube fades out at the end: halfway gives -0.125 + 1 = 0.875.
        double w = t / d - 1;
        return c * (w * w * w + 1) + b;
    }
    static double EaseInOut(double t, double b, double c, double d) {
        double v = t / (d / 2);
        if (v < 1)
            return c / 2 * v * v * v + b;
        // Both halves meet at c / 2 when v is 1.
        v -= 2;
        return c / 2 * (v * v * v + 2) + b;
    }
};

}  // namespace Tov::Base::Tween
