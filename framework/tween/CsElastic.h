/*
 * Computes curves that swing like a spring: a sine wave whose size grows or shrinks by a power of
 * two. The short forms take the swing from the change c and the duration d, while the long forms
 * accept an amplitude and a period and get their phase shift from Phase.
 */
#pragma once
#include <cmath>

#include "framework/tween/CsEase.h"

namespace Tov::Base::Tween {

class CsElastic : public CsEase {
public:
    static double EaseIn(double t, double b, double c, double d) {
        // Returns the exact start; the formula would leave a small remainder, about 0.0005 of c.
        if (t == 0)
            return b;
        double u = t / d;
        if (u == 1)
            return b + c;
        double p = d * 0.3;
        // A quarter-period shift puts the sine at -1 when w is 0, so the curve lands on b + c.
        double s = p / 4;
        double w = u - 1;
        return -(c * std::pow(2.0, 10 * w) * std::sin((w * d - s) * TWO_PI / p)) + b;
    }
    static double EaseOut(double t, double b, double c, double d) {
        if (t == 0)
            return b;
        double u = t / d;
        // The fading wave still has a small remainder at the end, so the exact end value is
        // returned.
        if (u == 1)
            return b + c;
        double p = d * 0.3;
        double s = p / 4;
        return c * std::pow(2.0, -10 * u) * std::sin((u * d - s) * TWO_PI / p) + c + b;
    }
    static double EaseInOut(double t, double b, double c, double d) {
        if (t == 0)
            return b;
        double v = t / (d / 2);
        if (v == 2)
            return b + c;
        double p = d * (0.3 * 1.5);
        double s = p / 4;
        // w runs from -1 to 1. At 0 both formulas give half of c, so the growing and fading halves
        // join without a jump.
        double w = v - 1;
        if (v < 1)
            return -0.5 * (c * std::pow(2.0, 10 * w) * std::sin((w * d - s) * TWO_PI / p)) + b;
        return c * std::pow(2.0, -10 * w) * std::sin((w * d - s) * TWO_PI / p) * 0.5 + c + b;
    }

    // With amplitude a and period p (0 picks the default period).
    static double EaseIn(double t, double b, double c, double d, double a, double p) {
        if (t == 0)
            return b;
        double u = t / d;
        if (u == 1)
            return b + c;
        if (p == 0)
            p = d * 0.3;
        // Must run before a is used below, because Phase may raise it. With c = 100 and a = 50, a
        // becomes 100.
        double s = Phase(c, a, p);
        double w = u - 1;
        return -(a * std::pow(2.0, 10 * w) * std::sin((w * d - s) * TWO_PI / p)) + b;
    }
    static double EaseOut(double t, double b, double c, double d, double a, double p) {
        if (t == 0)
            return b;
        double u = t / d;
        if (u == 1)
            return b + c;
        if (p == 0)
            p = d * 0.3;
        double s = Phase(c, a, p);
        return a * std::pow(2.0, -10 * u) * std::sin((u * d - s) * TWO_PI / p) + c + b;
    }
    static double EaseInOut(double t, double b, double c, double d, double a, double p) {
        if (t == 0)
            return b;
        double v = t / (d / 2);
        if (v == 2)
            return b + c;
        if (p == 0)
            p = d * (0.3 * 1.5);
        double s = Phase(c, a, p);
        double w = v - 1;
        if (v < 1)
            return -0.5 * (a * std::pow(2.0, 10 * w) * std::sin((w * d - s) * TWO_PI / p)) + b;
        return a * std::pow(2.0, -10 * w) * std::sin((w * d - s) * TWO_PI / p) * 0.5 + c + b;
    }

private:
    // Updates a in place: an amplitude below |c| (or none) is raised to c.
    static double Phase(double c, double& a, double p) {
        // a == 0 also takes the default: with c == 0 too, asin(0 / 0) would give NaN.
        if (a == 0 || a < std::abs(c)) {
            // Takes c with its sign, so c / a is 1 and the shift is a quarter period.
            a = c;
            return p / 4;
        }
        // Here a is at least |c|, which keeps the asin argument within -1..1. With c = 100 and a =
        // 200 the shift is p / 12.
        return p / TWO_PI * std::asin(c / a);
    }
};

}  // namespace Tov::Base::Tween
