#pragma once
// Base of the easing curves: stateless, class-wide functions of (t, b, c, d) with
// t the elapsed time, b the start value, c the change and d the duration.
#include <functional>

namespace Tov::Base::Tween {

using EaseDelegate = std::function<double(double t, double b, double c, double d)>;

class CsEase {
public:
    static constexpr double TWO_PI = 6.283185307179586;
    static constexpr double HALF_PI = 1.5707963267948966;

    virtual ~CsEase() = 0;
};

inline CsEase::~CsEase() = default;

}  // namespace Tov::Base::Tween
