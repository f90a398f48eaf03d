/*
 * Turns hue, saturation and brightness into red, green and blue by finding the largest, middle and
 * smallest channel values and then assigning them by sextant of the colour circle. Arguments are
 * checked before any arithmetic, so the sextant stays within 0 to 6. Channels are cut to whole
 * bytes before they become floats again.
 */
#include "game/scenery/HSBColorModel.h"

#include <cmath>
#include <sstream>

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName, double actualValue,
                                                 const std::string& message)
    : std::out_of_range([&] {
          // The base class is initialised first, so paramName is still intact here and is moved
          // from only afterwards.
          std::ostringstream text;
          text << message << " (Parameter '" << paramName << "', actual value " << actualValue << ")";
          return text.str();
      }()),
      paramName_(std::move(paramName)),
      actualValue_(actualValue),
      message_(message) {}

namespace {

engine::Color FromBytes(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

// floor(v * 255) as a byte value; rounding can put v a hair outside [0, 1].
int ToByte(float v) {
    const float byte = std::floor(v * 255.0f);
    return byte <= 0.0f ? 0 : byte >= 255.0f ? 255 : static_cast<int>(byte);
}

}  // namespace

engine::Color HSBColorModel::FromAhsb(int alpha, float hue, float saturation, float brightness) {
    if (alpha < 0 || alpha > 255)
        throw ArgumentOutOfRangeError("alpha", alpha, "Value must be within a range of 0 - 255.");
    // Written as negated ranges so that NaN is refused too.
    if (!(hue >= 0.0f && hue <= 360.0f))
        throw ArgumentOutOfRangeError("hue", hue, "Value must be within a range of 0 - 360.");
    if (!(saturation >= 0.0f && saturation <= 1.0f))
        throw ArgumentOutOfRangeError("saturation", saturation, "Value must be within a range of 0 - 1.");
    if (!(brightness >= 0.0f && brightness <= 1.0f))
        throw ArgumentOutOfRangeError("brightness", brightness, "Value must be within a range of 0 - 1.");

    // Without saturation the largest and smallest channels are equal and hue has no effect.
    // Brightness 0.5 gives grey 127.
    if (saturation == 0.0f) {
        const int grey = static_cast<int>(brightness * 255.0f);
        return FromBytes(grey, grey, grey, alpha);
    }

    const float s = saturation;
    const float b = brightness;
    float max;
    float min;
    // The two forms keep both ends within 0 to 1. At saturation 1, brightness 0.75 gives max 1 and
    // min 0.5, while 0.25 gives 0.5 and 0.
    if (b > 0.5f) {
        max = b - b * s + s;
        min = b + b * s - s;
    } else {
        max = b + b * s;
        min = b - b * s;
    }

    const int sextant = static_cast<int>(std::floor(hue / 60.0f));
    // In even sextants h runs from 0 to 1, in odd ones from -1 to 0, hence the two signs for mid.
    // Hue 90 is sextant 1 with h -0.5, so mid lies halfway between min and max.
    const float h = (hue >= 300.0f ? hue - 360.0f : hue) / 60.0f -
                    2.0f * std::floor(static_cast<float>((sextant + 1) % 6) / 2.0f);
    const float mid = (sextant % 2 == 0) ? min + (max - min) * h : min - (max - min) * h;

    const int hi = ToByte(max);
    const int md = ToByte(mid);
    const int lo = ToByte(min);
    // The sextant tells which channel gets which value: hue 90 at full saturation and brightness
    // 0.5 gives bytes 127, 255, 0.
    switch (sextant) {
    case 1:
        return FromBytes(md, hi, lo, alpha);
    case 2:
        return FromBytes(lo, hi, md, alpha);
    case 3:
        return FromBytes(lo, md, hi, alpha);
    case 4:
        return FromBytes(md, lo, hi, alpha);
    case 5:
        return FromBytes(hi, lo, md, alpha);
    default:  // 0 and 6 (hue 360)
        return FromBytes(hi, md, lo, alpha);
    }
}
