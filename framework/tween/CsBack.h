/*
 * Computes curves that leave the range between start and end, dipping below the start or passing
 * the end before they settle.
 */
#pragma once
#include "framework/tween/CsEase.h"

namespace Tov::Base::Tween {

class CsBack : public CsEase {
public:
    static constexpr double kOvershoot = 1.70158;

    static double EaseIn(double t, double b, double c, double d) { return EaseIn(t, b, c, d, kOvershoot); }
    static double EaseOut(double t, double b, double c, double d) { return EaseOut(t, b, c, d, kOvershoot); }
    static double EaseInOut(double t, double b, double c, double d) {
        return EaseInOut(t, b, c, d, kOvershoot);
    }

    static double EaseIn(double t, double b, double c, double d, double s) {
        double u = t / d;
        // Negative early on: at u = 0.5 the factor is 0.25 * (1.35079 - 1.70158), about -0.088.
        return c * u * u * ((s + 1) * u - s) + b;
    }
    static double EaseOut(double t, double b, double c, double d, double s) {
        double w = t / d - 1;
        return c * (w * w * ((s + 1) * w + s) + 1) + b;
    }
    static double EaseInOut(double t, double b, double c, double d, double s) {
        double v = t / (d / 2);
        // Widens the overshoot for the half-length curves; s is a by-value copy.
        s *= 1.525;
        if (v < 1)
            return c / 2 * (v * v * ((s + 1) * v - s)) + b;
        // Moves the second half from 1..2 to -1..0, ending at rest.
        v -= 2;
        return c / 2 * (v * v * ((s + 1) * v + s) + 2) + b;
    }
};

}  // namespace Tov::Base::Tween
