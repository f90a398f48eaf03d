/*
 * Computes constant-speed motion under four names with one formula, so the choice between them
 * makes no difference.
 */
#pragma once
#include "framework/tween/CsEase.h"

namespace Tov::Base::Tween {

class CsLinear : public CsEase {
public:
    // With b = 10, c = 20, d = 4 and t = 1 the result is 15.
    static double EaseNone(double t, double b, double c, double d) { return c * t / d + b; }
    static double EaseIn(double t, double b, double c, double d) { return c * t / d + b; }
    static double EaseOut(double t, double b, double c, double d) { return c * t / d + b; }
    static double EaseInOut(double t, double b, double c, double d) { return c * t / d + b; }
};

}  // namespace Tov::Base::Tween
