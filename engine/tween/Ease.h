#pragma once
// Easing curves of the keyed-argument tween package, by enum value and by name.
// The numbering is part of the interface: callers pass the enum as an int.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class EaseType {
    easeInQuad = 0,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,
};

enum class LoopType { none = 0, loop = 1, pingPong = 2 };

class Ease {
public:
    static constexpr int kCount = 33;

    // Value between start and end at progress t. t <= 0 gives start and t >= 1 gives end
    // exactly (punch gives start at both ends: it swings out and comes back).
    static float Evaluate(EaseType type, float start, float end, float t);
    // The curve from 0 to 1.
    static float Evaluate(EaseType type, float t) { return Evaluate(type, 0.0f, 1.0f, t); }

    // Names compare without regard to case ("easeOutCubic", "easeoutcubic").
    static std::optional<EaseType> FromName(std::string_view name);
    static const char* Name(EaseType type);
    static std::optional<EaseType> FromInt(int value);

    static std::optional<LoopType> LoopFromName(std::string_view name);
};

}  // namespace engine
