#pragma once
#include <cmath>

#include "framework/tween/CsEase.h"

namespace Tov::Base::Tween {

class CsExpo : public CsEase {
public:
    // Subtracts a thousandth of the change, so the curve ends at 0.999 of it (kept as the
    // game's motions have always stopped there).
    static double EaseIn(double t, double b, double c, double d) {
        if (t == 0)
            return b;
        return c * std::pow(2.0, 10 * (t / d - 1)) + b - c * 0.001;
    }
    static double EaseOut(double t, double b, double c, double d) {
        if (t == d)
            return b + c;
        return c * (-std::pow(2.0, -10 * t / d) + 1) + b;
    }
    static double EaseInOut(double t, double b, double c, double d) {
        if (t == 0)
            return b;
        if (t == d)
            return b + c;
        double v = t / (d / 2);
        if (v < 1)
            return c / 2 * std::pow(2.0, 10 * (v - 1)) + b;
        return c / 2 * (-std::pow(2.0, -10 * (v - 1)) + 2) + b;
    }
};

}  // namespace Tov::Base::Tween
