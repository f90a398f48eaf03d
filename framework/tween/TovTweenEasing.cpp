/*
 * Turns an ease type into a value by looking up a curve function in a table and calling it. The
 * table's pointer type takes four doubles, so Back and Elastic use the overloads with their
 * default overshoot, amplitude and period.
 */
#include "framework/tween/TovTweenEasing.h"

#include <array>

#include "framework/tween/CsBack.h"
#include "framework/tween/CsBounce.h"
#include "framework/tween/CsCirc.h"
#include "framework/tween/CsCubic.h"
#include "framework/tween/CsElastic.h"
#include "framework/tween/CsExpo.h"
#include "framework/tween/CsLinear.h"
#include "framework/tween/CsQuad.h"
#include "framework/tween/CsQuart.h"
#include "framework/tween/CsQuint.h"
#include "framework/tween/CsSine.h"
#include "framework/tween/CsStrong.h"

namespace Tov::Base::Tween {

namespace {

using EaseFn = double (*)(double, double, double, double);

// Indexed by the enumeration's value.
constexpr std::array<EaseFn, 37> kCurves = {
    &CsLinear::EaseNone, &CsLinear::EaseIn,    &CsLinear::EaseOut,  &CsLinear::EaseInOut,  &CsBounce::EaseIn,
    &CsBounce::EaseOut,  &CsBounce::EaseInOut, &CsBack::EaseIn,     &CsBack::EaseOut,      &CsBack::EaseInOut,
    &CsCirc::EaseIn,     &CsCirc::EaseOut,     &CsCirc::EaseInOut,  &CsCubic::EaseIn,      &CsCubic::EaseOut,
    &CsCubic::EaseInOut, &CsElastic::EaseIn,   &CsElastic::EaseOut, &CsElastic::EaseInOut, &CsExpo::EaseIn,
    &CsExpo::EaseOut,    &CsExpo::EaseInOut,   &CsQuad::EaseIn,     &CsQuad::EaseOut,      &CsQuad::EaseInOut,
    &CsQuart::EaseIn,    &CsQuart::EaseOut,    &CsQuart::EaseInOut, &CsQuint::EaseIn,      &CsQuint::EaseOut,
    &CsQuint::EaseInOut, &CsSine::EaseIn,      &CsSine::EaseOut,    &CsSine::EaseInOut,    &CsStrong::EaseIn,
    &CsStrong::EaseOut,  &CsStrong::EaseInOut,
};

}  // namespace

// Returns the eased value itself, with b included: QuadIn with t = 1, b = 0, c = 1 and d = 2 gives
// 0.25. The curves divide by d, so it should not be zero.
float TovTweenEasing::GetEasingFactor(TovTweenEaseType easeType, float t, float b, float c, float d) {
    auto index = static_cast<int32_t>(easeType);
    // Numbers cast from outside the enumeration, such as -1 or 37, give 0 instead of reading past
    // the table.
    if (index < 0 || index >= static_cast<int32_t>(kCurves.size()))
        return 0.0f;
    EaseFn fn = kCurves[static_cast<size_t>(index)];
    // The curve is computed in double and narrowed once at the end.
    return static_cast<float>(
        fn(static_cast<double>(t), static_cast<double>(b), static_cast<double>(c), static_cast<double>(d)));
}

}  // namespace Tov::Base::Tween
