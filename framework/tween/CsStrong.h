/*
 * Passes its arguments unchanged to CsQuint, so the results are identical and a change to the
 * curves there shows up here too.
 */
#pragma once
// The quintic curves under their older name.
#include "framework/tween/CsEase.h"
#include "framework/tween/CsQuint.h"

namespace Tov::Base::Tween {

class CsStrong : public CsEase {
public:
    static double EaseIn(double t, double b, double c, double d) { return CsQuint::EaseIn(t, b, c, d); }
    static double EaseOut(double t, double b, double c, double d) { return CsQuint::EaseOut(t, b, c, d); }
    static double EaseInOut(double t, double b, double c, double d) { return CsQuint::EaseInOut(t, b, c, d); }
};

}  // namespace Tov::Base::Tween
