/*
 * Builds a bounce from four parabolic arcs in EaseOut, from which the other two curves are
 * derived.
 */
#pragma once
#include "framework/tween/CsEase.h"

namespace Tov::Base::Tween {

class CsBounce : public CsEase {
public:
    static double EaseOut(double t, double b, double c, double d) {
        constexpr double k = 7.5625;
        double u = t / d;
        // As 7.5625 is 2.75 squared, this arc reaches exactly c at its edge.
        if (u < 1 / 2.75)
            return c * (k * u * u) + b;
        if (u < 2 / 2.75) {
            // Centres the arc on its low point, 0.75 of c.
            u -= 1.5 / 2.75;
            return c * (k * u * u + 0.75) + b;
        }
        if (u < 2.5 / 2.75) {
            u -= 2.25 / 2.75;
            return c * (k * u * u + 0.9375) + b;
        }
        u -= 2.625 / 2.75;
        return c * (k * u * u + 0.984375) + b;
    }
    // Plays EaseOut backwards in time and flips it.
    static double EaseIn(double t, double b, double c, double d) { return c - EaseOut(d - t, 0, c, d) + b; }
    static double EaseInOut(double t, double b, double c, double d) {
        if (t < d / 2)
            return (c - EaseOut(d - t * 2, 0, c, d)) * 0.5 + b;
        return EaseOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
    }
};

}  // namespace Tov::Base::Tween
