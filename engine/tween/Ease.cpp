/*
 * Computes eased values and translates curve and loop names to and from their enums. Evaluate
 * settles both ends itself and asks Curve only for progress strictly between 0 and 1, then scales
 * the resulting fraction onto the caller's range. Names and integers rely on the enum being
 * contiguous from 0 and on kNames listing it in the same order, so a new curve needs an
 * enumerator, a table row, a larger kCount and a case in Curve.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Strings.h"

#include <cctype>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct EaseName {
    EaseType type;
    const char* name;
};

// Name indexes this table by enum value while FromName searches it, so a row out of order would
// make the two disagree. A missing row would leave a null name at the end.
constexpr EaseName kNames[Ease::kCount] = {
    {EaseType::easeInQuad, "easeInQuad"},
    {EaseType::easeOutQuad, "easeOutQuad"},
    {EaseType::easeInOutQuad, "easeInOutQuad"},
    {EaseType::easeInCubic, "easeInCubic"},
    {EaseType::easeOutCubic, "easeOutCubic"},
    {EaseType::easeInOutCubic, "easeInOutCubic"},
    {EaseType::easeInQuart, "easeInQuart"},
    {EaseType::easeOutQuart, "easeOutQuart"},
    {EaseType::easeInOutQuart, "easeInOutQuart"},
    {EaseType::easeInQuint, "easeInQuint"},
    {EaseType::easeOutQuint, "easeOutQuint"},
    {EaseType::easeInOutQuint, "easeInOutQuint"},
    {EaseType::easeInSine, "easeInSine"},
    {EaseType::easeOutSine, "easeOutSine"},
    {EaseType::easeInOutSine, "easeInOutSine"},
    {EaseType::easeInExpo, "easeInExpo"},
    {EaseType::easeOutExpo, "easeOutExpo"},
    {EaseType::easeInOutExpo, "easeInOutExpo"},
    {EaseType::easeInCirc, "easeInCirc"},
    {EaseType::easeOutCirc, "easeOutCirc"},
    {EaseType::easeInOutCirc, "easeInOutCirc"},
    {EaseType::linear, "linear"},
    {EaseType::spring, "spring"},
    {EaseType::easeInBounce, "easeInBounce"},
    {EaseType::easeOutBounce, "easeOutBounce"},
    {EaseType::easeInOutBounce, "easeInOutBounce"},
    {EaseType::easeInBack, "easeInBack"},
    {EaseType::easeOutBack, "easeOutBack"},
    {EaseType::easeInOutBack, "easeInOutBack"},
    {EaseType::easeInElastic, "easeInElastic"},
    {EaseType::easeOutElastic, "easeOutElastic"},
    {EaseType::easeInOutElastic, "easeInOutElastic"},
    {EaseType::punch, "punch"},
};


// Four parabolas that meet at 1, each shallower than the one before. At t = 2 / 2.75 the second
// gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1, and the following ones dip only to 0.9375 and
// 0.984375.
double BounceOut(double t) {
    constexpr double k = 7.5625, d = 2.75;
    if (t < 1 / d)
        return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

// Progress curve f with f(0) = 0 and f(1) = 1 (punch: 0 at both ends), for 0 < t < 1.
double Curve(EaseType type, double t) {
    constexpr double back = 1.70158;
    // u runs from 0 to 2, and u = 1 is the middle, where both halves of an in-out curve give 0.5.
    const double u = t * 2;  // the in-out curves run two halves
    switch (type) {
        case EaseType::easeInQuad:
            return t * t;
        case EaseType::easeOutQuad:
            return -t * (t - 2);
        case EaseType::easeInOutQuad:
            // At t = 0.25 u is 0.5 and the result 0.125; at t = 0.75 u is 1.5 and the result
            // 0.875, the mirror image.
            return u < 1 ? 0.5 * u * u : -0.5 * ((u - 1) * (u - 3) - 1);
        case EaseType::easeInCubic:
            return t * t * t;
        case EaseType::easeOutCubic:
            return std::pow(t - 1, 3) + 1;
        case EaseType::easeInOutCubic:
            return u < 1 ? 0.5 * u * u * u : 0.5 * (std::pow(u - 2, 3) + 2);
        case EaseType::easeInQuart:
            return std::pow(t, 4);
        case EaseType::easeOutQuart:
            // An even power of t - 1 is positive and has to be subtracted from 1; the odd powers
            // in the cubic and quint curves are negative and are added.
            return 1 - std::pow(t - 1, 4);
        case EaseType::easeInOutQuart:
            return u < 1 ? 0.5 * std::pow(u, 4) : -0.5 * (std::pow(u - 2, 4) - 2);
        case EaseType::easeInQuint:
            return std::pow(t, 5);
        case EaseType::easeOutQuint:
            return std::pow(t - 1, 5) + 1;
        case EaseType::easeInOutQuint:
            return u < 1 ? 0.5 * std::pow(u, 5) : 0.5 * (std::pow(u - 2, 5) + 2);
        case EaseType::easeInSine:
            return 1 - std::cos(t * kPi / 2);
        case EaseType::easeOutSine:
            return std::sin(t * kPi / 2);
        case EaseType::easeInOutSine:
            return -0.5 * (std::cos(kPi * t) - 1);
        case EaseType::easeInExpo:
            // At t = 0 this would give 2^-10, about 0.001, and easeOutExpo misses 1 by as much at
            // t = 1. Evaluate hides both by returning the ends directly.
            return std::pow(2.0, 10 * (t - 1));
        case EaseType::easeOutExpo:
            return 1 - std::pow(2.0, -10 * t);
        case EaseType::easeInOutExpo:
            return u < 1 ? 0.5 * std::pow(2.0, 10 * (u - 1)) : 0.5 * (2 - std::pow(2.0, -10 * (u - 1)));
        case EaseType::easeInCirc:
            return 1 - std::sqrt(1 - t * t);
        case EaseType::easeOutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case EaseType::easeInOutCirc:
            return u < 1 ? -0.5 * (std::sqrt(1 - u * u) - 1) : 0.5 * (std::sqrt(1 - (u - 2) * (u - 2)) + 1);
        case EaseType::linear:
            return t;
        case EaseType::spring:
            // Passes the goal early, reaching about 1.05 at t = 0.5, then settles as the factors
            // in 1 - t fade out.
            return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) *
                   (1 + 1.2 * (1 - t));
        case EaseType::easeInBounce:
            // The out curve run backwards and upside down, so the bounces come first.
            return 1 - BounceOut(1 - t);
        case EaseType::easeOutBounce:
            return BounceOut(t);
        case EaseType::easeInOutBounce:
            return t < 0.5 ? (1 - BounceOut(1 - u)) * 0.5 : BounceOut(u - 1) * 0.5 + 0.5;
        case EaseType::easeInBack:
            // Dips below 0 before rising, to about -0.088 at t = 0.5; callers must accept values
            // outside the range.
            return t * t * ((back + 1) * t - back);
        case EaseType::easeOutBack: {
            const double v = t - 1;
            return v * v * ((back + 1) * v + back) + 1;
        }
        case EaseType::easeInOutBack: {
            // Each half is scaled by 0.5, so the larger constant keeps the dip near that of
            // easeInBack: about -0.1 at t = 0.25.
            constexpr double s = back * 1.525;
            if (u < 1)
                return 0.5 * (u * u * ((s + 1) * u - s));
            const double v = u - 2;
            return 0.5 * (v * v * ((s + 1) * v + s) + 2);
        }
        case EaseType::easeInElastic: {
            // p is the length of one swing and s a quarter of it. The shift puts the sine at -1
            // when t = 1, so the negated product ends at 1.
            constexpr double p = 0.3, s = p / 4;
            return -(std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p));
        }
        case EaseType::easeOutElastic: {
            constexpr double p = 0.3, s = p / 4;
            return std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
        }
        case EaseType::easeInOutElastic: {
            // The period is measured in v, which covers 2 units, so one swing takes 0.225 of t.
            // Both branches give 0.5 at v = 0.
            constexpr double p = 0.3 * 1.5, s = p / 4;
            const double v = u - 1;
            if (u < 1)
                return -0.5 * std::pow(2.0, 10 * v) * std::sin((v - s) * 2 * kPi / p);
            return 0.5 * std::pow(2.0, -10 * v) * std::sin((v - s) * 2 * kPi / p) + 1;
        }
        case EaseType::punch:
            // A fading swing around 0: about 0.59 at t = 0.075, then -0.21 at t = 0.225.
            return std::pow(2.0, -10 * t) * std::sin(t * 2 * kPi / 0.3);
    }
    // Reached only for a value that is no enumerator, which then runs linearly.
    return t;
}

}  // namespace

// The difference is taken in double, so the range cannot overflow float before it is scaled. From
// 10 to 20 with easeInQuad, t = 0.5 gives 10 + 10 * 0.25 = 12.5.
float Ease::Evaluate(EaseType type, float start, float end, float t) {
    if (!(t > 0))
        return start;  // NaN too
    if (t >= 1)
        return type == EaseType::punch ? start : end;
    const double f = Curve(type, t);
    return static_cast<float>(static_cast<double>(start) + (static_cast<double>(end) - start) * f);
}

std::optional<EaseType> Ease::FromName(std::string_view name) {
    for (const auto& e : kNames)
        if (engine::EqualsIgnoreCase(e.name, name))
            return e.type;
    return std::nullopt;
}

// Out-of-range values get the name of the curve that Evaluate falls back to for them.
const char* Ease::Name(EaseType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kCount ? kNames[i].name : "linear";
}

// The check comes before the cast, so 32 gives punch and 33 gives no value.
std::optional<EaseType> Ease::FromInt(int value) {
    if (value < 0 || value >= kCount)
        return std::nullopt;
    return static_cast<EaseType>(value);
}

// An unknown name gives an empty optional, which is distinct from LoopType::none.
std::optional<LoopType> Ease::LoopFromName(std::string_view name) {
    if (engine::EqualsIgnoreCase(name, "none"))
        return LoopType::none;
    if (engine::EqualsIgnoreCase(name, "loop"))
        return LoopType::loop;
    if (engine::EqualsIgnoreCase(name, "pingPong"))
        return LoopType::pingPong;
    return std::nullopt;
}

}  // namespace engine
